#pragma once

// A fixture for tests that work on a real data file in a temporary folder, with a fixed clock.

#include "documents/HVNDocument.h"
#include "platform/Clock.h"
#include "platform/Date.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

class DataFileTest : public ::testing::Test
{
protected:
    DataFileTest() = default;
    // The data file in a folder made from `folderTemplate` (see QTemporaryDir).
    explicit DataFileTest(const QString& folderTemplate) : dir(folderTemplate) {}

    // "Now" for every test: 15 March 2024, 10:42:17 and a quarter.
    static double now() { return Date(2024, 3, 15, 10, 42, 17).TotalSeconds() + 0.25; }

    QString path() const { return dir.path() + QStringLiteral("/Hourvane Data"); }
    FolderItem file() const { return FolderItem(path()); }

    // Opens the data file with a new document, creating the file first when it is missing,
    // the way the application does. A document this fixture opened before is closed first:
    // one document at a time holds the file's lock.
    HVNDocumentPtr open()
    {
        closeEarlier();
        if (!file().Exists()) {
            auto creator = std::make_shared<HVNDocument>();
            EXPECT_TRUE(creator->Create(file()));
            creator->Close();
        }
        auto doc = std::make_shared<HVNDocument>();
        opened = doc->Open(file());
        EXPECT_TRUE(opened);
        mOpened.push_back(doc);
        return doc;
    }

    // Writes the bytes as the data file and opens it; `opened` tells how that went.
    HVNDocumentPtr openWith(const QByteArray& bytes)
    {
        closeEarlier();
        testfile::write(path(), bytes);
        auto doc = std::make_shared<HVNDocument>();
        opened = doc->Open(file());
        mOpened.push_back(doc);
        return doc;
    }

    // Closes the document and opens the file again with a new one.
    HVNDocumentPtr reopen(const HVNDocumentPtr& doc)
    {
        doc->Close();
        return open();
    }

    QByteArray bytes() const { return testfile::read(path()); }

    // A job of the document with this label, stored.
    static HVNJobPtr storedJob(HVNDocument& document, const QString& label, bool disabled = false)
    {
        auto job = document.NewJob();
        job->Label = label;
        job->Disabled = disabled;
        EXPECT_TRUE(job->DoCommit());
        return job;
    }

    // An entry of the document for `job` from `start` to `end`, stored.
    static HVNTimeCardPtr storedEntry(HVNDocument& document, int64_t job, const Date& start,
                                      const Date& end, double rate = 0, double bonus = 0)
    {
        auto entry = document.NewTimeCard();
        entry->Job = job;
        entry->StartTime = start;
        entry->EndTime = end;
        entry->Rate = rate;
        entry->Bonus = bonus;
        EXPECT_TRUE(entry->DoCommit());
        return entry;
    }

    QTemporaryDir dir;
    MessageCapture messages;
    ScopedClock clock{now()};
    bool opened = false;

private:
    void closeEarlier()
    {
        for (const std::weak_ptr<HVNDocument>& earlier : mOpened) {
            if (const HVNDocumentPtr doc = earlier.lock()) {
                doc->Close();
            }
        }
        mOpened.clear();
    }

    std::vector<std::weak_ptr<HVNDocument>> mOpened;
};
