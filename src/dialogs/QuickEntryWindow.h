#pragma once

#include "documents/HVNDocument.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

class KXAutoCompleteEditField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Quick Entry": records one time entry in one step. The user names a job (typed, or picked
// from the job labels), gives a number of minutes and an optional note, and says whether the
// minutes end now or start now. "Save" creates the job when no job has that label, then the
// note (an empty one too) and the entry, each written at once, and closes; "Cancel" (or
// Escape) closes without writing anything. Both combo boxes complete typed text from their
// rows in the field itself; no list opens while typing.
//
// Use: make a window for each use, give it the document with setDocument, then call
// DoQuickEntry, which shows it modally within the parent window and answers the new entry,
// or nil when the user cancelled.
class QuickEntryWindow : public QDialog
{
    Q_OBJECT

public:
    explicit QuickEntryWindow(QWidget* parent = nullptr);
    ~QuickEntryWindow() override;

    // The step of the "+", "=" and "-" keys in the minutes field, and its rows.
    static constexpr int64_t kMinuteStep = 15;

    QLabel* StaticText1;
    QComboBox* jobField;
    QLabel* StaticText2;
    QComboBox* timeField;
    QLabel* StaticText3;
    QLineEdit* noteField;
    QRadioButton* startingNowOption;
    QRadioButton* endingNowOption;
    QPushButton* cancelButton;
    QPushButton* actionButton; // "Save", the default button

    void setDocument(const HVNDocumentPtr& document);
    // Fills the fields (the job field with the document's job labels and the given job's
    // label, the minutes with "15"), shows the window modally within `parent` and answers the
    // new entry, already written to the data file, or nil.
    HVNTimeCardPtr DoQuickEntry(QWidget* parent, const HVNJobPtr& job);

    // The minute steps: "+" and "=" add 15 minutes, "-" takes 15 away but never goes below
    // 15; the whole text is then selected. Answers true when the key was such a step (it is
    // then not typed).
    bool timeField_KeyDown(QComboBox* field, const QString& key);
    // "Save".
    void actionButton_Action();
    // "Cancel".
    void cancelButton_Action();

    // The number a minutes text stands for: blanks around it, a sign, a fraction after "." or
    // the user's own decimal mark, and an exponent are allowed; nothing else. Empty when the
    // text is no number; an infinity when it is too large for a double.
    static std::optional<double> MinutesNumber(const QString& text);
    // The refusal of minutes so many that no date holds the other end of the entry.
    static QString TooLongText();

protected:
    // Escape presses "Cancel".
    void reject() override;

private:
    void CreateControls();

    HVNDocumentPtr mDocument;
    HVNTimeCardPtr mResult;
    // The fields of the two combo boxes.
    KXAutoCompleteEditField* mJobEdit = nullptr;
    KXAutoCompleteEditField* mMinutesEdit = nullptr;
};
