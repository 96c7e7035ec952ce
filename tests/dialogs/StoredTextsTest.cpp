#include "DialogTest.h"
#include "controls/NSListBox.h"
#include "dialogs/JobListWindow.h"
#include "dialogs/QuickEntryWindow.h"
#include "dialogs/TimeCardWindow.h"
#include "fields/KXAutoCompleteEditField.h"
#include "fields/KXEditField.h"
#include "fields/StoredTextArea.h"
#include "store/HVNDocumentManager.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

// The fields that feed a stored text take what the data file keeps of it, so that what the
// window shows, what the record holds and what a reopened file reads back are one text.

namespace {

class StoredTextsTest : public DialogTest
{
protected:
    void addRecords() override { garden = storedJob(*doc, "Garden"); }

    // What is done to a field: the field has the focus when it is called.
    using Input = std::function<void(QWidget* field)>;

    // Pastes `text` over the whole field with the keys a user presses.
    static void pasteOver(QWidget* field, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    static Input pasting(const QString& text)
    {
        return [text](QWidget* field) { pasteOver(field, text); };
    }

    static QString fieldText(QWidget* field)
    {
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            return line->text();
        }
        return static_cast<StoredTextArea*>(field)->toPlainText();
    }

    // Works the job list's label or notes field of "Garden" with `input` and saves. Answers
    // what the field took and what the job held then.
    std::pair<QString, QString> throughJobList(bool label, const Input& input)
    {
        JobListWindow window(&mainWindow);
        window.setup(doc->GetJobList(), garden->ID());
        window.show();
        EXPECT_TRUE(activate(&window));
        QWidget* field = label ? static_cast<QWidget*>(window.EditJobLabel)
                               : static_cast<QWidget*>(window.EditJobNote);
        field->setFocus(Qt::TabFocusReason);
        input(field);
        const QString taken = fieldText(field);
        const HVNJobPtr job = doc->GetJobList()->jobByIDMatch(garden->ID());
        const QString held = label ? job->Label : job->Description;
        click(window.PushButton1);
        return {taken, held};
    }

    // Works quick entry's job or note field with `input` and saves 30 minutes. Answers what
    // the field took, what the new job or note held, and the entry.
    std::pair<QString, QString> throughQuickEntry(bool label, const Input& input,
                                                  HVNTimeCardPtr& entry)
    {
        QString taken;
        modal.then([&](QDialog& w) {
            auto& quick = static_cast<QuickEntryWindow&>(w);
            QWidget* field = label ? static_cast<QWidget*>(quick.jobField->lineEdit())
                                   : static_cast<QWidget*>(quick.noteField);
            field->setFocus(Qt::TabFocusReason);
            input(field);
            taken = fieldText(field);
            if (!label) {
                typeOver(quick.jobField, "Garden");
            }
            typeOver(quick.timeField, "30");
            click(quick.actionButton);
        });
        QuickEntryWindow window;
        window.setDocument(doc);
        entry = window.DoQuickEntry(&mainWindow, nullptr);
        return {taken, entry ? heldBy(*entry, label) : QString()};
    }

    // Works the editor's job or note field of a new entry with `input` and records it (for
    // "Garden" when the note is worked). Answers what the field took, what the entry's job or
    // note held, and the entry.
    std::pair<QString, QString> throughEditor(bool label, const Input& input, HVNTimeCardPtr& entry)
    {
        entry = doc->NewTimeCard();
        QString taken;
        modal.then([&](QDialog& w) {
            auto& editor = static_cast<TimeCardWindow&>(w);
            if (!label) {
                typeOver(editor.EditJob(), "Garden");
            }
            QWidget* field = label ? static_cast<QWidget*>(editor.EditJob())
                                   : static_cast<QWidget*>(editor.EditNote());
            field->setFocus(Qt::TabFocusReason);
            input(field);
            taken = fieldText(field);
            click(editor.RecordBtn());
        });
        TimeCardWindow editor;
        editor.Owner = &mainWindow;
        editor.CancelClicked = HVNDocumentManager::HVNNewMemoryBlock(6);
        editor.editTimeCard(entry);
        ShowModal::Within(editor, &mainWindow);
        EXPECT_EQ(editor.CancelClicked, nullptr) << "the editor is still open";
        return {taken, heldBy(*entry, label)};
    }

    // The label of an entry's job, or the text of its note, as `doc` holds it.
    QString heldBy(const HVNTimeCard& entry, bool label) const
    {
        if (label) {
            const HVNJobPtr job = doc->GetJobList()->jobByIDMatch(entry.Job);
            return job ? job->Label.text() : QStringLiteral("<no job>");
        }
        const HVNNoteBlockPtr note = doc->GetNoteList()->noteByIDMatch(entry.Note);
        return note ? note->Text.text() : QStringLiteral("<no note>");
    }

    HVNJobPtr garden;
};

QString times(const QString& text, int count)
{
    return text.repeated(count);
}

} // namespace

// ASCII, accented (two bytes) and CJK (three bytes) texts at, just under and just over what
// their fields keep: 31 bytes of a label, 254 bytes (and 250 characters) of a job's notes, 255
// bytes of an entry's note. A four-byte character is never cut in half.
TEST_F(StoredTextsTest, WhatAFieldTakesIsWhatTheRecordHoldsAndTheFileKeeps)
{
    enum Kind { Label, Description, Note };
    const QString a = "a", e = QString(QChar(0xE9)), cjk = QString(QChar(0x65E5));
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const struct
    {
        const char* what;
        Kind kind;
        QString pasted;
        QString kept;
    } cases[] = {
        {"label, ASCII under", Label, times(a, 30), times(a, 30)},
        {"label, ASCII at", Label, times(a, 31), times(a, 31)},
        {"label, ASCII over", Label, times(a, 32), times(a, 31)},
        {"label, accented under", Label, times(e, 15), times(e, 15)},
        {"label, accented at", Label, times(e, 15) + a, times(e, 15) + a},
        {"label, accented over", Label, times(e, 16), times(e, 15)},
        {"label, CJK under", Label, times(cjk, 10), times(cjk, 10)},
        {"label, CJK at", Label, times(cjk, 10) + a, times(cjk, 10) + a},
        {"label, CJK over", Label, times(cjk, 11), times(cjk, 10)},
        {"label, four bytes over", Label, times(a, 28) + smile, times(a, 28)},
        {"notes, ASCII under", Description, times(a, 249), times(a, 249)},
        {"notes, ASCII at", Description, times(a, 250), times(a, 250)},
        {"notes, ASCII over", Description, times(a, 251), times(a, 250)},
        {"notes, accented under", Description, times(e, 126), times(e, 126)},
        {"notes, accented at", Description, times(e, 127), times(e, 127)},
        {"notes, accented over", Description, times(e, 128), times(e, 127)},
        {"notes, CJK under", Description, times(cjk, 84), times(cjk, 84)},
        {"notes, CJK at", Description, times(cjk, 84) + "ab", times(cjk, 84) + "ab"},
        {"notes, CJK over", Description, times(cjk, 85), times(cjk, 84)},
        {"note, ASCII under", Note, times(a, 254), times(a, 254)},
        {"note, ASCII at", Note, times(a, 255), times(a, 255)},
        {"note, ASCII over", Note, times(a, 256), times(a, 255)},
        {"note, accented under", Note, times(e, 127), times(e, 127)},
        {"note, accented at", Note, times(e, 127) + a, times(e, 127) + a},
        {"note, accented over", Note, times(e, 128), times(e, 127)},
        {"note, CJK under", Note, times(cjk, 84) + a, times(cjk, 84) + a},
        {"note, CJK at", Note, times(cjk, 85), times(cjk, 85)},
        {"note, CJK over", Note, times(cjk, 86), times(cjk, 85)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::pair<QString, QString> shown;
        QString reread;
        if (c.kind == Note) {
            HVNTimeCardPtr entry;
            shown = throughQuickEntry(false, pasting(c.pasted), entry);
            ASSERT_NE(entry, nullptr);
            doc = reopen(doc);
            reread = doc->GetNoteList()->noteByIDMatch(entry->Note)->Text;
        } else {
            shown = throughJobList(c.kind == Label, pasting(c.pasted));
            doc = reopen(doc);
            const HVNJobPtr job = doc->GetJobList()->jobByIDMatch(garden->ID());
            reread = c.kind == Label ? job->Label : job->Description;
        }
        EXPECT_EQ(shown.first, c.kept);
        EXPECT_EQ(shown.second, c.kept);
        EXPECT_EQ(reread, c.kept);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A character outside the Basic Multilingual Plane is two UTF-16 units, the first a surrogate,
// and four bytes of UTF-8. Typed as a key or committed by an input method after a pasted text,
// it is taken whole when the field's stored text keeps it, under or at each limit, and refused
// whole over it, in every field that feeds a stored text: the labels of the job list, the
// editor and quick entry (31 bytes), the job list's notes (250 characters, a surrogate pair
// counting as one, and 254 bytes) and the notes of the editor and quick entry (255 bytes).
TEST_F(StoredTextsTest, CharactersOutsideTheBasicPlaneKeepToTheLimits)
{
    enum Window { JobList, Editor, QuickEntry };
    const QString a = "a", e = QString(QChar(0xE9));
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString rareHan = QString::fromUcs4(U"\U00020BB7");
    const struct
    {
        const char* what;
        Window window;
        bool label; // else the notes
        QString pasted;
        QString added; // the character typed or composed after the pasted text
        bool fits;
    } cases[] = {
        {"job list label, under", JobList, true, times(a, 26), smile, true},
        {"job list label, at", JobList, true, times(a, 27), smile, true},
        {"job list label, over", JobList, true, times(a, 28), smile, false},
        {"editor label, under", Editor, true, times(e, 13), rareHan, true},
        {"editor label, at", Editor, true, times(e, 13) + a, rareHan, true},
        {"editor label, over", Editor, true, times(e, 14), rareHan, false},
        {"quick entry label, under", QuickEntry, true, times(a, 26), smile, true},
        {"quick entry label, at", QuickEntry, true, times(a, 27), smile, true},
        {"quick entry label, over", QuickEntry, true, times(a, 28), smile, false},
        {"job notes, bytes under", JobList, false, times(e, 124), smile, true},
        {"job notes, bytes at", JobList, false, times(e, 125), smile, true},
        {"job notes, bytes over", JobList, false, times(e, 126), smile, false},
        {"job notes, bytes full", JobList, false, times(e, 127), smile, false},
        {"job notes, characters under", JobList, false, times(a, 248), smile, true},
        {"job notes, characters at", JobList, false, times(a, 249), rareHan, true},
        {"job notes, characters over", JobList, false, times(a, 250), smile, false},
        {"editor note, under", Editor, false, times(a, 250), smile, true},
        {"editor note, at", Editor, false, times(a, 251), smile, true},
        {"editor note, over", Editor, false, times(a, 252), smile, false},
        {"quick entry note, under", QuickEntry, false, times(e, 125), rareHan, true},
        {"quick entry note, at", QuickEntry, false, times(e, 125) + a, rareHan, true},
        {"quick entry note, over", QuickEntry, false, times(e, 126), rareHan, false},
    };
    const struct
    {
        const char* how;
        std::function<void(QWidget*, const QString&)> add;
    } ways[] = {
        {"typed as a key",
         [](QWidget* field, const QString& character) {
             QTest::sendKeyEvent(QTest::Click, field, Qt::Key(character.toUcs4().front()),
                                 character, Qt::NoModifier);
         }},
        {"committed by an input method",
         [](QWidget* field, const QString& character) {
             QInputMethodEvent composing;
             composing.setCommitString(character);
             QApplication::sendEvent(field, &composing);
         }},
    };
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << way.how);
            const Input input = [&](QWidget* field) {
                pasteOver(field, c.pasted);
                ASSERT_EQ(fieldText(field), c.pasted);
                way.add(field, c.added);
            };
            const QString kept = c.fits ? c.pasted + c.added : c.pasted;
            std::pair<QString, QString> shown;
            QString reread;
            if (c.window == JobList) {
                shown = throughJobList(c.label, input);
                doc = reopen(doc);
                const HVNJobPtr job = doc->GetJobList()->jobByIDMatch(garden->ID());
                reread = c.label ? job->Label : job->Description;
            } else {
                HVNTimeCardPtr entry;
                shown = c.window == Editor ? throughEditor(c.label, input, entry)
                                           : throughQuickEntry(c.label, input, entry);
                ASSERT_NE(entry, nullptr);
                const int64_t id = entry->ID();
                doc = reopen(doc);
                entry = doc->GetTimeCard(id);
                ASSERT_NE(entry, nullptr);
                reread = heldBy(*entry, c.label);
            }
            EXPECT_EQ(shown.first, kept);
            EXPECT_EQ(shown.second, kept);
            EXPECT_EQ(reread, kept);
        }
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
}

// TAB, CR and LF pasted into a label field become spaces, in the job list and in quick entry
// alike; the label is stored with the spaces.
TEST_F(StoredTextsTest, LabelFieldsTakeTabsAndLineBreaksAsSpaces)
{
    const QString pasted = "Tab\tJob\nSecond\r\nline";
    const QString kept = "Tab Job Second  line";
    {
        SCOPED_TRACE("job list");
        const auto [taken, held] = throughJobList(true, pasting(pasted));
        EXPECT_EQ(taken, kept);
        EXPECT_EQ(held, kept);
        doc = reopen(doc);
        EXPECT_EQ(doc->GetJobList()->jobByIDMatch(garden->ID())->Label, kept);
    }
    {
        SCOPED_TRACE("quick entry");
        HVNTimeCardPtr entry;
        const auto [taken, held] = throughQuickEntry(true, pasting("New\tJob\nHere"), entry);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(taken, "New Job Here");
        EXPECT_EQ(held, "New Job Here");
        doc = reopen(doc);
        EXPECT_EQ(doc->GetJobList()->jobByIDMatch(entry->Job)->Label, "New Job Here");
    }
}

// A label stored with a TAB and a line break (by an older version) shows on one line in the
// job list and in quick entry, and naming it there finds that job; its stored bytes stay as
// they are unless the user changes the label.
TEST_F(StoredTextsTest, LabelsStoredWithTabsShowOnOneLine)
{
    const HVNJobPtr visit = storedJob(*doc, "Site\tVisit\nNorth");
    {
        JobListWindow window(&mainWindow);
        window.setup(doc->GetJobList(), visit->ID());
        window.show();
        ASSERT_TRUE(activate(&window));
        EXPECT_EQ(window.JobList->topLevelItem(1)->text(0), "Site Visit North");
        EXPECT_EQ(window.EditJobLabel->text(), "Site Visit North");
        click(window.PushButton1);
    }
    doc = reopen(doc);
    EXPECT_EQ(doc->GetJobList()->jobByIDMatch(visit->ID())->Label, "Site\tVisit\nNorth");

    HVNTimeCardPtr entry;
    modal.then([&](QDialog& w) {
        auto& quick = static_cast<QuickEntryWindow&>(w);
        EXPECT_EQ(quick.jobField->itemText(1), "Site Visit North");
        EXPECT_EQ(quick.jobField->currentText(), "Site Visit North");
        click(quick.actionButton);
    });
    QuickEntryWindow window;
    window.setDocument(doc);
    entry = window.DoQuickEntry(&mainWindow, doc->GetJobList()->jobByIDMatch(visit->ID()));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Job, visit->ID());
    EXPECT_EQ(reopen(doc)->GetJobList()->Item.size(), 2u);
}

// A label field at its limit refuses further keys wherever the caret is, and a paste is cut to
// what fits; the label already there is never pushed out.
TEST_F(StoredTextsTest, ALabelFieldKeepsItsTextAndCutsWhatComesIn)
{
    JobListWindow window(&mainWindow);
    window.setup(doc->GetJobList(), garden->ID());
    window.show();
    ASSERT_TRUE(activate(&window));
    KXEditField* label = window.EditJobLabel;
    label->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText("Back and front lawns, weekly mowing");
    QTest::keyClick(label, Qt::Key_Home);
    QTest::keyClick(label, Qt::Key_V, Qt::ControlModifier);
    const QString full = "Back and front lawns, weeGarden";
    EXPECT_EQ(label->text(), full);
    ASSERT_EQ(full.size(), 31);
    QTest::keyClick(label, Qt::Key_X);
    QTest::keyClick(label, Qt::Key_End);
    QTest::keyClick(label, Qt::Key_Y);
    EXPECT_EQ(label->text(), full);
    EXPECT_EQ(doc->GetJobList()->jobByIDMatch(garden->ID())->Label, full);
    click(window.PushButton1);
    EXPECT_EQ(reopen(doc)->GetJobList()->jobByIDMatch(garden->ID())->Label, full);
}
