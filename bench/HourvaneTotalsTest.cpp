// The hourvane-totals program, run as a process on small data files.
#include "support/DataFileTest.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

namespace {

// exitCode stays -1 and both texts stay empty when the program does not finish normally, so no
// case's expectation can match.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun run(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(HOURVANE_TOTALS_PROGRAM), arguments);
    ProgramRun result;
    // Waits at most 30 seconds; a crash counts the same as a timeout.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

class HourvaneTotalsTest : public DataFileTest
{
};

} // namespace

TEST_F(HourvaneTotalsTest, PrintsTheYearsTotalsOrSaysWhyNot)
{
    {
        auto doc = open();
        auto job = doc->NewJob();
        ASSERT_TRUE(job->DoCommit());
        auto disabled = doc->NewJob();
        disabled->Disabled = true;
        ASSERT_TRUE(disabled->DoCommit());
        const auto add = [&](int64_t jobID, const Date& start, const Date& end, double rate,
                             int64_t unpaid = 0, double bonus = 0) {
            auto e = doc->NewTimeCard();
            e->Job = jobID;
            e->StartTime = start;
            e->EndTime = end;
            e->Rate = rate;
            e->Unpaid = unpaid;
            e->Bonus = bonus;
            ASSERT_TRUE(e->DoCommit());
        };
        // 2015: 7.5 h at 20 with a bonus of 5, and 5 h at 10 starting on New Year's Eve.
        add(job->ID(), Date(2015, 3, 2, 9, 0), Date(2015, 3, 2, 17, 0), 20, 1800, 5);
        // Counted whole in 2015, the year it starts: 7.5 + 5 = 12.5 hours, and 150 + 5 + 50 = 205
        // in pay, while 2016 gets only the 2 hours below.
        add(job->ID(), Date(2015, 12, 31, 22, 0), Date(2016, 1, 1, 3, 0), 10);
        // Left out because its job is disabled; with it, 2015 would show 15.5 hours.
        add(disabled->ID(), Date(2015, 6, 1, 8, 0), Date(2015, 6, 1, 11, 0), 100);
        // 2016: 2 h at 10.
        add(job->ID(), Date(2016, 1, 1, 0, 0), Date(2016, 1, 1, 2, 0), 10);
        // Closed before the cases run, so no open document holds the file.
        doc->Close();
    }
    const QString missing = dir.path() + QStringLiteral("/No Such File");
    const QString notData = dir.path() + QStringLiteral("/notes.txt");
    testfile::write(notData, "Shopping: bread, milk, eggs.\n");
    const QString oldVersion = dir.path() + QStringLiteral("/Old Data");
    // A header of another format version, which the program refuses without a message of its own.
    testfile::write(oldVersion, testfile::header(120));

    const struct
    {
        QStringList arguments;
        int exitCode;
        QString out;
        QString err;
    } cases[] = {
        {{path(), "2015"}, 0, "Total Hours: 12.50\nTotal Pay: $205.00\n", ""},
        {{path(), "2016"}, 0, "Total Hours: 2.00\nTotal Pay: $20.00\n", ""},
        {{path(), "1999"}, 0, "Total Hours: 0.00\nTotal Pay: $0.00\n", ""},
        {{missing, "2015"}, 1, "", "Couldn't open file " + missing + "\n"},
        {{notData, "2015"}, 1, "", "Not a valid file.  Header too small.\n"},
        {{oldVersion, "2015"}, 1, "", "Couldn't open file " + oldVersion + "\n"},
        {{path()}, 2, "", "Usage: hourvane-totals FILE YEAR\n"},
        {{path(), "this year"}, 2, "", "Usage: hourvane-totals FILE YEAR\n"},
    };
    // The text file's case expects the application's own message, showing that the program adds
    // its message only when none was shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// The program only reads: a damaged file is neither rescued nor copied, and a file that a
// document holds open (and locked) is read all the same.
TEST_F(HourvaneTotalsTest, ReadsWithoutWritingOrLocking)
{
    auto doc = open();
    auto job = doc->NewJob();
    ASSERT_TRUE(job->DoCommit());
    auto e = doc->NewTimeCard();
    e->Job = job->ID();
    e->StartTime = Date(2015, 3, 2, 9, 0);
    e->EndTime = Date(2015, 3, 2, 13, 0);
    e->Rate = 10;
    ASSERT_TRUE(e->DoCommit());
    doc->Close();
    // The file ends in half an entry, as a write cut short leaves it.
    const QByteArray damaged = bytes() + testfile::block("TIME", testfile::zeros(64)).left(30);
    testfile::write(path(), damaged);
    // Hidden entries are included so that a lock file or a rescue copy left behind would show up.
    const QStringList before =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The same run twice: once on the file alone, and once while an open document holds it.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held by a document" : "not held");
        HVNDocumentPtr holder;
        if (held) {
            holder = std::make_shared<HVNDocument>();
            ASSERT_TRUE(holder->Open(file()));
        }
        const ProgramRun r = run({path(), "2015"});
        EXPECT_EQ(r.exitCode, 0);
        // Only the whole entry counts: 4 hours at 10 is 40, and the cut-off block adds nothing.
        EXPECT_EQ(r.out, "Total Hours: 4.00\nTotal Pay: $40.00\n");
        EXPECT_EQ(r.err, "");
        // The damaged tail is still there after each run, byte for byte.
        EXPECT_EQ(bytes(), damaged);
        if (holder) {
            holder->Close();
        }
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            before); // no copy, no lock file left
    }
}
