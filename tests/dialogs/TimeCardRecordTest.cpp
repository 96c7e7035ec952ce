/*
 * Drives the time card editor through `exchange`, clicking Record or Cancel, and then checks three
 * things: the result bytes the opener gets back in `Outcome`, the bytes of the data file, and the
 * entry and jobs as a separate read-only document reads them. `record` types a job name, lets a
 * case fill the other fields, then clicks Record. `fresh` rereads the file without taking the lock
 * that the editor's document holds. The failure tests shrink or remove the file partway through.
 * They then check that the editor stays open, the message names the file, and the in-memory entry
 * still matches what the file holds.
 */
#include "TimeCardWindowTest.h"

#include "dialogs/QuickEntryWindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>

// Record and Cancel: what the editor writes, in which order, what the opener learns, and what
// happens when a write fails.

namespace {

// Adds file rereading and a one-call Record helper on top of the editor fixture; every test here
// edits through `document` and checks through `fresh()`.
class TimeCardRecordTest : public TimeCardWindowTest
{
protected:
    // The data file read by a document of its own, which only reads: the editor's document
    // holds the file's lock.
    HVNDocumentPtr fresh()
    {
        auto doc = std::make_shared<HVNDocument>();
        doc->setReadOnly(true);
        // A failed open is reported but the document is still returned, so a later lookup yields
        // null and the callers' ASSERT_NE stops the case.
        EXPECT_TRUE(doc->Open(file()));
        return doc;
    }

    // Records the entry with `job` typed into the job field after `fill` set the other fields.
    Outcome record(const HVNTimeCardPtr& card, const QString& job,
                   const std::function<void(TimeCardWindow&)>& fill = {})
    {
        return exchange(card, [&](TimeCardWindow& e) {
            // The field is emptied first so its text is exactly `job`, whatever job the entry came
            // in with.
            clear(e.EditJob());
            QTest::keyClicks(e.EditJob(), job);
            // `fill` runs after the job is typed and before Record, so the values it sets are the
            // ones recorded; an empty function is skipped.
            if (fill) {
                fill(e);
            }
            click(e.RecordBtn());
        });
    }

    // The expected message carries the native form of the data file's path, exactly as the editor
    // shows it.
    QString writeFailure() const { return "Couldn't write to file " + file().NativePath(); }
};

} // namespace

// Only the time of day is taken from the start and end fields; their 2000-01-01 date is ignored
// and the date field supplies the day. An end earlier than the start rolls to the next day: 31
// March with 22:00 and 06:00 stores 31 March 22:00 to 1 April 06:00. An equal start and end stays
// on the same day.
TEST_F(TimeCardRecordTest, TheDayAndTheTimesMakeStartAndEnd)
{
    const struct
    {
        const char* what;
        Date day, start, end;
        Date storedStart, storedEnd;
    } cases[] = {
        {"across midnight and the month's end", Date(2024, 3, 31), Date(2000, 1, 1, 22, 0),
         Date(2000, 1, 1, 6, 0), Date(2024, 3, 31, 22, 0), Date(2024, 4, 1, 6, 0)},
        {"across the year's end", Date(2024, 12, 31), Date(2000, 1, 1, 23, 30),
         Date(2000, 1, 1, 0, 15), Date(2024, 12, 31, 23, 30), Date(2025, 1, 1, 0, 15)},
        {"a start equal to the end", Date(2024, 3, 7), Date(2000, 1, 1, 9, 0),
         Date(2000, 1, 1, 9, 0), Date(2024, 3, 7, 9, 0), Date(2024, 3, 7, 9, 0)},
        {"an ordinary day, seconds dropped", Date(2024, 2, 29, 13, 0, 41),
         Date(2000, 1, 1, 8, 5, 59), Date(2000, 1, 1, 17, 45, 1), Date(2024, 2, 29, 8, 5),
         Date(2024, 2, 29, 17, 45)},
    };
    const HVNJobPtr job = storedJob(*document, "Garden");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto card = newEntry(job->ID());
        const Outcome outcome = record(card, "Garden", [&](TimeCardWindow& e) {
            e.EditDate()->setValue(Variant(c.day));
            e.EditStart()->setValue(Variant(c.start));
            e.EditEnd()->setValue(Variant(c.end));
        });
        ASSERT_TRUE(outcome.closed);
        // A Record that closes the editor leaves 0 in the first result byte and zeros in the other
        // five.
        EXPECT_EQ(outcome.byte0, 0);
        EXPECT_EQ(outcome.otherBytes, QByteArray(5, '\0'));
        const HVNTimeCardPtr stored = fresh()->GetTimeCard(card->ID());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->StartTime, c.storedStart);
        EXPECT_EQ(stored->EndTime, c.storedEnd);
    }
}

// The overtime field holds seconds, stored as whole hours and minutes: 5400 gives 1 h 30 min, 3599
// gives 0 h 59 min (the 59 seconds are dropped), and 90000 gives 25 h 0 min. Multiplier rows 0, 1,
// 3 and 6 store 1.0, 1.5, 2.5 and 4.0.
TEST_F(TimeCardRecordTest, TheAmountsAndTheOvertimeAreStored)
{
    const struct
    {
        const char* what;
        bool overtimeJob;
        double overtime; // seconds in the overtime field
        int multiplierRow;
        int64_t hours, minutes;
        float multiplier;
    } cases[] = {
        {"an hour and a half", true, 5400, 1, 1, 30, 1.5f},
        {"seconds below a minute are dropped", true, 3599, 6, 0, 59, 4.0f},
        {"more than a day", true, 90000, 3, 25, 0, 2.5f},
        {"under a minute", true, 59, 0, 0, 0, 1.0f},
        {"the hidden row of a job without overtime", false, 0, 0, 0, 0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HVNJobPtr job = jobWith(QString::fromUtf8(c.what), 0, Date(2024, 1, 1, 8, 0),
                                      Date(2024, 1, 1, 16, 0), 0, c.overtimeJob);
        auto card = newEntry(job->ID());
        const Outcome outcome = record(card, job->Label, [&](TimeCardWindow& e) {
            // The overtime row shows only for a job with overtime. For a job without it, the
            // values set here still store as 0 h 0 min and 1.0.
            EXPECT_EQ(rowShown(e), c.overtimeJob);
            e.EditOvertime()->setValue(Variant(c.overtime));
            e.OTMultiplierMenu()->setCurrentIndex(c.multiplierRow);
            // The pay rate's dollar sign and thousands comma are read past, giving 1234.5. A bonus
            // in parentheses is read as negative, giving -7.25.
            typeInto(e.EditPayRate(), "$1,234.5");
            typeInto(e.EditBonus(), "(7.25)");
            e.EditUnpaid()->setValue(Variant(2700));
        });
        ASSERT_TRUE(outcome.closed);
        const HVNTimeCardPtr stored = fresh()->GetTimeCard(card->ID());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->OTHours, c.hours);
        EXPECT_EQ(stored->OTMinutes, c.minutes);
        EXPECT_EQ(stored->OTMultiplier, c.multiplier);
        EXPECT_EQ(stored->Rate, 1234.5);
        EXPECT_EQ(stored->Bonus, -7.25);
        EXPECT_EQ(stored->Unpaid, 2700);
        EXPECT_EQ(stored->Job, job->ID());
    }
}

// Typed text finds a stored job regardless of case. Text that names no job makes a new one with
// the defaults checked below, and that job's block is written ahead of the entry's.
TEST_F(TimeCardRecordTest, TheJobFieldNamesTheEntrysJob)
{
    const HVNJobPtr garden = storedJob(*document, "Garden");
    const HVNJobPtr barn = storedJob(*document, "Old Barn", true);
    const struct
    {
        const char* typed;
        int64_t job; // 0: a new job
    } cases[] = {
        {"GARDEN", garden->ID()},
        {"old barn", barn->ID()},
        {"Kitchen Shelves", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Counted again for each case, because the "Kitchen Shelves" case adds a job to the
        // editing document.
        const std::size_t jobsBefore = document->GetJobList()->Item.size();
        // The entry starts with job -1, so only the typed text decides which job it gets.
        auto card = newEntry(-1);
        ASSERT_TRUE(record(card, QString::fromUtf8(c.typed)).closed);
        const HVNDocumentPtr reread = fresh();
        const HVNJobListPtr jobs = reread->GetJobList();
        const HVNTimeCardPtr stored = reread->GetTimeCard(card->ID());
        ASSERT_NE(stored, nullptr);
        if (c.job != 0) {
            EXPECT_EQ(jobs->Item.size(), jobsBefore);
            EXPECT_EQ(stored->Job, c.job);
            continue;
        }
        ASSERT_EQ(jobs->Item.size(), jobsBefore + 1);
        const HVNJobPtr made = jobs->Item.back();
        EXPECT_EQ(made->Label, QString::fromUtf8(c.typed));
        EXPECT_EQ(stored->Job, made->ID());
        EXPECT_EQ(made->OvertimeExceed, 40.0f);
        EXPECT_EQ(made->OvertimeMultiplier, 1.5f);
        EXPECT_FALSE(made->OvertimeHourlyUnit);
        EXPECT_EQ(made->FirstDayOfWeek, 2);
        EXPECT_FALSE(made->Disabled);
        EXPECT_FALSE(made->CalculateOvertime);
        EXPECT_EQ(made->Description.text().trimmed(), "")
            << "stored as a blank, as every empty description";
        EXPECT_LT(made->Pointer, stored->Pointer) << "the job is written before the entry";
    }
}

// A label longer than a job keeps, typed again after a reopen, in the editor and in quick
// entry, names the one job made the first time: the field takes what the job keeps.
TEST_F(TimeCardRecordTest, ALongLabelRecordedAgainAfterAReopenNamesOneJob)
{
    // The label has 40 characters and a job keeps 31. The first Record makes a job with the first
    // 31. The second Record, typed in upper case after a reopen, must match that job without
    // regard to case. Quick entry then types the full label once more.
    const QString label = "Brenvik Roofing and Guttering Company 40";
    ASSERT_EQ(label.size(), 40);
    std::vector<int64_t> entries;
    for (const bool upper : {false, true}) {
        auto card = newEntry(-1);
        ASSERT_TRUE(record(card, upper ? label.toUpper() : label, [&](TimeCardWindow& e) {
                        // The field itself cuts the text to 31 characters, so what Record sees is
                        // already what the job keeps.
                        EXPECT_EQ(e.EditJob()->text().toLower(), label.left(31).toLower());
                    }).closed);
        entries.push_back(card->ID());
        // Reopening makes each later Record match against the label as read back from the file,
        // not as it was kept in memory.
        document = reopen(document);
    }
    {
        // This replaces the modal service, so quick entry's dialog runs this lambda. The window
        // must be active before keys reach it, and Ctrl+A makes the typed label replace whatever
        // the job field held.
        ScopedSeam<ShowModal::Service> modal([&](QDialog& window, QWidget*) {
            auto& quick = static_cast<QuickEntryWindow&>(window);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            quick.jobField->lineEdit()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(quick.jobField->lineEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(quick.jobField->lineEdit(), label);
            click(quick.actionButton);
        });
        QuickEntryWindow quick;
        quick.setDocument(document);
        const HVNTimeCardPtr entry = quick.DoQuickEntry(&owner, nullptr);
        ASSERT_NE(entry, nullptr);
        entries.push_back(entry->ID());
    }
    const HVNDocumentPtr reread = reopen(document);
    const HVNJobListPtr jobs = reread->GetJobList();
    // Three entries and one job: neither the reopen nor quick entry made a second job from the
    // 40-character label.
    ASSERT_EQ(jobs->Item.size(), 1u);
    EXPECT_EQ(jobs->Item[0]->Label, label.left(31));
    for (const int64_t id : entries) {
        const HVNTimeCardPtr entry = reread->GetTimeCard(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Job, jobs->Item[0]->ID());
    }
}

// A TAB and line breaks pasted into the job field become spaces, and the new job's label is
// stored with them; a job stored with a TAB by an older version, chosen from the menu, is
// the entry's job.
TEST_F(TimeCardRecordTest, PastedTabsAndLineBreaksAreStoredAsSpaces)
{
    // Stored first, so it is Item[0]. "Roof" is Item[1], and the job made from the pasted text has
    // to be Item[2], for three jobs in all.
    const HVNJobPtr visit = storedJob(*document, "Site\tVisit");
    storedJob(*document, "Roof");
    auto pasted = newEntry(-1);
    ASSERT_TRUE(exchange(pasted, [&](TimeCardWindow& e) {
                    QGuiApplication::clipboard()->setText("Tab\tJob\nSecond line");
                    clear(e.EditJob());
                    QTest::keyClick(e.EditJob(), Qt::Key_V, Qt::ControlModifier);
                    EXPECT_EQ(e.EditJob()->text(), "Tab Job Second line");
                    click(e.RecordBtn());
                }).closed);
    auto chosen = newEntry(-1);
    ASSERT_TRUE(exchange(chosen, [&](TimeCardWindow& e) {
                    // Row 0 is "Site\tVisit". The field shows it with a space, yet the entry gets
                    // the stored job, and that job's label keeps its TAB in the file.
                    chooseJobRow(e, 0);
                    EXPECT_EQ(e.EditJob()->text(), "Site Visit");
                    click(e.RecordBtn());
                }).closed);
    const HVNDocumentPtr reread = fresh();
    const HVNJobListPtr jobs = reread->GetJobList();
    ASSERT_EQ(jobs->Item.size(), 3u);
    EXPECT_EQ(jobs->Item[2]->Label, "Tab Job Second line");
    EXPECT_EQ(reread->GetTimeCard(pasted->ID())->Job, jobs->Item[2]->ID());
    EXPECT_EQ(reread->GetTimeCard(chosen->ID())->Job, visit->ID());
    EXPECT_EQ(jobs->Item[0]->Label, "Site\tVisit");
}

// Recording a new entry copies its rate, start, end and unpaid time into the job's Last fields.
// The start and end take the entry's day, so 08:30 becomes 2024-03-07 08:30. Recording a stored
// entry again leaves the job's earlier values (15, 07:00, 11:00, 600) as they were.
TEST_F(TimeCardRecordTest, ANewEntryPassesItsValuesOnToItsJob)
{
    const struct
    {
        const char* what;
        bool stored;
        bool changed; // the job takes new values
    } cases[] = {
        {"a new entry", false, true},
        {"a stored entry recorded again", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HVNJobPtr job = jobWith(QString::fromUtf8(c.what), 15, Date(2020, 1, 1, 7, 0),
                                      Date(2020, 1, 1, 11, 0), 600);
        auto card = c.stored ? storedEntry(*document, job->ID(), Date(2024, 3, 7, 9, 0),
                                           Date(2024, 3, 7, 17, 0), 15)
                             : newEntry(job->ID(), Date(2024, 3, 7));
        ASSERT_TRUE(record(card, job->Label, [&](TimeCardWindow& e) {
                        e.EditStart()->setValue(Variant(Date(2000, 1, 1, 8, 30)));
                        e.EditEnd()->setValue(Variant(Date(2000, 1, 1, 14, 0)));
                        e.EditPayRate()->setValue(Variant(19.75));
                        e.EditUnpaid()->setValue(Variant(1200));
                    }).closed);
        const HVNJobPtr reread = fresh()->GetJobList()->jobByIDMatch(job->ID());
        ASSERT_NE(reread, nullptr);
        if (c.changed) {
            EXPECT_EQ(reread->LastRate, 19.75);
            EXPECT_EQ(reread->LastStart, Date(2024, 3, 7, 8, 30));
            EXPECT_EQ(reread->LastEnd, Date(2024, 3, 7, 14, 0));
            EXPECT_EQ(reread->LastUnpaid, 1200);
        } else {
            EXPECT_EQ(reread->LastRate, 15);
            EXPECT_EQ(reread->LastStart, Date(2020, 1, 1, 7, 0));
            EXPECT_EQ(reread->LastEnd, Date(2020, 1, 1, 11, 0));
            EXPECT_EQ(reread->LastUnpaid, 600);
        }
    }
}

TEST_F(TimeCardRecordTest, WritesInOrderTheNewJobTheNoteTheJobAgainAndTheEntry)
{
    // The entry is new and has no job, so Record must write a new job, then the note, then the
    // entry.
    auto card = newEntry(-1, Date(2024, 3, 7));
    const QByteArray before = bytes();
    const Outcome outcome = record(card, "Kitchen Shelves", [&](TimeCardWindow& e) {
        typeInto(e.EditNote(), "Two shelves, one bracket short");
        e.EditStart()->setValue(Variant(Date(2000, 1, 1, 9, 0)));
        e.EditEnd()->setValue(Variant(Date(2000, 1, 1, 12, 30)));
        e.EditPayRate()->setValue(Variant(21.0));
    });
    ASSERT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.byte0, 0);

    // Three blocks appended: the job (written again in its place), the note, the entry.
    const QByteArray after = bytes();
    // The job and note blocks take 520 and 288 bytes, as the type checks at these offsets show,
    // and the entry block takes 72. The file grows by exactly these three and nothing more.
    ASSERT_EQ(after.size(), before.size() + 520 + 288 + 72);
    // Nothing that was already in the file is rewritten: the new blocks are appended after it.
    EXPECT_EQ(after.left(before.size()), before);
    EXPECT_EQ(testfile::typeAt(after, before.size()), "JOB_");
    EXPECT_EQ(testfile::typeAt(after, before.size() + 520), "NOTE");
    EXPECT_EQ(testfile::typeAt(after, before.size() + 520 + 288), "TIME");

    const HVNDocumentPtr reread = fresh();
    const HVNJobPtr job = reread->GetJobList()->jobByLabelMatch("Kitchen Shelves");
    ASSERT_NE(job, nullptr);
    // The job is still at the first appended offset, yet it reads back with the entry's rate,
    // start and end. Its second write therefore went over its own block rather than adding a
    // fourth.
    EXPECT_EQ(job->Pointer, before.size());
    EXPECT_EQ(job->LastRate, 21.0);
    EXPECT_EQ(job->LastStart, Date(2024, 3, 7, 9, 0));
    EXPECT_EQ(job->LastEnd, Date(2024, 3, 7, 12, 30));
    const HVNTimeCardPtr entry = reread->GetTimeCard(card->ID());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Job, job->ID());
    const HVNNoteBlockPtr note = reread->GetNoteList()->noteByIDMatch(entry->Note);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Text, "Two shelves, one bracket short");
    EXPECT_EQ(entry->Rate, 21.0);
    // After a successful Record the in-memory entry is no longer new and points at the last block
    // appended.
    EXPECT_FALSE(card->isNew);
    EXPECT_EQ(card->Pointer, before.size() + 520 + 288);
}

// Cancel after changing the job, the note and the rate leaves the file byte for byte as it was.
// The first result byte is 1, and the entry in memory keeps its rate of 15 and has no note.
TEST_F(TimeCardRecordTest, CancelWritesNothing)
{
    const HVNJobPtr job = storedJob(*document, "Garden");
    auto card =
        storedEntry(*document, job->ID(), Date(2024, 3, 7, 9, 0), Date(2024, 3, 7, 17, 0), 15);
    const QByteArray before = bytes();
    const Outcome outcome = exchange(card, [&](TimeCardWindow& e) {
        clear(e.EditJob());
        QTest::keyClicks(e.EditJob(), "A new job");
        typeInto(e.EditNote(), "a note");
        e.EditPayRate()->setValue(Variant(99.0));
        click(e.CancelBtn());
    });
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.byte0, 1);
    EXPECT_EQ(outcome.otherBytes, QByteArray(5, '\0'));
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(card->Rate, 15) << "the entry is left as the editor found it";
    EXPECT_EQ(card->Note, 0);
}

// Record with an empty job field beeps once, shows the message and keeps the editor open. It first
// sets the result byte to 0, so the later Cancel is what sets it to 1. The entry was never
// written, so its pointer stays kNone.
TEST_F(TimeCardRecordTest, RecordAsksForAJobThenCancelSaysNothingWasRecorded)
{
    storedJob(*document, "Garden");
    auto card = newEntry(-1);
    const QByteArray before = bytes();
    const Outcome outcome = exchange(card, [&](TimeCardWindow& e) {
        EXPECT_EQ(e.EditJob()->text(), "");
        click(e.RecordBtn());
        ASSERT_TRUE(e.isVisible());
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(messages.texts, QStringList{"You must select a job before clicking record."});
        EXPECT_EQ(e.CancelClicked->UInt8Value(0), 0) << "Record cleared the flag first";
        click(e.CancelBtn());
    });
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.byte0, 1);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(card->Pointer, HVNBlock::kNone);
}

// With `false`, `exchange` hands the editor no result block, so the first byte stays 0 even after
// Cancel. Record still writes the entry, and Cancel still writes nothing.
TEST_F(TimeCardRecordTest, WithoutAResultBlockRecordAndCancelStillWork)
{
    const HVNJobPtr job = storedJob(*document, "Garden");
    auto recorded = newEntry(job->ID());
    const Outcome first = exchange(
        recorded, [&](TimeCardWindow& e) { click(e.RecordBtn()); }, false);
    EXPECT_TRUE(first.closed);
    EXPECT_EQ(first.byte0, 0) << "the opener's block was not handed in";
    EXPECT_NE(fresh()->GetTimeCard(recorded->ID()), nullptr);

    auto cancelled = newEntry(job->ID());
    const Outcome second = exchange(
        cancelled, [&](TimeCardWindow& e) { click(e.CancelBtn()); }, false);
    EXPECT_TRUE(second.closed);
    EXPECT_EQ(second.byte0, 0);
    EXPECT_EQ(fresh()->GetTimeCard(cancelled->ID()), nullptr);
}

TEST_F(TimeCardRecordTest, TheNoteFieldMakesChangesOrTakesOffTheNote)
{
    const HVNJobPtr job = storedJob(*document, "Garden");
    const struct
    {
        const char* what;
        const char* before; // the entry's note, none when null
        const char* typed;  // the note field after editing
        bool sameNote;      // the entry keeps its note record
    } cases[] = {
        {"a typed note on an entry without one", nullptr, "Mowed", false},
        {"a changed note", "Mowed", "Mowed and raked", true},
        {"an emptied note", "Mowed", "", false},
        // Quick entry's note of an empty note field, not yet read back as its blank.
        {"an empty note left empty", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto card =
            storedEntry(*document, job->ID(), Date(2024, 3, 7, 9, 0), Date(2024, 3, 7, 17, 0));
        // A second entry that shows the same note.
        auto other =
            storedEntry(*document, job->ID(), Date(2024, 3, 8, 9, 0), Date(2024, 3, 8, 17, 0));
        // 0 means the entry has no note record.
        int64_t noteID = 0;
        if (c.before) {
            auto note = document->NewNote();
            note->Text = QString::fromUtf8(c.before);
            ASSERT_TRUE(note->DoCommit());
            noteID = note->ID();
            // Both entries point at one note record, so changing or removing the note through
            // `card` must not alter what `other` shows.
            card->Note = other->Note = noteID;
            ASSERT_TRUE(card->DoCommit());
            ASSERT_TRUE(other->DoCommit());
        }
        ASSERT_TRUE(exchange(card, [&](TimeCardWindow& e) {
                        EXPECT_EQ(e.EditNote()->text(),
                                  QString::fromUtf8(c.before ? c.before : ""));
                        clear(e.EditNote());
                        QTest::keyClicks(e.EditNote(), QString::fromUtf8(c.typed));
                        click(e.RecordBtn());
                    }).closed);

        const HVNDocumentPtr reread = fresh();
        const HVNNoteListPtr notes = reread->GetNoteList();
        const HVNTimeCardPtr stored = reread->GetTimeCard(card->ID());
        const HVNNoteBlockPtr shown = notes->noteByIDMatch(stored->Note);
        // Only "an emptied note" lands here: clearing a note that had text takes the note off the
        // entry, leaving Note 0 and no record shown. An empty note that was already empty keeps
        // its record instead.
        if (*c.typed == 0 && !c.sameNote) {
            EXPECT_EQ(stored->Note, 0);
            EXPECT_EQ(shown, nullptr) << "the entry shows no note anywhere";
        } else {
            ASSERT_NE(shown, nullptr);
            // An empty text reads back as its blank.
            EXPECT_EQ(shown->Text, *c.typed ? QString::fromUtf8(c.typed) : QStringLiteral(" "));
            // A changed text is written into the same note record; a note typed on an entry
            // without one gets a new record.
            EXPECT_EQ(stored->Note == noteID, c.sameNote);
        }
        // Taking the note off `card` leaves the shared record intact for `other`, still holding
        // "Mowed".
        if (c.before && !c.sameNote) {
            // The other entry keeps its note, with its text.
            const HVNTimeCardPtr otherStored = reread->GetTimeCard(other->ID());
            const HVNNoteBlockPtr kept = notes->noteByIDMatch(otherStored->Note);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->Text, QString::fromUtf8(c.before));
        }
    }
}

// The size limit leaves room for the new job and the note, so only the entry's write fails. The
// editor stays open with the failure message, the result byte is 1 and every field keeps what was
// typed. The in-memory entry is still unwritten, with job -1, note 0 and rate 0. Once the limit is
// lifted, a second Record writes the entry against the job and note already in the file, without
// making another of either.
TEST_F(TimeCardRecordTest, AFailedWriteOfTheEntryKeepsTheEditorOpen)
{
    auto card = newEntry(-1, Date(2024, 3, 7));
    const QByteArray before = bytes();
    bool stayedOpen = false;
    const Outcome outcome = exchange(card, [&](TimeCardWindow& e) {
        clear(e.EditJob());
        QTest::keyClicks(e.EditJob(), "Kitchen Shelves");
        typeInto(e.EditNote(), "Two shelves");
        e.EditStart()->setValue(Variant(Date(2000, 1, 1, 9, 0)));
        e.EditEnd()->setValue(Variant(Date(2000, 1, 1, 12, 30)));
        e.EditPayRate()->setValue(Variant(21.0));
        {
            // Room for the new job and the note, not for the entry after them.
            FileSizeLimit full(static_cast<rlim_t>(before.size() + 520 + 288));
            // The limit holds only while `full` is in scope, so the later Record has room again.
            click(e.RecordBtn());
        }
        stayedOpen = e.isVisible();
        ASSERT_TRUE(stayedOpen);
        EXPECT_EQ(messages.texts, QStringList{writeFailure()});
        EXPECT_EQ(e.CancelClicked->UInt8Value(0), 1) << "not recorded";
        // Everything the user typed is still there.
        EXPECT_EQ(e.EditJob()->text(), "Kitchen Shelves");
        EXPECT_EQ(e.EditNote()->text(), "Two shelves");
        // The fields show their own formats: a 12-hour time and a dollar amount with two decimals.
        EXPECT_EQ(e.EditStart()->text(), "09:00 AM");
        EXPECT_EQ(e.EditPayRate()->text(), "$21.00");
        // The entry in memory is the unwritten new entry it was.
        EXPECT_EQ(card->Pointer, HVNBlock::kNone);
        EXPECT_TRUE(card->isNew);
        EXPECT_EQ(card->Job, -1);
        EXPECT_EQ(card->Note, 0);
        EXPECT_EQ(card->Rate, 0);
        // What was written before stays valid: the job, with the entry's values, and the note.
        const HVNDocumentPtr reread = fresh();
        const HVNJobPtr job = reread->GetJobList()->jobByLabelMatch("Kitchen Shelves");
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->LastRate, 21.0);
        EXPECT_EQ(reread->GetNoteList()->Item.size(), 1u);
        EXPECT_EQ(reread->GetTimeCard(card->ID()), nullptr);

        // With room again, a second Record writes the entry, and no second job or note.
        messages.texts.clear();
        click(e.RecordBtn());
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.byte0, 0);
    EXPECT_TRUE(messages.texts.isEmpty());
    const HVNDocumentPtr reread = fresh();
    // One job and one note: the retried Record reused the blocks written before the failure.
    EXPECT_EQ(reread->GetJobList()->Item.size(), 1u);
    EXPECT_EQ(reread->GetNoteList()->Item.size(), 1u);
    const HVNTimeCardPtr stored = reread->GetTimeCard(card->ID());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Job, reread->GetJobList()->Item.front()->ID());
    EXPECT_EQ(stored->Note, reread->GetNoteList()->Item.front()->ID());
}

// With the file removed, the first write, the new job's, fails. Nothing after it is attempted: the
// file is not made again, the document's job and note lists stay empty, and the entry stays
// unwritten.
TEST_F(TimeCardRecordTest, AFailedWriteOfTheNewJobWritesNothingElse)
{
    auto card = newEntry(-1);
    const Outcome outcome = exchange(card, [&](TimeCardWindow& e) {
        clear(e.EditJob());
        QTest::keyClicks(e.EditJob(), "Kitchen Shelves");
        typeInto(e.EditNote(), "Two shelves");
        // The data file goes from under the document; a write never makes it again.
        ASSERT_TRUE(QFile::remove(path()));
        click(e.RecordBtn());
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(messages.texts, QStringList{writeFailure()});
        click(e.CancelBtn());
    });
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.byte0, 1);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(document->GetJobList()->Item.empty());
    EXPECT_TRUE(document->GetNoteList()->Item.empty());
    EXPECT_EQ(card->Pointer, HVNBlock::kNone);
}

// A failed write of a stored entry that has a new rate and date leaves the in-memory entry as the
// file holds it: rate 15, a start of 7 March 09:00, and not marked changed.
TEST_F(TimeCardRecordTest, AFailedRewriteLeavesTheStoredEntryAsTheFileHoldsIt)
{
    const HVNJobPtr job = storedJob(*document, "Garden");
    auto card =
        storedEntry(*document, job->ID(), Date(2024, 3, 7, 9, 0), Date(2024, 3, 7, 17, 0), 15);
    const Outcome outcome = exchange(card, [&](TimeCardWindow& e) {
        e.EditPayRate()->setValue(Variant(99.0));
        e.EditDate()->setValue(Variant(Date(2024, 3, 9)));
        ASSERT_TRUE(QFile::remove(path()));
        click(e.RecordBtn());
        EXPECT_TRUE(e.isVisible());
        click(e.CancelBtn());
    });
    EXPECT_EQ(outcome.byte0, 1);
    // The failure message is checked only after the editor closes, and it is the only message
    // shown.
    EXPECT_EQ(messages.texts, QStringList{writeFailure()});
    EXPECT_EQ(card->Rate, 15);
    EXPECT_EQ(card->StartTime, Date(2024, 3, 7, 9, 0));
    EXPECT_FALSE(card->isChanged());
}
