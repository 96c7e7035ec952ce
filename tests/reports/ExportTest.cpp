#include "ReportFixture.h"
#include "platform/FileDialogs.h"
#include "platform/FileFaults.h"
#include "reports/ReportFlow.h"
#include "reports/TimeReportExport.h"
#include "support/DataFileTest.h"
#include "support/KeepAllList.h"

#include <QDir>
#include <QFile>
#include <iostream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// What the folder holds, but for the lock file of the data file that the test has open.
QStringList folderEntries(const QString& path)
{
    QStringList entries =
        QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    entries.removeAll(QStringLiteral(".Hourvane Data.lock"));
    return entries;
}

} // namespace

class ExportTest : public DataFileTest
{
protected:
    void SetUp() override
    {
        doc = open();
        ASSERT_TRUE(reportfixture::build(*doc));
    }

    // The options of a report over the fixture's range, of every job.
    HVNPrintOptions rangeOptions() const
    {
        HVNPrintOptions options;
        options.JobID = -1;
        options.RangeFrom = reportfixture::rangeFrom();
        options.RangeTo = reportfixture::rangeTo();
        options.ReportTitle = QStringLiteral("March");
        options.Export = true;
        return options;
    }

    // Exports the range into `target`, as the save dialog chose it; answers what the dialog
    // was asked.
    FileDialogs::SaveRequest exportTo(const QString& target)
    {
        FileDialogs::SaveRequest asked;
        ScopedSeam<FileDialogs::SaveService> dialog([&](const FileDialogs::SaveRequest& r) {
            asked = r;
            return target.isEmpty() ? std::nullopt : std::optional<FolderItem>(FolderItem(target));
        });
        const HVNPrintOptions options = rangeOptions();
        TimeReportExport::DoExportToFile(*doc, options, *ReportFlow::SelectEntries(*doc, options));
        return asked;
    }

    HVNDocumentPtr doc;
};

TEST_F(ExportTest, TheRangeOfASmallFileIsWrittenByteForByte)
{
    const QString target = dir.filePath(QStringLiteral("March.txt"));
    const FileDialogs::SaveRequest asked = exportTo(target);
    EXPECT_EQ(testfile::read(target), reportfixture::expectedExport());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();

    EXPECT_EQ(asked.title, "Hourvane Export");
    EXPECT_EQ(asked.prompt, "Text Spreadsheet export");
    EXPECT_EQ(asked.suggestedName, "March.txt");
    EXPECT_EQ(asked.actionCaption, "Save");
    EXPECT_EQ(asked.cancelCaption, "Cancel");
    EXPECT_EQ(asked.fileType, "TextSpreadsheet");
}

TEST_F(ExportTest, EveryEntryKindWritesOneLineOfSevenFields)
{
    // Every stored entry, those the reports leave out included: the disabled job is named, the
    // deleted one is not.
    auto list = std::make_shared<KeepAllList>();
    doc->MatchForList(*list);
    const QList<QByteArray> lines =
        TimeReportExport::Contents(*list, *doc->GetJobList(), *doc->GetNoteList()).split('\n');
    ASSERT_EQ(lines.size(), 8 + 2); // the header, eight entries, nothing after the last "\n"
    EXPECT_EQ(lines.last(), "");
    for (const QByteArray& line : lines.mid(0, 9)) {
        EXPECT_EQ(line.count('\t'), 6) << line.toStdString();
    }
    EXPECT_EQ(lines[7], "Archive\t3/12/24\t9:00 AM\t10:00 AM\t1\t20\t");
    EXPECT_EQ(lines[8], "<unknown>\t3/12/24\t1:00 PM\t2:00 PM\t1\t50\t");
}

TEST_F(ExportTest, CancellingTheSaveDialogWritesNothing)
{
    EXPECT_EQ(exportTo(QString()).suggestedName, "March.txt");
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"Hourvane Data"});
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ExportTest, AnOldFileIsReplacedWhole)
{
    const QString target = dir.filePath(QStringLiteral("March.txt"));
    testfile::write(target, QByteArray(100000, 'x'));
    exportTo(target);
    EXPECT_EQ(testfile::read(target), reportfixture::expectedExport());
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"Hourvane Data", "March.txt"}));
}

TEST_F(ExportTest, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    const QByteArray old("the report of February\n");
    const struct
    {
        const char* what;
        const char* target; // within the test's folder
        std::function<void(const QString& target)> prepare;
        rlim_t diskSpace; // 0: unlimited
        const char* message;
    } cases[] = {
        {"a disk too full for the new file", "March.txt",
         [&](const QString& t) { testfile::write(t, old); }, 64,
         "There was an error writing the file."},
        {"a folder that is a file", "notes/March.txt",
         [&](const QString& t) { testfile::write(QFileInfo(t).path(), old); }, 0,
         "There was an error creating the file."},
        {"a folder in the target's place", "March.txt",
         [&](const QString& t) {
             QDir().mkpath(t);
             testfile::write(t + "/kept.txt", old);
         },
         0, "There was an error creating the file."},
        {"a missing folder", "missing/March.txt", [](const QString&) {}, 0,
         "There was an error creating the file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir place;
        const QString target = place.filePath(QString::fromUtf8(c.target));
        c.prepare(target);
        const QStringList before = folderEntries(place.path());
        const QByteArray oldBytes = testfile::read(target);
        messages.texts.clear();
        {
            std::optional<FileSizeLimit> full;
            if (c.diskSpace) {
                full.emplace(c.diskSpace);
            }
            exportTo(target);
        }
        EXPECT_EQ(messages.texts, QStringList{c.message});
        // Nothing new is left behind, and what stood there is as it was.
        EXPECT_EQ(folderEntries(place.path()), before);
        EXPECT_EQ(testfile::read(target), oldBytes);
    }
}

// Exporting onto a symbolic link (a way to keep the file in a synced folder) writes the file
// the link leads to and keeps the link. A link that leads nowhere makes the file it names.
TEST_F(ExportTest, ALinkIsWrittenThroughAndStays)
{
    const struct
    {
        const char* what;
        // Links made in the test's "links" folder, in order: name, what it points at.
        std::vector<std::pair<const char*, const char*>> links;
        const char* file;    // where the bytes must land, within the test's folder
        const char* before;  // what that file holds first, or nullptr when it does not exist
        const char* message; // nullptr: written
    } cases[] = {
        {"an absolute link",
         {{"March.txt", "@/synced/March.txt"}},
         "synced/March.txt",
         "old",
         nullptr},
        {"a relative link",
         {{"March.txt", "../synced/March.txt"}},
         "synced/March.txt",
         "old",
         nullptr},
        {"a chain of links",
         {{"March.txt", "Report.txt"}, {"Report.txt", "../synced/March.txt"}},
         "synced/March.txt",
         "old",
         nullptr},
        {"a link through a linked folder",
         {{"in", "../synced"}, {"March.txt", "in/March.txt"}},
         "synced/March.txt",
         "old",
         nullptr},
        {"a link to nothing",
         {{"March.txt", "../synced/March.txt"}},
         "synced/March.txt",
         nullptr,
         nullptr},
        {"a link to nothing in a missing folder",
         {{"March.txt", "../gone/March.txt"}},
         "gone/March.txt",
         nullptr,
         "There was an error creating the file."},
        {"a loop of links",
         {{"March.txt", "Report.txt"}, {"Report.txt", "March.txt"}},
         "links/Report.txt",
         nullptr,
         "There was an error creating the file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir place;
        const QDir root(place.path());
        root.mkpath("links");
        root.mkpath("synced");
        const QString file = root.filePath(c.file);
        if (c.before) {
            testfile::write(file, c.before);
        }
        QStringList linkTargets;
        for (const auto& [name, pointsAt] : c.links) {
            QString target = QString::fromUtf8(pointsAt);
            if (target.startsWith('@')) {
                target = place.path() + target.mid(1);
            }
            linkTargets << target;
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                                QFile::encodeName(root.filePath("links/") + name).constData()),
                      0);
        }
        // Links that lead nowhere are listed too.
        const auto links = [&] {
            return QDir(root.filePath("links"))
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList linksBefore = links();
        messages.texts.clear();
        exportTo(root.filePath("links/March.txt"));

        if (c.message) {
            EXPECT_EQ(messages.texts, QStringList{c.message});
            EXPECT_FALSE(QFileInfo::exists(file));
        } else {
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
            EXPECT_EQ(testfile::read(file), reportfixture::expectedExport());
            EXPECT_EQ(folderEntries(root.filePath("synced")), QStringList{"March.txt"});
        }
        // Every link is still the same link, and no temporary file is left beside them.
        EXPECT_EQ(links(), linksBefore);
        for (size_t i = 0; i < c.links.size(); ++i) {
            const QFileInfo link(root.filePath("links/") + c.links[i].first);
            EXPECT_TRUE(link.isSymLink());
            char pointsAt[4096] = {};
            ASSERT_GT(::readlink(QFile::encodeName(link.filePath()).constData(), pointsAt,
                                 sizeof pointsAt - 1),
                      0);
            EXPECT_EQ(QFile::decodeName(pointsAt), linkTargets[static_cast<int>(i)]);
        }
    }
}

TEST(ExportText, SuggestedFileNames)
{
    const struct
    {
        QString title;
        QString name;
    } cases[] = {
        {"Weekly", "Weekly.txt"},
        {"Untitled Report", "Untitled Report.txt"},
        {"", "Untitled Report.txt"},
        {"Jan/Feb 2024", "Jan-Feb 2024.txt"},
        {"../../etc/report", "..-..-etc-report.txt"},
        {"Line one\nline two\ttab\x7f", "Line one-line two-tab-.txt"},
        {"Caf\u00e9: r\u00e9sum\u00e9 (draft)", "Caf\u00e9: r\u00e9sum\u00e9 (draft).txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeReportExport::SuggestedFileName(c.title), c.name);
    }
}

TEST(ExportText, TabsAndLineEndsInATextBecomeBlanks)
{
    const struct
    {
        QString text;
        QString field;
    } cases[] = {
        {"plain", "plain"},
        {"a\tb", "a b"},
        {"line\r\nnext", "line  next"},
        {"\n\nstarts", "  starts"},
        {"keeps \u00e9 and \"quotes\", commas; and\\",
         "keeps \u00e9 and \"quotes\", commas; and\\"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeReportExport::FieldText(c.text), c.field);
    }
}

TEST(ExportText, HoursAndPayArePlainNumbers)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},
        {0, "0"},
        {0.25, "0.25"},
        {-2.5, "-2.5"},
        {1234567.5, "1234567.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeReportExport::NumberText(c.value), c.text) << c.value;
    }
}

// Run in several locales (see CMakeLists.txt): the numbers take the locale's decimal
// separator, as the dates take its forms, so that a spreadsheet in that locale reads both.
TEST(ExportLocale, NumbersAndDatesFollowTheLocale)
{
    const struct
    {
        const char* locale;
        const char* hours;
        const char* date;
    } cases[] = {
        {"en_US", "1.5", "3/12/24"},
        {"de_DE", "1,5", "12.03.24"},
        {"fr_FR", "1,5", "12/03/2024"},
    };
    const QString system = QLocale::system().name();
    for (const auto& c : cases) {
        if (system == c.locale) {
            EXPECT_EQ(TimeReportExport::NumberText(1.5), c.hours);
            EXPECT_EQ(Date(2024, 3, 12).ShortDate(), c.date);
            return;
        }
    }
    FAIL() << "no case for the locale " << system.toStdString();
}

// Every file call of the export fails in turn, on a failing disk and on one that fills up half
// way through a write: the export either says which step failed or has written the whole
// report; the old file is never left half replaced, and no temporary file stays behind.
TEST_F(ExportTest, AFailureAtAnyFileCallIsReportedAndLeavesTheOldFileOrTheNewOne)
{
    const QString target = dir.filePath(QStringLiteral("March.txt"));
    const QByteArray old("the report of February\n");
    const QStringList reported = {QStringLiteral("There was an error creating the file."),
                                  QStringLiteral("There was an error writing the file.")};
    int injected = 0;
    for (const auto& [error, partial] : {std::pair{EIO, false}, std::pair{ENOSPC, true}}) {
        for (int64_t call = 1;; ++call) {
            SCOPED_TRACE(testing::Message() << "call " << call << ", errno " << error);
            testfile::write(target, old);
            messages.texts.clear();
            bool triggered = false;
            {
                FileFaults::Scope fault(
                    {.failAt = call, .error = error, .partialWrite = partial, .only = {}});
                exportTo(target);
                triggered = FileFaults::Triggered();
            }
            const QByteArray onDisk = testfile::read(target);
            if (messages.texts.isEmpty()) {
                EXPECT_EQ(onDisk, reportfixture::expectedExport());
            } else {
                ASSERT_EQ(messages.texts.size(), 1);
                EXPECT_TRUE(reported.contains(messages.texts[0]));
                EXPECT_TRUE(onDisk == old || onDisk == reportfixture::expectedExport());
            }
            EXPECT_EQ(folderEntries(dir.path()), (QStringList{"Hourvane Data", "March.txt"}));
            injected += triggered ? 1 : 0;
            if (!triggered || HasFailure()) {
                break;
            }
        }
    }
    EXPECT_GT(injected, 4);
    std::cout << "[ injected ] " << injected << " failures\n";
}
