/*
 * Holds the program's three declared document types in one function-local static, filled by
 * _Initialize, or filled on first use by any accessor if _Initialize has not run yet. The
 * accessors return references into that static, so the references stay valid for the rest of the
 * run; a second _Initialize overwrites the entries in place and rebuilds the list.
 */
#include "FileTypes.h"

namespace {

struct Declared
{
    FileType hourvaneData;
    FileType textSpreadsheet;
    FileType hourvaneScript;
    std::vector<FileType> all;
    bool initialised = false;
};

Declared& declared()
{
    static Declared d;
    return d;
}

FileType make(const char* name, const char* extensions, const char* macType, const char* macCreator)
{
    FileType t;
    t.Name = QString::fromLatin1(name);
    t.Extensions = QString::fromLatin1(extensions);
    t.MacType = QString::fromLatin1(macType);
    t.MacCreator = QString::fromLatin1(macCreator);
    // Every type made here is marked Imported, while MIMEType and ConformsTo stay empty.
    t.Imported = true;
    return t;
}

const Declared& ensure()
{
    if (!declared().initialised) {
        FileTypes::_Initialize();
    }
    return declared();
}

} // namespace

void FileTypes::_Initialize()
{
    Declared& d = declared();
    // Cleared first so that a repeated call does not append the types a second time.
    d.all.clear();
    d.hourvaneData = make("HourvaneData", ".hvndb", "Hrvn", "Hrvn");
    d.all.push_back(d.hourvaneData);
    d.textSpreadsheet = make("TextSpreadsheet", ".txt", "TEXT", "");
    d.all.push_back(d.textSpreadsheet);
    d.hourvaneScript = make("Hourvane Script", ".hvns", "HVNs", "Hrvn");
    d.all.push_back(d.hourvaneScript);
    d.initialised = true;
}

const FileType& FileTypes::HourvaneData()
{
    return ensure().hourvaneData;
}
const FileType& FileTypes::TextSpreadsheet()
{
    return ensure().textSpreadsheet;
}
const FileType& FileTypes::HourvaneScript()
{
    return ensure().hourvaneScript;
}
const std::vector<FileType>& FileTypes::pAllFileTypes()
{
    return ensure().all;
}
