#include "KXAutoCompleteEditField.h"

#include "KXAutoCompleteDataSource.h"
#include "KXAutoCompleteDataSourceGuessList.h"
#include "KXAutoCompleteListBox.h"

#include <QApplication>

namespace {

// The keys as KeyDown receives them.
const QChar kEnter(3);
const QChar kBackspace(8);
const QChar kTab(9);
const QChar kReturn(13);
const QChar kEscape(27);
const QChar kLeft(28);
const QChar kRight(29);
const QChar kUp(30);
const QChar kDown(31);

} // namespace

KXAutoCompleteEditField::KXAutoCompleteEditField(QWidget* parent) : KXEditField(parent)
{
}

void KXAutoCompleteEditField::setDataSource(std::shared_ptr<KXAutoCompleteDataSource> source)
{
    mDataSource = std::move(source);
}

void KXAutoCompleteEditField::matchTextCase()
{
    if (!mDataSource || DontCorrectCase) {
        return;
    }
    const QString hint = mDataSource->KXAutoComplete_hintForText(text());
    if (hint.compare(text(), Qt::CaseInsensitive) == 0) {
        setText(hint);
    }
}

void KXAutoCompleteEditField::caretToEnd()
{
    SelectRange(static_cast<int>(text().size()), 0);
}

void KXAutoCompleteEditField::dropProposal()
{
    if (hasSelectedText()) {
        del();
    }
    caretToEnd();
}

bool KXAutoCompleteEditField::guessBoxVisible() const
{
    return mGuessBox && mGuessBox->isVisible();
}

bool KXAutoCompleteEditField::Event_KeyDown(const QString& key)
{
    if (KXEditField::Event_KeyDown(key)) {
        return true;
    }
    // Keys held with Ctrl never get here: they are shortcuts.
    if (DontAutoComplete || !mDataSource || key.isEmpty()) {
        return false;
    }
    const int length = static_cast<int>(text().size());
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selected = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    // Only with the caret at the end, or a selection that runs to the end.
    if (start < length && start + selected < length) {
        return false;
    }

    const QChar code = key.at(0);
    if (code == kUp || code == kDown) {
        if (mGuessBox) {
            if (code == kUp) {
                mGuessBox->selectPrevious();
            } else {
                mGuessBox->selectNext();
            }
            return true;
        }
    }
    if (code == kUp || code == kDown || code == kLeft || code == kRight) {
        if (selected > 0 && start > 0) {
            dropProposal();
            return true;
        }
        return false;
    }
    if (code == kBackspace) {
        return false; // the platform deletes the proposal
    }
    if (code == kTab) {
        if (start < length) {
            matchTextCase();
            caretToEnd();
        }
        return false; // the focus moves on
    }
    if ((code == kReturn || code == kEnter) && guessBoxVisible()) {
        HideGuessBox();
        matchTextCase();
        SelectAll();
        return true;
    }
    if (code == kReturn || code == kEnter) {
        matchTextCase();
        SelectRange(0, static_cast<int>(text().size()));
        // Return goes on to the window's default button; Enter stops here.
        return code == kEnter;
    }
    if (code == kEscape) {
        if (guessBoxVisible()) {
            HideGuessBox();
            return true;
        }
        dropProposal();
        return false; // the window's cancel button
    }
    return completeWith(key, start);
}

bool KXAutoCompleteEditField::completeWith(const QString& key, int selectionStart)
{
    const QString typed = text().left(selectionStart) + key;
    const QString hint = mDataSource->KXAutoComplete_hintForText(typed);
    if (hint.isEmpty()) {
        if (mGuessBox) {
            mGuessBox->setCurrentRow(-1);
        }
        return false; // typed as usual
    }
    ShowGuessBox();
    if (mGuessBox) {
        mGuessBox->SelectLineStartingWith(typed);
    }
    const int n = static_cast<int>(typed.size());
    setText(typed + hint.mid(n));
    SelectRange(n, static_cast<int>(hint.size()) - n);
    return true;
}

void KXAutoCompleteEditField::Event_LostFocus()
{
    // The focus may have gone into the guess box itself (a press in it): then the box stays,
    // and the owner does not hear of it. The platform moves the focus before the press
    // arrives, so the box is asked whether it has the focus or is about to.
    auto boxHasFocus = [this] {
        return mGuessBox &&
               (mGuessBox->HasFocus || QApplication::focusWidget() == mGuessBox.data());
    };
    if (!boxHasFocus()) {
        HideGuessBox();
    }
    if (mGuessBox) {
        return;
    }
    matchTextCase();
    KXEditField::Event_LostFocus();
}

bool KXAutoCompleteEditField::Event_MouseDown(int64_t, int64_t)
{
    setFocusFlag(true);
    return false;
}

void KXAutoCompleteEditField::ShowGuessBox()
{
    if (!UseGuessBox || guessBoxVisible()) {
        return;
    }
    auto source = std::dynamic_pointer_cast<KXAutoCompleteDataSourceGuessList>(mDataSource);
    if (!source) {
        return;
    }
    if (!mGuessBox) {
        mGuessBox = FindGuessBox();
        if (!mGuessBox) {
            return;
        }
    }
    mGuessBox->Owner = this;
    mGuessBox->loadDataSource(source);
    // Directly under the field, as wide as it, in the coordinates of the box's own parent.
    const QPoint under = mapToGlobal(QPoint(0, height()));
    QWidget* parent = mGuessBox->parentWidget();
    const QPoint at = parent ? parent->mapFromGlobal(under) : under;
    mGuessBox->setGeometry(at.x(), at.y(), width(), mGuessBox->height());
    mGuessBox->raise();
    mGuessBox->setVisible(true);
}

void KXAutoCompleteEditField::HideGuessBox()
{
    if (!mGuessBox) {
        return;
    }
    // Hiding repaints by itself; no events are processed here, so nothing queued (the window
    // closing) runs under a key handler.
    mGuessBox->setVisible(false);
    mGuessBox->clear();
    mGuessBox->Owner = nullptr;
    mGuessBox = nullptr;
}

KXAutoCompleteListBox* KXAutoCompleteEditField::GuessBox() const
{
    return mGuessBox;
}

KXAutoCompleteListBox* KXAutoCompleteEditField::FindGuessBox() const
{
    const QList<KXAutoCompleteListBox*> boxes = window()->findChildren<KXAutoCompleteListBox*>();
    return boxes.isEmpty() ? nullptr : boxes.first();
}

void KXAutoCompleteEditField::SetFocusToGuessBox()
{
    if (mGuessBox) {
        mGuessBox->setFocus(Qt::MouseFocusReason);
    }
}
