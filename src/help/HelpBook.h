#pragma once

#include <QString>

// The text of the help book, "HelpBook.text" in the program's resources folder (UTF-8). The
// file is read whole the first time the text is asked for in a run; every later request of the
// run answers the same text, even when the file has changed since, or was missing or
// unreadable then (the text is then empty).
class HelpBook
{
public:
    static QString Text();

    // The name of the book's file in the resources folder.
    static const QString kFileName;

    // Forgets the text read, so that the next request reads the file again (tests).
    static void ResetForNewRun();
};
