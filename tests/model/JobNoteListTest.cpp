#include "support/DataFileTest.h"

namespace {

class JobNoteListTest : public DataFileTest
{
protected:
    HVNJobPtr job(const HVNDocumentPtr& doc, const QString& label)
    {
        auto j = doc->NewJob();
        j->Label = label;
        EXPECT_TRUE(j->DoCommit());
        return j;
    }

    static std::vector<int64_t> ids(const HVNJobList& list)
    {
        std::vector<int64_t> out;
        for (const auto& j : list.Item) {
            out.push_back(j->ID());
        }
        return out;
    }
};

} // namespace

TEST_F(JobNoteListTest, EmptyDocumentGivesEmptyLists)
{
    auto doc = open();
    auto jobs = doc->GetJobList();
    EXPECT_TRUE(jobs->Item.empty());
    EXPECT_EQ(jobs->Document, doc);
    EXPECT_TRUE(doc->TableOf("JOB_")); // made on demand
    EXPECT_EQ(jobs->jobByIDMatch(1000), nullptr);
    EXPECT_EQ(jobs->jobByLabelMatch(""), nullptr);
    jobs->deleteByIDMatch(1000);
    EXPECT_TRUE(doc->GetNoteList()->Item.empty());
}

TEST_F(JobNoteListTest, JobsAreListedInTheTablesOrderAndFoundByIdentifierOrLabel)
{
    auto doc = open();
    auto first = job(doc, "Painting");
    auto second = job(doc, "PAINTING"); // differs from the first only in letter case
    auto third = job(doc, "Roofing");
    third->Disabled = true;
    ASSERT_TRUE(third->DoCommit());
    doc->NewJob(); // never committed: not listed

    auto list = doc->GetJobList();
    EXPECT_EQ(ids(*list), (std::vector<int64_t>{1000, 1001, 1002}));
    EXPECT_EQ(list->Item[0], first); // the document's own records, not copies
    EXPECT_EQ(list->jobByIDMatch(1001), second);
    EXPECT_EQ(list->jobByIDMatch(-1), nullptr); // "all jobs" is no job
    EXPECT_EQ(list->jobByLabelMatch("painting"), first);
    EXPECT_EQ(list->jobByLabelMatch("PAINTING"), first);
    EXPECT_EQ(list->jobByLabelMatch("roofing"), third); // disabled jobs are found too
    EXPECT_EQ(list->jobByLabelMatch("Paint"), nullptr);

    // A label is held and compared as it is stored: a text longer than a label keeps finds
    // the job by its first 31 bytes.
    auto longJob = job(doc, QString(40, 'x'));
    EXPECT_EQ(longJob->Label, QString(31, 'x'));
    EXPECT_EQ(doc->GetJobList()->jobByLabelMatch(QString(40, 'X')), longJob);
    EXPECT_EQ(doc->GetJobList()->jobByLabelMatch(QString(31, 'x')), longJob);
    EXPECT_EQ(doc->GetJobList()->jobByLabelMatch(QString(30, 'x')), nullptr);
}

TEST_F(JobNoteListTest, ListsAreSnapshots)
{
    auto doc = open();
    job(doc, "A");
    auto b = job(doc, "B");
    auto list = doc->GetJobList();

    job(doc, "C"); // committed after the list was built
    EXPECT_EQ(ids(*list), (std::vector<int64_t>{1000, 1001}));

    list->deleteByIDMatch(1001);
    list->deleteByIDMatch(4711); // no such job: nothing happens
    EXPECT_EQ(ids(*list), (std::vector<int64_t>{1000}));
    EXPECT_FALSE(b->isDeleted()); // the record is left alone
    EXPECT_EQ(ids(*doc->GetJobList()), (std::vector<int64_t>{1000, 1001, 1002}));

    ASSERT_TRUE(b->Delete());
    EXPECT_EQ(ids(*doc->GetJobList()), (std::vector<int64_t>{1000, 1002}));
}

TEST_F(JobNoteListTest, NoteListHoldsEveryNote)
{
    auto doc = open();
    for (const char* text : {"first", "second"}) {
        auto note = doc->NewNote();
        note->Text = text;
        ASSERT_TRUE(note->DoCommit()); // no entry points to either
    }
    auto notes = reopen(doc)->GetNoteList();
    ASSERT_EQ(notes->Item.size(), 2u);
    EXPECT_EQ(notes->Item[0]->Text, "first");
    EXPECT_EQ(notes->noteByIDMatch(1001)->Text, "second");
    EXPECT_EQ(notes->noteByIDMatch(0), nullptr); // an entry without a note
}
