#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A document file type the program declares to the system.
struct FileType
{
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    QString ConformsTo;
    bool Imported = false;
};

// The program's document file types, declared once at start-up before any file is made.
class FileTypes
{
public:
    static void _Initialize();
    static const FileType& HourvaneData();
    static const FileType& TextSpreadsheet();
    static const FileType& HourvaneScript();
    // All declared types in the order of declaration.
    static const std::vector<FileType>& pAllFileTypes();
};
