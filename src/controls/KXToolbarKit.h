#pragma once

#include <QString>
#include <cstdint>

// The font of the toolbar's item labels.
class KXToolbarKit
{
public:
    static QString KXToolbarLabelTextFont() { return QStringLiteral("SmallSystem"); }
    // 0: the font's own size.
    static int64_t KXToolbarLabelTextSize() { return 0; }
};
