#include "support/DataFileTest.h"

using namespace testfile;

namespace {

class JobNoteTest : public DataFileTest
{
protected:
    // The payload of the first record, which a fresh data file holds at 784.
    QByteArray firstPayload(int size) const { return bytes().mid(784 + 8, size); }
};

// A job payload with the given identifier, label bytes and a byte at one offset.
QByteArray jobPayload(int32_t id, const QByteArray& label, int at = -1, char value = 0)
{
    QByteArray p = idPayload(id, 512);
    p.replace(4, label.size(), label);
    if (at >= 0) {
        p[at] = value;
    }
    return p;
}

} // namespace

TEST_F(JobNoteTest, JobWithoutLabelIsCalledUntitledAndItsIdentifier)
{
    auto doc = open();
    for (int i = 0; i < 3; ++i) {
        doc->NewJob(); // 1000 to 1002, never committed
    }
    auto job = doc->NewJob();
    ASSERT_EQ(job->ID(), 1003);
    ASSERT_TRUE(job->DoCommit());
    EXPECT_EQ(job->Label, "Untitled 1003");
    EXPECT_EQ(firstPayload(512).mid(4, 14), QByteArray("Untitled 1003\0", 14));

    // A stored empty label reads back the same way.
    auto stored = openWith(header() + block("JOB_", jobPayload(1017, QByteArray())));
    ASSERT_TRUE(opened);
    EXPECT_EQ(stored->GetJobList()->jobByIDMatch(1017)->Label, "Untitled 1017");
}

TEST_F(JobNoteTest, TextsAreCutAtACharacterBoundaryToFitTheirFields)
{
    const QString twoByte = QString(QChar(0xE9));     // é
    const QString threeByte = QString(QChar(0x20AC)); // €
    const struct
    {
        const char* what;
        const char* type; // "JOB_" label, "DESC" job description, "NOTE" note text
        QString text;
        QString stored;
    } cases[] = {
        {"label of 40 ASCII characters", "JOB_", QString(40, 'a'), QString(31, 'a')},
        {"label of 31 two-byte characters", "JOB_", twoByte.repeated(31), twoByte.repeated(15)},
        {"label that fits", "JOB_", "Gardening", "Gardening"},
        {"description of 300 characters", "DESC", QString(300, 'd'), QString(254, 'd')},
        {"empty description", "DESC", "", " "},
        {"note of 300 characters", "NOTE", QString(300, 'n'), QString(255, 'n')},
        {"note of 100 three-byte characters", "NOTE", threeByte.repeated(100),
         threeByte.repeated(85)},
        {"empty note", "NOTE", "", " "},
        {"note with a zero character", "NOTE", QString("Gate") + QChar(0) + "code", "Gate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        auto doc = open();
        const QByteArray expected = c.stored.toUtf8() + QByteArray(1, '\0');
        HVNBlockPtr record;
        int at = 0;
        if (QByteArray(c.type) == "NOTE") {
            auto note = doc->NewNote();
            note->Text = c.text;
            record = note;
            at = 24;
        } else {
            auto job = doc->NewJob();
            job->Label = "Job";
            job->Description = "About";
            (QByteArray(c.type) == "JOB_" ? job->Label : job->Description) = c.text;
            record = job;
            at = QByteArray(c.type) == "JOB_" ? 4 : 36;
        }
        // Set, the text is already what the field keeps (an empty text is stored as a blank).
        const QString held =
            QByteArray(c.type) == "NOTE"   ? std::static_pointer_cast<HVNNoteBlock>(record)->Text
            : QByteArray(c.type) == "JOB_" ? std::static_pointer_cast<HVNJob>(record)->Label
                                           : std::static_pointer_cast<HVNJob>(record)->Description;
        EXPECT_EQ(held, c.text.isEmpty() ? c.text : c.stored);
        ASSERT_TRUE(record->DoCommit());
        const QByteArray file = bytes();
        EXPECT_EQ(file.mid(784 + 8 + at, expected.size()), expected);
        // The record never writes beyond its payload.
        EXPECT_EQ(file.size(), 784 + 8 + record->Data->Size());
        // Only the blank of an empty text differs from the text held in memory.
        EXPECT_EQ(record->isChanged(), c.text.isEmpty());

        auto again = reopen(doc);
        if (QByteArray(c.type) == "NOTE") {
            EXPECT_EQ(again->GetNoteList()->noteByIDMatch(1000)->Text, c.stored);
        } else {
            auto job = again->GetJobList()->jobByIDMatch(1000);
            EXPECT_EQ(QByteArray(c.type) == "JOB_" ? job->Label : job->Description, c.stored);
        }
    }
}

TEST_F(JobNoteTest, TextsReadStopAtTheirFieldsAndSurviveBadBytes)
{
    // A label field full to its last byte, with no zero byte: reading stops at the field's
    // end instead of running on into the description.
    QByteArray job = jobPayload(1000, QByteArray(32, 'L'));
    job.replace(36, 5, "Desc\0");
    // A note whose text field runs to the end of the payload without a zero byte.
    QByteArray note = idPayload(1000, 280);
    note.replace(24, 256, QByteArray(256, 'N'));
    // Bytes that are not UTF-8.
    QByteArray badNote = idPayload(1001, 280);
    badNote.replace(24, 4, QByteArray::fromHex("fffe4100"));

    auto doc =
        openWith(header() + block("JOB_", job) + block("NOTE", note) + block("NOTE", badNote));
    ASSERT_TRUE(opened);
    auto j = doc->GetJobList()->jobByIDMatch(1000);
    EXPECT_EQ(j->Label, QString(32, 'L'));
    EXPECT_EQ(j->Description, "Desc");
    auto notes = doc->GetNoteList();
    EXPECT_EQ(notes->noteByIDMatch(1000)->Text, QString(256, 'N'));
    const QString bad = notes->noteByIDMatch(1001)->Text;
    EXPECT_TRUE(bad.endsWith('A'));
    EXPECT_TRUE(bad.contains(QChar::ReplacementCharacter));
}

TEST_F(JobNoteTest, JobFieldsHaveTheirPlacesAndStoredForms)
{
    auto doc = open();
    auto job = doc->NewJob();
    EXPECT_EQ(job->LastStart.TotalSeconds(), now());
    EXPECT_EQ(job->LastEnd.TotalSeconds(), now());
    job->Label = "Design";
    job->Description = "Drawings";
    job->LastRate = 42.5;
    job->LastStart = Date(2024, 2, 1, 8, 0, 0);
    job->LastEnd = Date(2024, 2, 1, 12, 0, 0);
    job->LastUnpaid = 900;
    job->CalculateOvertime = true;
    job->OvertimeMultiplier = 1.5f;
    job->OvertimeHourlyUnit = true;
    job->OvertimeExceed = 40.5f;
    job->FirstDayOfWeek = 2;
    job->Disabled = true;
    ASSERT_TRUE(job->DoCommit());

    const QByteArray p = firstPayload(512);
    EXPECT_EQ(int32At(p, 0), 1000);
    EXPECT_EQ(p.mid(4, 7), QByteArray("Design\0", 7));
    EXPECT_EQ(p.mid(36, 9), QByteArray("Drawings\0", 9));
    EXPECT_EQ(doubleAt(p, 291), 42.5);
    EXPECT_EQ(doubleAt(p, 299), Date(2024, 2, 1, 8, 0, 0).TotalSeconds());
    EXPECT_EQ(doubleAt(p, 307), Date(2024, 2, 1, 12, 0, 0).TotalSeconds());
    EXPECT_EQ(int32At(p, 315), 900);
    EXPECT_EQ(p.mid(319, 9).toHex(), "01"
                                     "0096" // 150 hundredths
                                     "01"
                                     "00"
                                     "0028" // 40 whole hours
                                     "02"
                                     "01");
    EXPECT_EQ(p.mid(328), QByteArray(184, '\0'));
    // The threshold lost its half hour.
    EXPECT_TRUE(job->isChanged());

    auto again = reopen(doc)->GetJobList()->jobByIDMatch(1000);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Description, "Drawings");
    EXPECT_EQ(again->LastRate, 42.5);
    EXPECT_EQ(again->LastStart, Date(2024, 2, 1, 8, 0, 0));
    EXPECT_EQ(again->LastEnd, Date(2024, 2, 1, 12, 0, 0));
    EXPECT_EQ(again->LastUnpaid, 900);
    EXPECT_TRUE(again->CalculateOvertime);
    EXPECT_EQ(again->OvertimeMultiplier, 1.5f);
    EXPECT_TRUE(again->OvertimeHourlyUnit);
    EXPECT_EQ(again->OvertimeExceed, 40.0f);
    EXPECT_EQ(again->FirstDayOfWeek, 2);
    EXPECT_TRUE(again->Disabled);
    EXPECT_FALSE(again->isChanged());
}

TEST_F(JobNoteTest, OvertimeMultiplierIsStoredInHundredthsTruncated)
{
    const struct
    {
        float multiplier;
        int16_t stored;
        float readBack;
    } cases[] = {
        {1.5f, 150, 1.5f},   {4.0f, 400, 4.0f},
        {1.15f, 114, 1.14f},                               // 1.15 as a single lies just below 1.15
        {0.0f, 0, 0.0f},     {400.0f, INT16_MAX, 327.67f}, // beyond the field: held at its limit
    };
    auto doc = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        auto job = doc->NewJob();
        job->Label = "Job";
        job->OvertimeMultiplier = c.multiplier;
        ASSERT_TRUE(job->DoCommit());
        EXPECT_EQ(int16_t(qFromBigEndian<quint16>(bytes().constData() + job->Pointer + 8 + 320)),
                  c.stored);
        job->DoRollback();
        EXPECT_EQ(job->OvertimeMultiplier, c.readBack);
    }
}

TEST_F(JobNoteTest, FlagsReadTrueOnlyForAStoredOne)
{
    for (int at : {319, 322, 327}) {
        SCOPED_TRACE(at);
        auto doc = openWith(header() + block("JOB_", jobPayload(1000, "Job", at, 2)));
        ASSERT_TRUE(opened);
        auto job = doc->GetJobList()->jobByIDMatch(1000);
        EXPECT_FALSE(job->CalculateOvertime);
        EXPECT_FALSE(job->OvertimeHourlyUnit);
        EXPECT_FALSE(job->Disabled);
        EXPECT_TRUE(job->isChanged()); // 2 is neither true nor false
    }
}

TEST_F(JobNoteTest, ChangesOfLetterCaseAloneAreNotChanges)
{
    auto doc = open();
    auto job = doc->NewJob();
    job->Label = "Garden";
    job->Description = "Weekly mowing";
    auto note = doc->NewNote();
    note->Text = "Gate code 1234";
    ASSERT_TRUE(job->DoCommit());
    ASSERT_TRUE(note->DoCommit());

    job->Label = "GARDEN";
    job->Description = "weekly MOWING";
    note->Text = "gate CODE 1234";
    EXPECT_FALSE(job->isChanged());
    EXPECT_FALSE(note->isChanged());

    job->Label = "Gardens";
    note->Text = "Gate code 4321";
    EXPECT_TRUE(job->isChanged());
    EXPECT_TRUE(note->isChanged());
}

// A label is looked up in the form its field keeps: cut to 31 bytes, on one line, in any
// letter case.
TEST_F(JobNoteTest, LabelsAreLookedUpAsStored)
{
    const QString long40 = "Brenvik Roofing and Guttering Co. Ltd 40";
    ASSERT_EQ(long40.size(), 40);
    auto stored = openWith(header() + block("JOB_", jobPayload(1000, long40.left(31).toUtf8())) +
                           block("JOB_", jobPayload(1001, "Site\tVisit\r\nNorth")));
    ASSERT_TRUE(opened);
    const HVNJobListPtr jobs = stored->GetJobList();
    const struct
    {
        QString typed;
        int64_t found; // 0: none
    } cases[] = {
        {long40, 1000},          {long40.toUpper(), 1000},    {long40.left(31), 1000},
        {long40.left(30), 0},    {"Site Visit  North", 1001}, {"site\tvisit\r\nnorth", 1001},
        {"Site Visit North", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const HVNJobPtr job = jobs->jobByLabelMatch(c.typed);
        EXPECT_EQ(job ? job->ID() : 0, c.found);
    }
    // The stored bytes of a label with a TAB and a line break stay as they are; it shows on
    // one line.
    const HVNJobPtr visit = jobs->jobByIDMatch(1001);
    EXPECT_EQ(visit->Label, "Site\tVisit\r\nNorth");
    EXPECT_EQ(visit->ShownLabel(), "Site Visit  North");
    EXPECT_FALSE(visit->isChanged());
}
