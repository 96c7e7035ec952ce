#pragma once

#include <QImage>

// The pictures in the program's resources folder (BrenvikKit::ResourcesFolder), each loaded on
// its first use and kept for the rest of the run. A picture that cannot be loaded is answered
// as a null image and tried again at the next call.
class BundlePictures
{
public:
    // "HVNIconPic.png": the application's icon (the about box).
    static QImage HVNIconPic();
    // "newTimePic.png": the toolbar's new-entry item, its image above its mask.
    static QImage newTimePic();
    // "PrintIcon.png": the toolbar's print item and the statistics window, image above mask.
    static QImage PrintIcon();
};
