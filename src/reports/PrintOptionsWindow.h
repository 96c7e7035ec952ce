#pragma once

#include "HVNPrintOptions.h"

#include <QDialog>
#include <memory>
#include <optional>

class JobPopupMenu;
class KXEditField;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

// The "Print Options" dialog: the job of a report, its title, every date or a range of days
// (typed, picked in the date picker or set by a preset), and whether to print or to write a
// file. It works on the option record its opener hands it (`PrintOptions`), which the opener
// reads once the dialog has closed: OK keeps the choices (the range only when the "Range"
// page shows, after checking it), Cancel sets `AbortPrint`.
//
// Each time the dialog becomes the active window it shows the record's job, export choice and
// title again. A job the user chose in the menu survives that: the date picker closing or a
// return from another program keeps it.
class PrintOptionsWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 325;
    // The pages of the tab panel.
    static constexpr int kAllPage = 0;
    static constexpr int kRangePage = 1;

    explicit PrintOptionsWindow(QWidget* parent = nullptr);
    ~PrintOptionsWindow() override;

    // The record the dialog works on; set it before the dialog is shown.
    std::shared_ptr<HVNPrintOptions> PrintOptions;

    // The controls, by the names the layout gives them.
    QLabel* StaticText3() const { return mStaticText3; }
    JobPopupMenu* JobListMenu() const { return mJobListMenu; }
    QLabel* StaticText6() const { return mStaticText6; }
    KXEditField* EditTitle() const { return mEditTitle; }
    QTabWidget* PrintMode() const { return mPrintMode; }
    QLabel* StaticText1() const { return mStaticText1; }
    QLabel* StaticText2() const { return mStaticText2; }
    QLabel* StaticText7() const { return mStaticText7; }
    QComboBox* RangePresetMenu() const { return mRangePresetMenu; }
    QLabel* StaticText4() const { return mStaticText4; }
    KXEditField* EditRangeFrom() const { return mEditRangeFrom; }
    QToolButton* BevelButton1() const { return mBevelButton1; }
    QLabel* StaticText5() const { return mStaticText5; }
    KXEditField* EditRangeTo() const { return mEditRangeTo; }
    QToolButton* BevelButton2() const { return mBevelButton2; }
    QCheckBox* ExportOption() const { return mExportOption; }
    QPushButton* CancelBtn() const { return mCancelBtn; }
    QPushButton* DefaultBtn() const { return mDefaultBtn; }

    // The presets of the range, in the order the menu lists them (a separator between the
    // third and the fourth), and the row the menu shows when none is chosen.
    static const QStringList& PresetNames();
    static QString ChoosePresetText();
    // The first and last day of a preset, worked out from `today`; nothing for a text that
    // names no preset. Letter case is ignored.
    static std::optional<std::pair<Date, Date>> PresetRange(const QString& name, const Date& today);

    // Escape and the window's closing are Cancel.
    void reject() override;

protected:
    // Fills the job menu, the export box and the title from the record.
    void Event_Activate();
    void EditRangeFrom_LostFocus();
    void EditRangeTo_LostFocus();
    void EditTitle_LostFocus();
    void BevelButton1_Action();
    void BevelButton2_Action();
    void RangePresetMenu_Open();
    // Before the preset menu opens: its rows become the presets. Answers false: the menu opens.
    bool RangePresetMenu_MouseDown();
    void RangePresetMenu_Change();
    void ExportOption_Action();
    void JobListMenu_Change();
    void DefaultBtn_Action();
    void CancelBtn_Action();

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void CreateControls();
    // Places the controls of the tab panel's pages at their window coordinates, once the
    // panel has laid its pages out.
    void PlacePageControls();
    // Opens the date picker under `button` for `field`, and writes the picked day into it.
    void PickDate(KXEditField* field, QToolButton* button);
    // The menu's single row "Choose preset...", selected.
    void ResetPresetMenu();
    // Stores the value of a field as its losing the focus does.
    void StoreField(QWidget* field);
    // Takes the keyboard focus from the field that has it, storing its value.
    void ClearFocus();

    QLabel* mStaticText3 = nullptr;
    JobPopupMenu* mJobListMenu = nullptr;
    QLabel* mStaticText6 = nullptr;
    KXEditField* mEditTitle = nullptr;
    QTabWidget* mPrintMode = nullptr;
    QLabel* mStaticText1 = nullptr;
    QLabel* mStaticText2 = nullptr;
    QLabel* mStaticText7 = nullptr;
    QComboBox* mRangePresetMenu = nullptr;
    QLabel* mStaticText4 = nullptr;
    KXEditField* mEditRangeFrom = nullptr;
    QToolButton* mBevelButton1 = nullptr;
    QLabel* mStaticText5 = nullptr;
    KXEditField* mEditRangeTo = nullptr;
    QToolButton* mBevelButton2 = nullptr;
    QCheckBox* mExportOption = nullptr;
    QPushButton* mCancelBtn = nullptr;
    QPushButton* mDefaultBtn = nullptr;

    // The job the user chose in the menu, once they have; activations select it instead of
    // the record's.
    std::optional<int64_t> mJobChoice;
    // Set while an activation rebuilds the job menu: its changes are not the user's choice.
    bool mActivating = false;
};
