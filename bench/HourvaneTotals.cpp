// hourvane-totals FILE YEAR: reads a data file as the application does, but read-only (it takes
// no lock and writes nothing, not even to a damaged file), and prints the total
// hours and pay of the given year's entries of all jobs, formatted as the main window's
// summary shows them. A tool for timing Hourvane against other time trackers, process against
// process; it is not part of the application and is not installed.
//
// Messages the application would show in a message box go to standard error. A file that
// cannot be opened ends the program with exit code 1; wrong arguments with exit code 2.
#include "YearList.h"
#include "model/OvertimeEngine.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"

#include <QString>
#include <cstdio>

namespace {

int usage()
{
    std::fputs("Usage: hourvane-totals FILE YEAR\n", stderr);
    return 2;
}

void print(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        return usage();
    }
    bool isNumber = false;
    const int64_t year = QString::fromLocal8Bit(argv[2]).toLongLong(&isNumber);
    if (!isNumber) {
        return usage();
    }
    bool messageShown = false;
    MessageBox::setHandler([&messageShown](const QString& text) {
        messageShown = true;
        std::fputs(text.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
    });

    const FolderItem file(QString::fromLocal8Bit(argv[1]));
    auto document = std::make_shared<HVNDocument>();
    // It only reads: no lock, and nothing written, not even to a damaged file.
    document->setReadOnly(true);
    if (!document->Open(file)) {
        // A file of another format version is refused without a message.
        if (!messageShown) {
            MessageBox::Show(QStringLiteral("Couldn't open file ") + file.NativePath());
        }
        return 1;
    }

    OvertimeEngine engine;
    engine.initWithList(*yearList(*document, year));
    print(QStringLiteral("Total Hours: ") + Format(engine.totalHours(), QStringLiteral("#0.00")));
    print(QStringLiteral("Total Pay: ") + Format(engine.totalPay(), QStringLiteral("\\$#0.00")));

    document->Close();
    return 0;
}
