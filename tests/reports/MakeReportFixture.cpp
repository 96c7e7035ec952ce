// Writes the small data file of the report tests and the file its export of "All Jobs" from
// 3/11/24 to 3/13/24 must give, for the check of the installed program.
//
//     make_report_fixture <data file> <expected export file>
#include "ReportFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_report_fixture <data file> <expected export file>\n");
        return 2;
    }
    const FolderItem file(QString::fromLocal8Bit(argv[1]));
    auto doc = std::make_shared<HVNDocument>();
    if (!doc->Create(file) || !doc->Open(file) || !reportfixture::build(*doc)) {
        std::fprintf(stderr, "could not write the data file\n");
        return 1;
    }
    doc->Close();
    QFile expected(QString::fromLocal8Bit(argv[2]));
    if (!expected.open(QIODevice::WriteOnly) ||
        expected.write(reportfixture::expectedExport()) != reportfixture::expectedExport().size()) {
        std::fprintf(stderr, "could not write the expected export\n");
        return 1;
    }
    return 0;
}
