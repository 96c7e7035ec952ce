/*
 * Tests the time-card editor window: its fixed layout, its fields' edit-menu handlers, the
 * overtime multiplier menu, stepping arrows and tab order, closing keys, filling fields from an
 * entry, and the job menu with its autocompletion and the values a chosen job applies. Some tests
 * build a TimeCardWindow directly and call editTimeCard with an entry. Others pass an entry from
 * the fixture's newEntry or storedEntry to exchange, which runs a callback against the open editor
 * and returns an Outcome. In that path, each callback must close the editor, by clicking Cancel or
 * pressing Return or Escape. The fixture's document, jobs and helpers (storedJob, jobWith,
 * chooseJobRow, rowShown, rowHidden, click, clear, beeps) are shared by every test.
 */
#include "TimeCardWindowTest.h"

// The editor's window, its controls, filling them from an entry, and choosing a job.

namespace {

// Returns the widget's object name, or "(none)" for a null widget, so traces and visited lists can
// still name a focus that has gone nowhere.
QString nameOf(QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("(none)");
}

} // namespace

// Checks each named control's place, visibility, enabled state, tooltip and text against a fixed
// table, then checks the default button and the job field's flags.
TEST_F(TimeCardWindowTest, EveryControlStandsWhereTheLayoutPutsIt)
{
    TimeCardWindow editor;
    EXPECT_EQ(editor.windowTitle(), "Edit Time Card");
    EXPECT_EQ(editor.size(), QSize(450, 344));
    // Equal minimum and maximum sizes pin the window at 450 by 344.
    EXPECT_EQ(editor.minimumSize(), editor.maximumSize()) << "not resizable";

    // In this table a null text or tip means that property is not checked, while an empty string
    // means the text must be empty.
    const struct
    {
        const char* name;
        QRect place;
        const char* text;
        const char* tip;
    } controls[] = {
        {"EditJob", {102, 14, 208, 22}, "", "Select a job from the menu or enter a new job"},
        {"EditDate", {102, 90, 104, 22}, nullptr, "Enter the date you worked"},
        {"EditStart", {102, 125, 104, 22}, nullptr, "Enter the time you started working"},
        {"EditEnd", {102, 159, 104, 22}, nullptr, "Enter the time you stopped working"},
        {"EditUnpaid",
         {102, 193, 104, 22},
         "00:00 H:M",
         "Enter the amount of time of all your breaks"},
        {"EditOvertime",
         {102, 228, 104, 22},
         "00:00 H:M",
         "Enter number of overtime hours worked today"},
        {"EditNote", {102, 262, 328, 22}, "", "Enter any comments about today"},
        {"EditPayRate", {340, 89, 90, 22}, "", "Enter your hourly rate"},
        {"EditBonus", {340, 123, 90, 22}, "", "Enter any bonus money you earned (non-overtime)"},
        {"OTMultiplierMenu",
         {340, 226, 90, 20},
         nullptr,
         "Select the rate your pay is multiplied when you work overtime"},
        {"RecordBtn", {328, 304, 102, 20}, "Record", "Save the changes"},
        {"CancelBtn", {236, 304, 80, 20}, "Cancel", "Discard the changes"},
        {"StaticText5", {20, 15, 70, 20}, "Job:", nullptr},
        {"JobMenu", {314, 14, 25, 22}, "", "Choose from a list of jobs"},
        {"StaticText6", {20, 48, 410, 20}, "Edit the times & rates for this record...", nullptr},
        {"StaticText1", {20, 90, 70, 20}, "Date:", nullptr},
        {"LittleArrows1", {210, 89, 13, 23}, nullptr, nullptr},
        {"StaticText4", {235, 89, 73, 20}, "Pay Rate:", nullptr},
        {"StaticText2", {20, 125, 70, 20}, "Start Time:", nullptr},
        {"LittleArrows2", {210, 124, 13, 23}, nullptr, nullptr},
        {"StaticPayExtra", {235, 124, 73, 20}, "Bonus:", nullptr},
        {"StaticText3", {20, 159, 70, 20}, "End Time:", nullptr},
        {"LittleArrows3", {210, 158, 13, 23}, nullptr, nullptr},
        {"StaticText7", {20, 192, 70, 20}, "Unpaid:", nullptr},
        {"LittleArrows4", {210, 191, 13, 23}, nullptr, nullptr},
        {"OvertimeLabel", {20, 227, 70, 20}, "Overtime:", nullptr},
        {"OvertimeArrows", {210, 226, 13, 23}, nullptr, nullptr},
        {"OvertimeRateLabel", {235, 227, 93, 20}, "OT Rate:", nullptr},
        {"StaticText8", {20, 263, 70, 20}, "Notes:", nullptr},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* w = editor.findChild<QWidget*>(QString::fromLatin1(c.name));
        // An ASSERT inside this loop returns from the whole test, so one missing control stops the
        // rows after it from being checked.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.place);
        EXPECT_FALSE(w->isHidden());
        EXPECT_TRUE(w->isEnabled());
        if (c.tip) {
            EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.tip));
        }
        if (!c.text) {
            continue;
        }
        // A widget that is none of label, line edit or button leaves text empty, so only an empty
        // expected text can pass for it.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            // StaticText6 is the one heading: it is centred and bold, and every other labelled row
            // must be right-aligned and not bold.
            const bool heading = label == editor.StaticText6();
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask,
                      heading ? Qt::AlignHCenter : Qt::AlignRight);
            EXPECT_EQ(label->font().bold(), heading);
        } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
            text = field->text();
            EXPECT_FALSE(field->isReadOnly());
            EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text();
        }
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    EXPECT_TRUE(editor.RecordBtn()->isDefault());
    // All four autocomplete flags of the job field are off, and the note field also reports plain
    // text changes.
    EXPECT_FALSE(editor.EditJob()->DontAutoComplete);
    EXPECT_FALSE(editor.EditJob()->DontCorrectCase);
    EXPECT_FALSE(editor.EditJob()->UseGuessBox);
    EXPECT_FALSE(editor.EditJob()->UseTrueTextChange);
    EXPECT_FALSE(editor.EditNote()->UseTrueTextChange);
    // Before any entry is edited, the job menu holds no rows.
    EXPECT_EQ(editor.JobMenu()->RowCount(), 0);
}

// The note and job fields handle Select All themselves. Each formatted field also takes over
// Paste, beeping and leaving its text unchanged.
TEST_F(TimeCardWindowTest, TheFieldsAnswerTheEditMenuThemselves)
{
    TimeCardWindow editor;
    editor.EditNote()->setText("a note");
    MenuHandlers* note = MenuHandlers::Find(editor.EditNote());
    ASSERT_NE(note, nullptr);
    // Carry returns true when the field handled the named command, and here it selects the whole
    // note text.
    EXPECT_TRUE(note->Carry("EditSelectAll"));
    EXPECT_EQ(editor.EditNote()->selectedText(), "a note");
    EXPECT_FALSE(note->HasHandler("EditPaste")) << "a plain field pastes as usual";
    ASSERT_NE(MenuHandlers::Find(editor.EditJob()), nullptr);
    EXPECT_TRUE(MenuHandlers::Find(editor.EditJob())->HasHandler("EditSelectAll"));

    // Runs the same paste and Select All checks on each of the seven formatted fields.
    for (const char* name : {"EditDate", "EditStart", "EditEnd", "EditUnpaid", "EditOvertime",
                             "EditPayRate", "EditBonus"}) {
        SCOPED_TRACE(name);
        auto* field = editor.findChild<KXEditFormatField*>(QString::fromLatin1(name));
        MenuHandlers* menus = MenuHandlers::Find(field);
        ASSERT_NE(menus, nullptr);
        const QString before = field->text();
        const int beepsBefore = beeps;
        EXPECT_TRUE(menus->Carry("EditPaste"));
        // The fixture counts beeps, so exactly one beep per refused paste is expected.
        EXPECT_EQ(beeps, beepsBefore + 1);
        EXPECT_EQ(field->text(), before);
        EXPECT_TRUE(menus->HasHandler("EditSelectAll"));
        std::map<QString, bool> enabled;
        // EnableMenuItems reports each item it sets, and Select All must be on exactly when the
        // field holds text.
        menus->EnableMenuItems([&](const QString& item, bool on) { enabled[item] = on; });
        EXPECT_EQ(enabled["EditSelectAll"], !field->text().isEmpty());
    }
}

// The multiplier menu starts on x1.0, and getMultiplier reads the current row as 1.0 plus 0.5 per
// row, so row 3 gives 2.5.
TEST_F(TimeCardWindowTest, TheMultiplierMenuOffersSevenFixedRows)
{
    TimeCardWindow editor;
    QStringList rows;
    for (int i = 0; i < editor.OTMultiplierMenu()->count(); ++i) {
        rows << editor.OTMultiplierMenu()->itemText(i);
    }
    EXPECT_EQ(rows, QStringList({"x1.0", "x1.5", "x2.0", "x2.5", "x3.0", "x3.5", "x4.0"}));
    EXPECT_EQ(editor.OTMultiplierMenu()->currentText(), "x1.0");
    for (int i = 0; i < rows.size(); ++i) {
        editor.OTMultiplierMenu()->setCurrentIndex(i);
        EXPECT_EQ(editor.getMultiplier(), 1.0f + 0.5f * static_cast<float>(i));
    }
}

// Each formatted field owns a distinct formatter object, so stepping or setting one field cannot
// change another.
TEST_F(TimeCardWindowTest, EachFormattedFieldHasAFormatterOfItsOwn)
{
    TimeCardWindow editor;
    KXEditFormatField* fields[] = {editor.EditDate(),   editor.EditStart(),    editor.EditEnd(),
                                   editor.EditUnpaid(), editor.EditOvertime(), editor.EditPayRate(),
                                   editor.EditBonus()};
    for (KXEditFormatField* a : fields) {
        ASSERT_NE(a->Formatter(), nullptr);
        for (KXEditFormatField* b : fields) {
            if (a != b) {
                EXPECT_NE(a->Formatter(), b->Formatter());
            }
        }
    }
    // Stepping one of a pair never moves the other.
    editor.EditStart()->setValue(Variant(Date(2024, 3, 7, 9, 0)));
    editor.EditEnd()->setValue(Variant(Date(2024, 3, 7, 17, 0)));
    // LittleArrows2 steps the start time from 09:00 to 09:01 while the end stays at 05:00 PM.
    click(editor.LittleArrows2()->UpButton());
    EXPECT_EQ(editor.EditStart()->text(), "09:01 AM");
    EXPECT_EQ(editor.EditEnd()->text(), "05:00 PM");
    // LittleArrows4 steps only Unpaid, from zero to one minute, and Overtime stays at zero.
    click(editor.LittleArrows4()->UpButton());
    EXPECT_EQ(editor.EditUnpaid()->text(), "00:01 H:M");
    EXPECT_EQ(editor.EditOvertime()->text(), "00:00 H:M");
}

// The arrows step whole units with wraparound, and the focus stays on the job field while they do.
TEST_F(TimeCardWindowTest, TheArrowsStepTheirFieldsAndLeaveTheFocusWhereItIs)
{
    // The field and arrows are member accessors wrapped in std::function so that one table can
    // cover all five pairs.
    const struct
    {
        const char* what;
        std::function<KXEditFormatField*(TimeCardWindow&)> field;
        std::function<UpDownArrows*(TimeCardWindow&)> arrows;
        Variant shown;
        bool up;
        const char* text;
    } cases[] = {
        {"a day across the month's end", &TimeCardWindow::EditDate, &TimeCardWindow::LittleArrows1,
         Variant(Date(2024, 3, 31)), true, "04/01/2024"},
        {"a day across the year's end", &TimeCardWindow::EditDate, &TimeCardWindow::LittleArrows1,
         Variant(Date(2024, 12, 31)), true, "01/01/2025"},
        {"a day back", &TimeCardWindow::EditDate, &TimeCardWindow::LittleArrows1,
         Variant(Date(2024, 3, 1)), false, "02/29/2024"},
        {"a minute to noon", &TimeCardWindow::EditStart, &TimeCardWindow::LittleArrows2,
         Variant(Date(2024, 3, 7, 11, 59)), true, "12:00 PM"},
        {"a minute to midnight", &TimeCardWindow::EditStart, &TimeCardWindow::LittleArrows2,
         Variant(Date(2024, 3, 7, 23, 59)), true, "12:00 AM"},
        {"a minute back from noon", &TimeCardWindow::EditEnd, &TimeCardWindow::LittleArrows3,
         Variant(Date(2024, 3, 7, 12, 0)), false, "11:59 AM"},
        {"a minute back from midnight", &TimeCardWindow::EditEnd, &TimeCardWindow::LittleArrows3,
         Variant(Date(2024, 3, 7, 0, 0)), false, "11:59 PM"},
        {"unpaid zero down", &TimeCardWindow::EditUnpaid, &TimeCardWindow::LittleArrows4,
         Variant(0), false, "99:59 H:M"},
        {"unpaid up from the top", &TimeCardWindow::EditUnpaid, &TimeCardWindow::LittleArrows4,
         Variant(359940), true, "00:00 H:M"},
        {"overtime up", &TimeCardWindow::EditOvertime, &TimeCardWindow::OvertimeArrows,
         Variant(3540), true, "01:00 H:M"},
    };
    // These steps run inside the open editor, so a job is stored first and the editor has one to
    // show.
    storedJob(*document, "Garden");
    exchange(newEntry(-1), [&](TimeCardWindow& e) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Focus goes to the job field before each step, so the check below proves the click
            // did not move it.
            e.EditJob()->setFocus(Qt::MouseFocusReason);
            c.field(e)->setValue(c.shown);
            click(c.up ? c.arrows(e)->UpButton() : c.arrows(e)->DownButton());
            EXPECT_EQ(c.field(e)->text(), QString::fromUtf8(c.text));
            EXPECT_EQ(QApplication::focusWidget(), e.EditJob());
        }
        // In a focused field the arrows step the selected part alone.
        e.EditDate()->setValue(Variant(Date(2024, 12, 15)));
        e.EditDate()->setFocus(Qt::TabFocusReason);
        click(e.LittleArrows1()->UpButton());
        // With the field focused, its selected part (the month) wraps from 12 to 01 without
        // carrying into the year, so 12/15/2024 becomes 01/15/2024.
        EXPECT_EQ(e.EditDate()->text(), "01/15/2024");
        EXPECT_EQ(QApplication::focusWidget(), e.EditDate());
        // Cancel closes the editor so that exchange can return.
        click(e.CancelBtn());
    });
}

// Tab starts in the job field and visits each field in layout order, passing through the parts of
// formatted fields, before reaching the buttons.
TEST_F(TimeCardWindowTest, TabFollowsTheFieldsAndTheirParts)
{
    storedJob(*document, "Garden");
    exchange(newEntry(-1), [&](TimeCardWindow& e) {
        EXPECT_EQ(QApplication::focusWidget(), e.EditJob()) << "the job field comes first";
        QStringList visited{nameOf(QApplication::focusWidget())};
        // Thirty presses bound the walk in case the focus never reaches Cancel.
        for (int i = 0; i < 30 && QApplication::focusWidget() != e.CancelBtn(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString name = nameOf(QApplication::focusWidget());
            // Tabbing between parts keeps the same widget focused, so repeats are folded and each
            // field is listed once.
            if (visited.last() != name) {
                visited << name;
            }
        }
        EXPECT_EQ(visited, QStringList({"EditJob", "EditDate", "EditStart", "EditEnd", "EditUnpaid",
                                        "EditOvertime", "EditNote", "EditPayRate", "EditBonus",
                                        "OTMultiplierMenu", "RecordBtn", "CancelBtn"}));
        click(e.CancelBtn());
    });
}

TEST_F(TimeCardWindowTest, OnlyTheFocusedFieldShowsItsPart)
{
    // Tab from the job field through every field and part: a field the focus has left shows
    // no selection, so that the one selection on view tells where the focus is.
    storedJob(*document, "Garden");
    auto card = newEntry(-1);
    // Setting a rate and a bonus gives the pay rate and bonus fields values to show.
    card->Rate = 12.5;
    card->Bonus = 3;
    exchange(card, [&](TimeCardWindow& e) {
        const std::vector<KXEditFormatField*> fields{
            e.EditDate(),     e.EditStart(),   e.EditEnd(),  e.EditUnpaid(),
            e.EditOvertime(), e.EditPayRate(), e.EditBonus()};
        int partsSeen = 0;
        for (int i = 0; i < 30 && QApplication::focusWidget() != e.CancelBtn(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            for (KXEditFormatField* field : fields) {
                SCOPED_TRACE(nameOf(field).toStdString() + " with the focus in " +
                             nameOf(focused).toStdString());
                // Only the formatted field that holds the focus may show a selection, and every
                // other field must show none.
                EXPECT_EQ(field->hasSelectedText(), field == focused);
                partsSeen += field == focused ? 1 : 0;
            }
        }
        // At least seven focused sightings means each of the seven fields was reached at least
        // once.
        EXPECT_GE(partsSeen, 7);
        click(e.CancelBtn());
    });
}

// From any focused control, Return or Escape closes the editor. byte0 is 0 after Return and 1
// after Escape, even on CancelBtn and RecordBtn, so the key decides the outcome, not the focused
// button.
TEST_F(TimeCardWindowTest, ReturnRecordsAndEscapeCancelsFromEveryField)
{
    const HVNJobPtr job = storedJob(*document, "Garden");
    const struct
    {
        const char* field;
        Qt::Key key;
        int byte0;
    } cases[] = {
        {"EditJob", Qt::Key_Return, 0},          {"EditDate", Qt::Key_Return, 0},
        {"EditStart", Qt::Key_Return, 0},        {"EditUnpaid", Qt::Key_Return, 0},
        {"EditPayRate", Qt::Key_Return, 0},      {"EditNote", Qt::Key_Return, 0},
        {"EditDate", Qt::Key_Escape, 1},         {"EditEnd", Qt::Key_Escape, 1},
        {"EditOvertime", Qt::Key_Escape, 1},     {"EditBonus", Qt::Key_Escape, 1},
        {"EditJob", Qt::Key_Escape, 1},          {"CancelBtn", Qt::Key_Return, 0},
        {"OTMultiplierMenu", Qt::Key_Return, 0}, {"RecordBtn", Qt::Key_Escape, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        SCOPED_TRACE(c.key);
        // Each case opens a fresh entry of the stored job, so one case's closing cannot affect the
        // next.
        const Outcome outcome = exchange(newEntry(job->ID()), [&](TimeCardWindow& e) {
            auto* field = e.findChild<QWidget*>(QString::fromLatin1(c.field));
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClick(field, c.key);
        });
        EXPECT_TRUE(outcome.closed);
        EXPECT_EQ(outcome.byte0, c.byte0);
    }
}

// A stored entry's values are formatted into the fields, and the job field ends fully selected.
TEST_F(TimeCardWindowTest, AnEntryFillsTheFields)
{
    const HVNJobPtr job = storedJob(*document, "Garden");
    // The start's 30 seconds are dropped from the shown time, which reads 08:05 AM.
    auto card = storedEntry(*document, job->ID(), Date(2024, 3, 7, 8, 5, 30),
                            Date(2024, 3, 7, 16, 45), 18.5, 25);
    card->Unpaid = 1800;
    card->OTHours = 2;
    card->OTMinutes = 30;
    card->OTMultiplier = 2.5f;
    ASSERT_TRUE(card->DoCommit());
    TimeCardWindow e;
    e.editTimeCard(card);
    EXPECT_EQ(e.EditDate()->text(), "03/07/2024");
    EXPECT_EQ(e.EditStart()->text(), "08:05 AM");
    EXPECT_EQ(e.EditEnd()->text(), "04:45 PM");
    EXPECT_EQ(e.EditPayRate()->text(), "$18.50");
    EXPECT_EQ(e.EditBonus()->text(), "$25.00");
    EXPECT_EQ(e.EditUnpaid()->text(), "00:30 H:M");
    // Two hours 30 minutes of overtime is read back as 2*3600 + 30*60 = 9000 seconds.
    EXPECT_EQ(e.EditOvertime()->getValue().DoubleValue(), 9000);
    EXPECT_EQ(e.OTMultiplierMenu()->currentText(), "x2.5");
    EXPECT_EQ(e.EditJob()->text(), "Garden");
    EXPECT_EQ(e.EditJob()->selectedText(), "Garden");
}

// A stored multiplier selects its menu row. 1.49 lands on x1.5, while 0 and 5 match no row and
// fall back to the first row, x1.0.
TEST_F(TimeCardWindowTest, TheMultiplierShowsItsRowOrTheFirst)
{
    const struct
    {
        float stored;
        const char* row;
    } cases[] = {{0, "x1.0"}, {1.5f, "x1.5"}, {1.49f, "x1.5"}, {4, "x4.0"}, {5, "x1.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto card = newEntry(-1);
        card->OTMultiplier = c.stored;
        TimeCardWindow e;
        e.editTimeCard(card);
        EXPECT_EQ(e.OTMultiplierMenu()->currentText(), QString::fromUtf8(c.row));
    }
}

// Builds the job menu from the document's jobs. Disabled jobs are left out of its rows, but an
// entry of a disabled job still names it in the field.
TEST_F(TimeCardWindowTest, TheJobMenuListsTheJobsThatAreNotDisabled)
{
    const struct
    {
        const char* what;
        std::vector<std::pair<const char*, bool>> jobs; // label, disabled
        int entryJob;                                   // index into jobs, -1 for none
        bool enabled;
        QStringList rows;
        const char* field;
        // marked is the menu's selected row for the entry's job, or -1 when that job is not a row
        // or none is chosen.
        int marked;
    } cases[] = {
        {"three jobs, one disabled",
         {{"Garden", false}, {"Barn", true}, {"Roof", false}},
         0,
         true,
         {"Garden", "Roof"},
         "Garden",
         0},
        {"an entry of the disabled job",
         {{"Garden", false}, {"Barn", true}, {"Roof", false}},
         1,
         true,
         {"Garden", "Roof"},
         "Barn",
         -1},
        {"two jobs, one disabled",
         {{"Garden", false}, {"Barn", true}},
         0,
         true,
         {"Garden"},
         "Garden",
         0},
        {"a single job", {{"Garden", false}}, 0, false, {"Garden"}, "Garden", 0},
        {"no job chosen",
         {{"Garden", false}, {"Roof", false}},
         -1,
         true,
         {"Garden", "Roof"},
         "",
         -1},
        {"no job at all", {}, -1, false, {}, "Untitled Job", -1},
        {"a label stored with a TAB and a line break, on one line",
         {{"Site\tVisit\nNorth", false}, {"Roof", false}},
         0,
         true,
         {"Site Visit North", "Roof"},
         "Site Visit North",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses its own temporary folder and document, so its jobs do not mix with the
        // fixture's document.
        QTemporaryDir folder;
        auto doc = std::make_shared<HVNDocument>();
        const FolderItem file(folder.path() + "/Hourvane Data");
        ASSERT_TRUE(doc->Create(file));
        ASSERT_TRUE(doc->Open(file));
        std::vector<HVNJobPtr> jobs;
        for (const auto& [label, disabled] : c.jobs) {
            jobs.push_back(storedJob(*doc, QString::fromUtf8(label), disabled));
        }
        auto card = doc->NewTimeCard();
        // An entryJob of -1 leaves the entry with no job, as the ID -1.
        card->Job = c.entryJob < 0 ? -1 : jobs[static_cast<std::size_t>(c.entryJob)]->ID();
        TimeCardWindow e;
        e.editTimeCard(card);
        EXPECT_EQ(e.JobMenu()->isEnabled(), c.enabled);
        QStringList rows;
        for (int64_t i = 0; i < e.JobMenu()->RowCount(); ++i) {
            rows << e.JobMenu()->List(i);
        }
        EXPECT_EQ(rows, c.rows);
        QStringList drawn;
        // The rows the menu draws as actions must match its row list one for one.
        for (const QAction* row : e.JobMenu()->Menu()->actions()) {
            drawn << row->text();
        }
        EXPECT_EQ(drawn, c.rows);
        EXPECT_EQ(e.EditJob()->text(), QString::fromUtf8(c.field));
        EXPECT_EQ(e.EditJob()->selectedText(), QString::fromUtf8(c.field)) << "selected whole";
        EXPECT_EQ(e.JobMenu()->MenuValue(), c.marked);
        // No job counts overtime: the row hides for a job found, and stays as it starts,
        // shown, while the field names no job.
        EXPECT_EQ(rowShown(e), c.entryJob < 0);
        // The phrase list is the menu's, made with its rows.
        ASSERT_NE(e.JobMenu()->AutoCompleteList, nullptr);
        // The field's data source must be the same object as the menu's AutoCompleteList, not a
        // copy.
        EXPECT_EQ(e.EditJob()->getDataSource().get(),
                  static_cast<KXAutoCompleteDataSource*>(e.JobMenu()->AutoCompleteList.get()));
    }
}

// Typed letters complete to a job label in the typed letter case, with the rest selected. Leaving
// the field restores the label's stored case.
TEST_F(TimeCardWindowTest, TypingCompletesTheJobFromItsLabels)
{
    storedJob(*document, "Web design");
    storedJob(*document, "Writing");
    exchange(newEntry(-1), [&](TimeCardWindow& e) {
        KXAutoCompleteEditField* job = e.EditJob();
        ASSERT_EQ(QApplication::focusWidget(), job);
        // "we" completes to "web design", with "b design" selected after the two typed letters.
        QTest::keyClicks(job, "we");
        EXPECT_EQ(job->text(), "web design");
        EXPECT_EQ(job->selectedText(), "b design");
        // Tab accepts the completion, restores the stored case, and moves the focus on to the date
        // field.
        QTest::keyClick(job, Qt::Key_Tab);
        EXPECT_EQ(job->text(), "Web design");
        EXPECT_EQ(QApplication::focusWidget(), e.EditDate());

        clear(job);
        QTest::keyClicks(job, "wr");
        EXPECT_EQ(job->text(), "writing");
        EXPECT_EQ(job->selectedText(), "iting");
        // Backspace removes only the selected completion, leaving the two typed letters.
        QTest::keyClick(job, Qt::Key_Backspace);
        EXPECT_EQ(job->text(), "wr");
        EXPECT_FALSE(job->hasSelectedText());

        clear(job);
        // A full label typed in capitals is corrected to its stored case when the focus leaves by
        // mouse, and the menu marks row 0.
        QTest::keyClicks(job, "WEB DESIGN");
        QTest::mouseClick(e.EditNote(), Qt::LeftButton);
        EXPECT_EQ(job->text(), "Web design");
        EXPECT_EQ(e.JobMenu()->MenuValue(), 0);
        click(e.CancelBtn());
    });
}

// Choosing a job from the menu fills the field, selects its text, marks its row, and applies the
// job's rate, unpaid break and times.
TEST_F(TimeCardWindowTest, ChoosingAJobFromTheMenu)
{
    // jobWith takes a label, rate, start, end and unpaid seconds. The trailing true marks Roof as
    // the job whose choice shows the overtime row, while Garden hides it.
    const HVNJobPtr garden =
        jobWith("Garden", 15, Date(2020, 1, 1, 7, 30), Date(2020, 1, 1, 12, 0), 900);
    const HVNJobPtr roof =
        jobWith("Roof", 22, Date(2020, 1, 1, 8, 0), Date(2020, 1, 1, 16, 15), 1800, true);
    exchange(newEntry(garden->ID()), [&](TimeCardWindow& e) {
        EXPECT_TRUE(rowHidden(e));
        EXPECT_EQ(e.EditStart()->text(), "07:30 AM");
        // What the choice left selected, before the focus comes back from the menu (which
        // the offscreen platform does not give back to the field).
        QString selected;
        // The selection is captured when the menu's Changed fires, before the focus moves.
        QObject::connect(e.JobMenu(), &HVNJobBevelButtonMenu::Changed, &e,
                         [&] { selected = e.EditJob()->selectedText(); });
        // Row 1 is Roof, so Roof's $22 rate, 1800 seconds (00:30) unpaid, and 8:00 to 4:15 are
        // expected.
        chooseJobRow(e, 1);
        EXPECT_EQ(e.EditJob()->text(), "Roof");
        EXPECT_EQ(selected, "Roof");
        EXPECT_EQ(e.JobMenu()->MenuValue(), 1);
        EXPECT_TRUE(rowShown(e));
        EXPECT_EQ(e.EditPayRate()->text(), "$22.00");
        EXPECT_EQ(e.EditUnpaid()->text(), "00:30 H:M");
        EXPECT_EQ(e.EditStart()->text(), "08:00 AM");
        EXPECT_EQ(e.EditEnd()->text(), "04:15 PM");
        click(e.CancelBtn());
    });
}

// Naming a job applies its remembered values in full only to a new entry. A stored entry keeps
// everything it has, and a timer's entry takes rate and unpaid but keeps its own times.
TEST_F(TimeCardWindowTest, RememberedValuesAreOfferedToAFreshEntryOnly)
{
    const HVNJobPtr garden =
        jobWith("Garden", 15, Date(2020, 1, 1, 7, 30), Date(2020, 1, 1, 12, 0), 900);
    const HVNJobPtr roof =
        jobWith("Roof", 22, Date(2020, 1, 1, 8, 0), Date(2020, 1, 1, 16, 15), 1800, true);
    auto stored =
        storedEntry(*document, garden->ID(), Date(2024, 3, 7, 9, 0), Date(2024, 3, 7, 17, 0), 12);
    // The timer runs 9:10 to 10:40 on Garden, and switching it to Roof must keep those times.
    auto timer = document->NewTCTimer();
    ASSERT_NE(timer, nullptr);
    timer->Job = garden->ID();
    timer->StartTime = Date(2024, 3, 15, 9, 10);
    timer->EndTime = Date(2024, 3, 15, 10, 40);
    const struct
    {
        const char* what;
        HVNTimeCardPtr card;
        const char* rate;
        const char* unpaid;
        const char* start;
        const char* end;
    } cases[] = {
        {"a new entry takes everything", newEntry(garden->ID()), "$22.00", "00:30 H:M", "08:00 AM",
         "04:15 PM"},
        {"a stored entry keeps everything", stored, "$12.00", "00:00 H:M", "09:00 AM", "05:00 PM"},
        {"a timer's entry keeps its times", timer, "$22.00", "00:30 H:M", "09:10 AM", "10:40 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exchange(c.card, [&](TimeCardWindow& e) {
            // The job typed in other letter case is found.
            clear(e.EditJob());
            // "ROOF" matches the stored "Roof" despite its letter case.
            QTest::keyClicks(e.EditJob(), "ROOF");
            EXPECT_EQ(e.EditPayRate()->text(), QString::fromUtf8(c.rate));
            EXPECT_EQ(e.EditUnpaid()->text(), QString::fromUtf8(c.unpaid));
            EXPECT_EQ(e.EditStart()->text(), QString::fromUtf8(c.start));
            EXPECT_EQ(e.EditEnd()->text(), QString::fromUtf8(c.end));
            // In all three cases, the overtime row and the menu mark follow the newly named job.
            EXPECT_TRUE(rowShown(e)) << "the overtime row follows the job in every case";
            EXPECT_EQ(e.JobMenu()->MenuValue(), 1);
            click(e.CancelBtn());
        });
    }
}

// Choosing a job after the user typed a start time replaces that typed value with the job's start.
TEST_F(TimeCardWindowTest, AJobChosenLaterReplacesWhatTheUserTyped)
{
    jobWith("Garden", 15, Date(2020, 1, 1, 7, 30), Date(2020, 1, 1, 12, 0), 900);
    jobWith("Roof", 22, Date(2020, 1, 1, 8, 0), Date(2020, 1, 1, 16, 15), 1800);
    exchange(newEntry(-1), [&](TimeCardWindow& e) {
        e.EditStart()->setFocus(Qt::TabFocusReason);
        // Typing just "11" into the start field fills in the time as 11:00 AM.
        QTest::keyClicks(e.EditStart(), "11");
        EXPECT_EQ(e.EditStart()->text(), "11:00 AM");
        chooseJobRow(e, 1);
        EXPECT_EQ(e.EditStart()->text(), "08:00 AM");
        click(e.CancelBtn());
    });
}

// Emptying the job field or typing a label no job has leaves the rate, the overtime row and the
// menu mark as the last applied job set them.
TEST_F(TimeCardWindowTest, TextThatNamesNoJobChangesNothingElse)
{
    const HVNJobPtr roof =
        jobWith("Roof", 22, Date(2020, 1, 1, 8, 0), Date(2020, 1, 1, 16, 15), 1800, true);
    exchange(newEntry(roof->ID()), [&](TimeCardWindow& e) {
        e.EditPayRate()->setValue(Variant(30.0));
        clear(e.EditJob());
        EXPECT_EQ(e.EditPayRate()->text(), "$30.00") << "emptying the field";
        QTest::keyClicks(e.EditJob(), "Shed");
        EXPECT_EQ(e.EditPayRate()->text(), "$30.00") << "a label no job has";
        EXPECT_TRUE(rowShown(e)) << "the row keeps the state of the last job applied";
        // The mark stays on row 0, Roof's row.
        EXPECT_EQ(e.JobMenu()->MenuValue(), 0);
        click(e.CancelBtn());
    });
}

// Labels that differ only in letter case count as one label, so choosing the second row applies
// the first job's $15 rate and its hidden overtime row.
TEST_F(TimeCardWindowTest, TwoJobsWithOneLabelApplyTheFirst)
{
    jobWith("Garden", 15, Date(2020, 1, 1, 7, 30), Date(2020, 1, 1, 12, 0), 900);
    jobWith("garden", 99, Date(2020, 1, 1, 6, 0), Date(2020, 1, 1, 9, 0), 0, true);
    exchange(newEntry(-1), [&](TimeCardWindow& e) {
        EXPECT_EQ(e.JobMenu()->RowCount(), 2);
        chooseJobRow(e, 1);
        EXPECT_EQ(e.EditPayRate()->text(), "$15.00");
        EXPECT_TRUE(rowHidden(e));
        click(e.CancelBtn());
    });
}

TEST_F(TimeCardWindowTest, TheNoteIsShown)
{
    const HVNJobPtr job = storedJob(*document, "Garden");
    auto note = document->NewNote();
    note->Text = "Pruned the\nold apple tree";
    ASSERT_TRUE(note->DoCommit());
    auto card = storedEntry(*document, job->ID(), Date(2024, 3, 7, 9, 0), Date(2024, 3, 7, 17, 0));
    card->Note = note->ID();
    ASSERT_TRUE(card->DoCommit());
    TimeCardWindow e;
    e.editTimeCard(card);
    // The note's line break survives into the note field.
    EXPECT_EQ(e.EditNote()->text(), "Pruned the\nold apple tree");

    // An entry whose note ID names no stored note shows an empty note field.
    card->Note = 4321; // no such note
    TimeCardWindow other;
    other.editTimeCard(card);
    EXPECT_EQ(other.EditNote()->text(), "");
}

// Under each palette, every label and line edit must render its text with a contrast ratio of at
// least 4.5.
TEST_F(TimeCardWindowTest, EveryTextReadsUnderALightAndADarkPalette)
{
    const HVNJobPtr job =
        jobWith("Roof", 22, Date(2024, 1, 1, 7, 0), Date(2024, 1, 1, 18, 0), 0, true);
    auto card = storedEntry(*document, job->ID(), Date(2024, 3, 7, 7, 15), Date(2024, 3, 7, 18, 45),
                            22, 40);
    for (const auto& [name, palette] : palettetest::LightAndDarkPalettes()) {
        SCOPED_TRACE(name);
        // The palette applies only for this loop iteration and is restored when the scoped object
        // is destroyed.
        palettetest::ScopedApplicationPalette applied(palette);
        TimeCardWindow e;
        e.editTimeCard(card);
        e.EditNote()->setText("Ridge tiles");
        e.show();
        // Waiting for the window to be exposed makes grab capture the rendered widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
        QList<QWidget*> texts;
        // Labels and line edits are gathered into one list so that both kinds are checked the same
        // way.
        for (QLabel* label : e.findChildren<QLabel*>()) {
            texts << label;
        }
        for (QLineEdit* field : e.findChildren<QLineEdit*>()) {
            texts << field;
        }
        for (QWidget* w : texts) {
            SCOPED_TRACE(nameOf(w).toStdString());
            EXPECT_GE(palettetest::ReadText(w->grab().toImage()).contrast, 4.5);
        }
    }
}
