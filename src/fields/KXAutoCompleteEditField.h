#pragma once

#include "KXEditField.h"

#include <QPointer>
#include <memory>

class KXAutoCompleteDataSource;
class KXAutoCompleteListBox;

// A text field that completes what the user types from a phrase source. As soon as the text
// typed so far is the start of a known phrase, the field shows the whole phrase with the part
// not yet typed selected: typing on continues or changes the proposal, Tab accepts it,
// Backspace removes it, and so do the left and right arrows and Escape. When the user accepts
// with Tab, Return or Enter, or leaves the field, a text that equals a phrase apart from letter
// case takes the phrase's letter case. Completion works only with the caret at the end of the
// text, or with a selection that runs to its end.
//
// With UseGuessBox on, and a guess box (KXAutoCompleteListBox) among the controls of its
// window, the field shows that box under itself with all the phrases, the proposal's row
// selected; the up and down arrows then move through the rows, copying each into the field.
//
// Every key is offered to the owner first (KeyDownHandler; True takes the key before any
// completion). Keys held with Ctrl are shortcuts and never complete. The owner receives
// LostFocus after the case was corrected, and not when the focus went into the guess box;
// TextChange comes for the completions too.
class KXAutoCompleteEditField : public KXEditField
{
    Q_OBJECT

public:
    explicit KXAutoCompleteEditField(QWidget* parent = nullptr);

    // Switches the completion off: every key the owner does not take passes as in a plain
    // field.
    bool DontAutoComplete = false;
    // Switches off taking a matching phrase's letter case.
    bool DontCorrectCase = false;
    // Allows the guess box.
    bool UseGuessBox = false;

    // The phrase source the field completes from; none drops it.
    void setDataSource(std::shared_ptr<KXAutoCompleteDataSource> source);
    std::shared_ptr<KXAutoCompleteDataSource> getDataSource() const { return mDataSource; }

    // When the whole text equals the source's completion of it apart from letter case, the
    // text takes the completion's case. Does nothing without a source or with DontCorrectCase.
    void matchTextCase();

    // The focus flag (the field's own, set also by a press in the field).
    bool HasFocus() const { return hasFocus(); }

    // The guess box: shown under the field with all the phrases (when allowed, and the window
    // holds one); hidden, emptied and let go of; the window's first guess box; given the
    // keyboard focus.
    void ShowGuessBox();
    void HideGuessBox();
    KXAutoCompleteListBox* FindGuessBox() const;
    void SetFocusToGuessBox();
    // The guess box attached to the field, or none.
    KXAutoCompleteListBox* GuessBox() const;

protected:
    bool Event_KeyDown(const QString& key) override;
    void Event_LostFocus() override;
    bool Event_MouseDown(int64_t x, int64_t y) override;

private:
    // Takes the selected text away and puts the caret at the end.
    void dropProposal();
    void caretToEnd();
    bool guessBoxVisible() const;
    bool completeWith(const QString& key, int selectionStart);

    std::shared_ptr<KXAutoCompleteDataSource> mDataSource;
    QPointer<KXAutoCompleteListBox> mGuessBox;
};
