/*
 * Tests the print-options dialog by showing it modally and running each test's steps inside it
 * through the ReportWindowDriver's `options` callback. The dialog writes into a shared
 * HVNPrintOptions record, which the tests read once `run` returns. The checks cover the layout,
 * what activation shows, the export box and the OK caption, the range check at OK, date presets,
 * the calendar picker, Return and Escape, the title-bar flags, Cancel and text contrast.
 * PresetRange is also tested on its own as a static function, with "today" passed in so no clock
 * is involved.
 */
#include "ReportWindowDriver.h"
#include "controls/JobPopupMenu.h"
#include "fields/KXEditField.h"
#include "platform/DateParser.h"
#include "support/DataFileTest.h"
#include "support/PaletteSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

// The dialog on the jobs of a data file: "Web design", "Writing" and a disabled "Archive". The
// clock stands at 15 March 2024.
class PrintOptionsTest : public DataFileTest
{
protected:
    // The third job is stored disabled, so the job menu leaves it out. The record starts on
    // "Writing", so any test that never touches the menu expects writing->ID() back.
    void SetUp() override
    {
        doc = open();
        web = storedJob(*doc, QStringLiteral("Web design"));
        writing = storedJob(*doc, QStringLiteral("Writing"));
        storedJob(*doc, QStringLiteral("Archive"), true);
        // A fresh record for each test. The dialog holds this same pointer, so whatever it stores
        // can be read here after `run`.
        options = std::make_shared<HVNPrintOptions>();
        options->JobList = doc->GetJobList();
        options->JobID = writing->ID();
        options->ReportTitle = QStringLiteral("Untitled Report");
    }

    // Shows the dialog on `options` through ShowModal and runs `step` in it; answers the
    // dialog's result.
    int run(const std::function<void(PrintOptionsWindow&)>& step)
    {
        // Installed before the dialog is shown, because the step runs inside the modal loop. Each
        // step in this file ends by closing the dialog (OK, Cancel, reject, close, Return or
        // Escape); without that, ShowModal::Within would not return.
        driver.options = step;
        PrintOptionsWindow dialog;
        dialog.PrintOptions = options;
        ShowModal::Within(dialog, nullptr);
        // Read after the modal loop has ended, so it is QDialog::Accepted or QDialog::Rejected.
        return dialog.result();
    }

    static void showRangePage(PrintOptionsWindow& w)
    {
        // Clicks the tab's centre rather than calling setCurrentIndex, so the page switch goes
        // through the tab bar as a user's click does.
        QTabBar* tabs = w.PrintMode()->tabBar();
        ui::click(tabs, tabs->tabRect(PrintOptionsWindow::kRangePage).center());
        // ASSERT here leaves only this helper on failure; the calling step goes on.
        ASSERT_EQ(w.PrintMode()->currentIndex(), PrintOptionsWindow::kRangePage);
    }

    // Replaces a field's text by typing, as the user does after a triple click.
    static void type(KXEditField* field, const QString& text)
    {
        ui::click(field);
        // Selecting everything first means the typed keys replace the old text rather than adding
        // to it.
        field->selectAll();
        if (text.isEmpty()) {
            // keyClicks of an empty string types nothing, so Backspace is what clears the selected
            // text.
            QTest::keyClick(field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(field, text);
        }
    }

    HVNDocumentPtr doc;
    HVNJobPtr web;
    HVNJobPtr writing;
    std::shared_ptr<HVNPrintOptions> options;
    // Runs the steps given to it, and its `shown` list records which windows appeared, in order.
    ReportWindowDriver driver;
};

TEST_F(PrintOptionsTest, ControlsLieWhereTheLayoutPutsThem)
{
    run([](PrintOptionsWindow& w) {
        EXPECT_EQ(w.windowTitle(), "Print Options");
        // The window keeps a fixed size of 450 by 325.
        EXPECT_EQ(w.size(), QSize(450, 325));
        EXPECT_EQ(w.PrintMode()->currentIndex(), PrintOptionsWindow::kAllPage);
        EXPECT_EQ(w.PrintMode()->tabText(0), "All");
        EXPECT_EQ(w.PrintMode()->tabText(1), "Range");
        // The Range page is shown so that its controls count as visible; hidden ones would fail
        // isVisible below.
        showRangePage(w); // every control shown, for its place on the window
        const struct
        {
            QWidget* control;
            QRect where;
            QString text;
        } controls[] = {
            {w.StaticText3(), {62, 14, 100, 20}, "Select Job:"},
            {w.JobListMenu(), {174, 14, 198, 20}, ""},
            {w.StaticText6(), {42, 48, 120, 20}, "Report Title:"},
            {w.EditTitle(), {174, 46, 198, 22}, ""},
            {w.PrintMode(), {20, 80, 410, 193}, ""},
            {w.StaticText2(),
             {38, 116, 374, 40},
             "Only the items from the selected job and range will be printed."},
            {w.StaticText7(), {70, 168, 100, 20}, "Presets:"},
            {w.RangePresetMenu(), {182, 168, 157, 20}, ""},
            {w.StaticText4(), {70, 202, 100, 20}, "From Date:"},
            {w.EditRangeFrom(), {182, 201, 124, 22}, ""},
            {w.BevelButton1(), {314, 200, 25, 22}, ""},
            {w.StaticText5(), {70, 234, 100, 20}, "To Date:"},
            {w.EditRangeTo(), {182, 233, 124, 22}, ""},
            {w.BevelButton2(), {314, 233, 25, 22}, ""},
            {w.ExportOption(), {20, 285, 142, 20}, "Export to file"},
            {w.CancelBtn(), {248, 285, 80, 20}, "Cancel"},
            {w.DefaultBtn(), {340, 285, 90, 20}, "Print..."},
        };
        for (const auto& c : controls) {
            SCOPED_TRACE(c.control->metaObject()->className() + (" " + c.text.toStdString()));
            // Mapped to window coordinates, so a control inside the tab widget includes the offset
            // of its page. For example, StaticText2 lies at 38,116 on the window, not on its page.
            const QRect onWindow(c.control->mapTo(&w, QPoint(0, 0)), c.control->size());
            EXPECT_EQ(onWindow, c.where);
            EXPECT_TRUE(c.control->isVisible());
            // Text is compared only for labels and buttons; the empty strings given for fields and
            // menus are never checked.
            if (auto* label = qobject_cast<QLabel*>(c.control)) {
                EXPECT_EQ(label->text(), c.text);
            } else if (auto* button = qobject_cast<QAbstractButton*>(c.control)) {
                EXPECT_EQ(button->text(), c.text);
            }
        }
        // StaticText1 belongs to the All page and shares StaticText2's rectangle. It is checked
        // here, outside the table, because it is hidden while the Range page is shown.
        EXPECT_EQ(w.StaticText1()->text(), "This will print all the items in the selected job.");
        EXPECT_EQ(QRect(w.StaticText1()->mapTo(&w, QPoint(0, 0)), w.StaticText1()->size()),
                  QRect(38, 116, 374, 40));
        EXPECT_TRUE(w.DefaultBtn()->isDefault());
        EXPECT_EQ(w.BevelButton1()->focusPolicy(), Qt::NoFocus);
        // Until it is opened, the preset menu holds only its placeholder row.
        EXPECT_EQ(w.RangePresetMenu()->count(), 1);
        EXPECT_EQ(w.RangePresetMenu()->currentText(), "Choose preset...");
        w.reject();
    });
}

TEST_F(PrintOptionsTest, ActivationShowsTheRecord)
{
    const struct
    {
        bool exporting;
        const char* caption;
    } cases[] = {{false, "Print..."}, {true, "Export..."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        options->Export = c.exporting;
        options->ReportTitle = QStringLiteral("March hours");
        run([&](PrintOptionsWindow& w) {
            // "All Jobs", then the enabled jobs; the record's job selected.
            EXPECT_EQ(w.JobListMenu()->count(), 3);
            EXPECT_EQ(w.JobListMenu()->currentText(), "Writing");
            EXPECT_EQ(w.ExportOption()->isChecked(), c.exporting);
            EXPECT_EQ(w.DefaultBtn()->text(), c.caption);
            EXPECT_EQ(w.EditTitle()->text(), "March hours");
            // The whole title is selected and focused, so typing replaces it at once.
            EXPECT_EQ(w.EditTitle()->selectedText(), "March hours");
            EXPECT_TRUE(w.EditTitle()->hasFocus());
            w.reject();
        });
    }
}

TEST_F(PrintOptionsTest, TheExportBoxSwitchesTheOkCaption)
{
    // Starting from true, the three clicks below give false, true, false. The record follows each
    // click, not just OK, so OK leaves Export false.
    options->Export = true;
    run([&](PrintOptionsWindow& w) {
        ui::click(w.ExportOption());
        EXPECT_EQ(w.DefaultBtn()->text(), "Print...");
        EXPECT_FALSE(options->Export);
        ui::click(w.ExportOption());
        EXPECT_EQ(w.DefaultBtn()->text(), "Export...");
        EXPECT_TRUE(options->Export);
        ui::click(w.ExportOption());
        ui::click(w.DefaultBtn());
    });
    EXPECT_FALSE(options->Export);
    EXPECT_FALSE(options->AbortPrint);
}

TEST_F(PrintOptionsTest, OkOnTheAllPageDropsATypedRange)
{
    const int result = run([&](PrintOptionsWindow& w) {
        ui::chooseRow(w.JobListMenu(), QStringLiteral("All Jobs"));
        type(w.EditTitle(), QStringLiteral("Everything"));
        showRangePage(w);
        type(w.EditRangeFrom(), QStringLiteral("3/1/24"));
        type(w.EditRangeTo(), QStringLiteral("3/31/24"));
        ui::click(w.PrintMode()->tabBar(),
                  w.PrintMode()->tabBar()->tabRect(PrintOptionsWindow::kAllPage).center());
        ui::click(w.DefaultBtn());
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // -1 is stored for "All Jobs".
    EXPECT_EQ(options->JobID, -1);
    EXPECT_EQ(options->ReportTitle, "Everything");
    // The typed range is dropped because OK was pressed on the All page.
    EXPECT_FALSE(options->RangeFrom.has_value());
    EXPECT_FALSE(options->RangeTo.has_value());
    EXPECT_FALSE(options->AbortPrint);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(PrintOptionsTest, TheRangeIsCheckedAtOk)
{
    const struct
    {
        const char* from;
        const char* to;
        const char* message; // empty: accepted
    } cases[] = {
        {"", "", "You must enter a valid from date."},
        {"3/1/24", "", "You must enter a valid to date."},
        {"the first", "3/1/24", "You must enter a valid from date."},
        {"3/1/24", "2/30/24", "You must enter a valid to date."},
        {"3/5/24", "3/4/24", "The from date must come before the to date."},
        {"3/5/24", "3/5/24", ""},
        {"2/1/24", "03/31/2024", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        messages.texts.clear();
        // Each case gets its own record, with its range cleared, so dates stored by an earlier
        // accepted case cannot carry over.
        options = std::make_shared<HVNPrintOptions>(*options);
        options->RangeFrom.reset();
        options->RangeTo.reset();
        const int result = run([&](PrintOptionsWindow& w) {
            showRangePage(w);
            type(w.EditRangeFrom(), QString::fromUtf8(c.from));
            type(w.EditRangeTo(), QString::fromUtf8(c.to));
            ui::click(w.DefaultBtn());
            // A non-empty message marks a case the dialog must refuse.
            if (*c.message) {
                // Still open, the typed text kept, so the user can correct it.
                EXPECT_TRUE(w.isVisible());
                // The from field still holds what was typed, so the user can correct it.
                EXPECT_EQ(w.EditRangeFrom()->text(), c.from);
                ui::click(w.CancelBtn());
            }
        });
        if (*c.message) {
            EXPECT_EQ(messages.texts, QStringList{c.message});
            EXPECT_EQ(result, QDialog::Rejected);
        } else {
            EXPECT_TRUE(messages.texts.isEmpty());
            EXPECT_EQ(result, QDialog::Accepted);
            // Both sides go through DateParser, so "03/31/2024" and "3/31/24" are checked against
            // the same reading.
            EXPECT_EQ(options->RangeFrom->SQLDate(), DateParser::ParseDate(c.from)->SQLDate());
            EXPECT_EQ(options->RangeTo->SQLDate(), DateParser::ParseDate(c.to)->SQLDate());
        }
    }
}

// Calls PresetRange directly with an explicit "today", so no dialog and no clock are involved.
TEST(PrintOptionsPresets, RangesOfEveryPreset)
{
    const struct
    {
        Date today;
        const char* preset;
        const char* from;
        const char* to;
    } cases[] = {
        {Date(2024, 3, 31, 18, 5, 0), "Last Month", "2024-02-01", "2024-02-29"},
        {Date(2023, 3, 31), "Last Month", "2023-02-01", "2023-02-28"},
        {Date(2024, 1, 15), "Last Month", "2023-12-01", "2023-12-31"},
        {Date(2024, 1, 31), "This Month", "2024-01-01", "2024-01-31"},
        {Date(2024, 12, 10), "This Month", "2024-12-01", "2024-12-31"},
        {Date(2024, 3, 1), "Yesterday", "2024-02-29", "2024-02-29"},
        {Date(2024, 1, 1), "Yesterday", "2023-12-31", "2023-12-31"},
        {Date(2024, 2, 29), "Last Year", "2023-01-01", "2023-12-31"},
        {Date(2024, 2, 29), "This Year", "2024-01-01", "2024-12-31"},
        {Date(2024, 2, 29, 23, 59, 59), "Today", "2024-02-29", "2024-02-29"},
        {Date(2024, 5, 5), "this month", "2024-05-01", "2024-05-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.SQLDateTime().toStdString() + " " + c.preset);
        const auto range = PrintOptionsWindow::PresetRange(c.preset, c.today);
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(range->first.SQLDateTime(), QString(c.from) + " 00:00:00");
        EXPECT_EQ(range->second.SQLDateTime(), QString(c.to) + " 00:00:00");
    }
    // The placeholder and an empty name give no range; EXPECT_FALSE tests the optional's
    // has_value.
    EXPECT_FALSE(PrintOptionsWindow::PresetRange("Choose preset...", Date(2024, 3, 1)));
    EXPECT_FALSE(PrintOptionsWindow::PresetRange("", Date(2024, 3, 1)));
}

TEST_F(PrintOptionsTest, APresetFillsTheRangeAtOnce)
{
    run([&](PrintOptionsWindow& w) {
        showRangePage(w);
        QComboBox* presets = w.RangePresetMenu();
        ui::chooseRow(presets, QStringLiteral("Last Month"));
        // The fields show m/d/yy: 2 February 1 becomes "2/1/24".
        EXPECT_EQ(w.EditRangeFrom()->text(), "2/1/24");
        EXPECT_EQ(w.EditRangeTo()->text(), "2/29/24");
        // Stored without OK, and the menu offers its presets afresh.
        EXPECT_EQ(options->RangeFrom->SQLDate(), "2024-02-01");
        EXPECT_EQ(options->RangeTo->SQLDate(), "2024-02-29");
        // After a choice, the menu goes back to its single placeholder row.
        EXPECT_EQ(presets->count(), 1);
        EXPECT_EQ(presets->currentText(), "Choose preset...");

        // The menu lists the presets when it opens; closing it without a choice changes
        // nothing.
        ui::click(presets);
        QStringList rows;
        for (int i = 0; i < presets->count(); ++i) {
            rows << presets->itemText(i);
        }
        EXPECT_EQ(rows, (QStringList{"Yesterday", "Last Month", "Last Year", "", "Today",
                                     "This Month", "This Year"}));
        QTest::keyClick(presets->view(), Qt::Key_Escape);
        // Lets the popup's close take effect before the menu's text is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(presets->currentText(), "Choose preset...");
        EXPECT_EQ(w.EditRangeFrom()->text(), "2/1/24");

        ui::chooseRow(presets, QStringLiteral("This Year"));
        // "This Year" fills both ends, and OK stores 1 January to 31 December 2024.
        EXPECT_EQ(w.EditRangeTo()->text(), "12/31/24");
        ui::click(w.DefaultBtn());
    });
    EXPECT_EQ(options->RangeFrom->SQLDate(), "2024-01-01");
    EXPECT_EQ(options->RangeTo->SQLDate(), "2024-12-31");
}

TEST_F(PrintOptionsTest, ThePickerWritesTheDayIntoItsField)
{
    QPoint under;
    // The picker step reads `under` by reference; it is filled in just before the button is
    // clicked.
    driver.picker = [&](CalSelectWindow& picker) {
        // Under its button, on the field's month.
        EXPECT_EQ(picker.pos(), under);
        // The picker opens on July 2023, the month of the field's "7/4/23".
        EXPECT_EQ(picker.SelDate()->GetMonth(), 7);
        EXPECT_EQ(picker.SelDate()->GetYear(), 2023);
        ui::clickDay(picker.SelDate(), Date(2023, 7, 12));
    };
    run([&](PrintOptionsWindow& w) {
        showRangePage(w);
        type(w.EditRangeFrom(), QStringLiteral("7/4/23"));
        type(w.EditRangeTo(), QStringLiteral("7/31/23"));
        QToolButton* button = w.BevelButton1();
        // The bottom-left corner of the button in screen coordinates, where the picker is
        // expected.
        under = button->mapToGlobal(QPoint(0, button->height()));
        ui::click(button);
        EXPECT_EQ(w.EditRangeFrom()->text(), "7/12/23");
        // The day picked replaces the field's text, and the focus goes back to that field.
        EXPECT_TRUE(w.EditRangeFrom()->hasFocus());
        ui::click(w.DefaultBtn());
    });
    // The options dialog appeared first, then the picker.
    EXPECT_EQ(driver.shown, (QStringList{"options", "picker"}));
    EXPECT_EQ(options->RangeFrom->SQLDate(), "2023-07-12");
}

TEST_F(PrintOptionsTest, EscapeInThePickerOfAnEmptyFieldGivesToday)
{
    driver.picker = [](CalSelectWindow& picker) {
        // With the field empty, the picker opens on the clock's month, March 2024.
        EXPECT_EQ(picker.SelDate()->GetMonth(), 3);
        EXPECT_EQ(picker.SelDate()->GetYear(), 2024);
        QTest::keyClick(&picker, Qt::Key_Escape);
    };
    run([&](PrintOptionsWindow& w) {
        showRangePage(w);
        ui::click(w.BevelButton2());
        // Escape from the picker of an empty field writes the clock's date, 15 March 2024.
        EXPECT_EQ(w.EditRangeTo()->text(), "3/15/24");
        w.reject();
    });
}

TEST_F(PrintOptionsTest, AChosenJobSurvivesTheDialogBecomingActiveAgain)
{
    driver.picker = [](CalSelectWindow& picker) { QTest::keyClick(&picker, Qt::Key_Escape); };
    run([&](PrintOptionsWindow& w) {
        // The first activation shows the job the record came with.
        EXPECT_EQ(w.JobListMenu()->GetSelectedID(), writing->ID());
        ui::chooseRow(w.JobListMenu(), QStringLiteral("Web design"));
        showRangePage(w);
        ui::click(w.BevelButton1()); // the picker closes, the dialog is active again
        // Becoming active again after the picker closes must not reload the record's job over the
        // user's choice.
        EXPECT_EQ(w.JobListMenu()->currentText(), "Web design");
        // So does a return from another window.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(w.JobListMenu()->currentText(), "Web design");
        // Back on the All page, OK checks no range, and the chosen job is stored.
        ui::click(w.PrintMode()->tabBar(),
                  w.PrintMode()->tabBar()->tabRect(PrintOptionsWindow::kAllPage).center());
        ui::click(w.DefaultBtn());
    });
    EXPECT_EQ(options->JobID, web->ID());
}

TEST_F(PrintOptionsTest, ReturnIsOkAndEscapeIsCancel)
{
    int result = run([&](PrintOptionsWindow& w) {
        type(w.EditTitle(), QStringLiteral("Weekly"));
        // Return in the title field presses the default button, so the dialog is accepted with the
        // typed title.
        QTest::keyClick(w.EditTitle(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(options->ReportTitle, "Weekly");
    EXPECT_FALSE(options->AbortPrint);

    result = run([&](PrintOptionsWindow& w) {
        type(w.EditTitle(), QString());
        // Tab moves the focus away, which stores the empty title before Escape.
        QTest::keyClick(w.EditTitle(), Qt::Key_Tab); // the title is stored as it loses the focus
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(options->AbortPrint);
    // The title stored on leaving the field stays in the record even though the dialog was
    // rejected.
    EXPECT_EQ(options->ReportTitle, "");
}

// The title bar offers a minimise button only: no close, maximise or full-screen button, so
// that OK and Cancel are the ways out; a close asked for by the desktop all the same is Cancel.
TEST_F(PrintOptionsTest, TheTitleBarOffersOnlyAMinimiseButton)
{
    const int result = run([&](PrintOptionsWindow& w) {
        const Qt::WindowFlags flags = w.windowFlags();
        // The type bits alone must make this a dialog window.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowFullscreenButtonHint));
        // Equal minimum and maximum sizes keep the window from being resized.
        EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the window keeps its size";
        // A close is treated as Cancel: the dialog is rejected and AbortPrint is set.
        w.close();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(options->AbortPrint);
}

TEST_F(PrintOptionsTest, CancelChangesOnlyTheAbortFlag)
{
    options->Export = true;
    // Nothing is edited before Cancel, so only AbortPrint changes.
    run([&](PrintOptionsWindow& w) { ui::click(w.CancelBtn()); });
    EXPECT_TRUE(options->AbortPrint);
    EXPECT_TRUE(options->Export);
    EXPECT_EQ(options->JobID, writing->ID());
    EXPECT_EQ(options->ReportTitle, "Untitled Report");
}

TEST_F(PrintOptionsTest, EveryTextReadsUnderALightAndADarkPalette)
{
    for (const auto& [name, palette] : palettetest::LightAndDarkPalettes()) {
        SCOPED_TRACE(name);
        // The palette is applied only for this pass through the loop.
        palettetest::ScopedApplicationPalette applied(palette);
        run([](PrintOptionsWindow& w) {
            showRangePage(w);
            // setText rather than typing, since only how the text is drawn is checked here.
            w.EditRangeFrom()->setText(QStringLiteral("3/1/24"));
            w.EditRangeTo()->setText(QStringLiteral("3/31/24"));
            QList<QWidget*> texts;
            for (QLabel* label : w.findChildren<QLabel*>()) {
                texts << label;
            }
            for (QLineEdit* field : w.findChildren<QLineEdit*>()) {
                texts << field;
            }
            // The export box and the two buttons are added by hand, since they are not labels or
            // line edits.
            texts << w.ExportOption() << w.CancelBtn() << w.DefaultBtn();
            for (QWidget* text : texts) {
                SCOPED_TRACE(text->metaObject()->className());
                // Each widget is rendered to an image, and the contrast of the text read from it
                // must reach at least 4.5.
                EXPECT_GE(palettetest::ReadText(text->grab().toImage()).contrast, 4.5);
            }
            w.reject();
        });
    }
}
