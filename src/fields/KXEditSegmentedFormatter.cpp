#include "KXEditSegmentedFormatter.h"

#include "KXEditFormatField.h"
#include "platform/SystemServices.h"

std::optional<bool> KXEditSegmentedFormatter::OwnKey(const QString&)
{
    return std::nullopt;
}

KXEditSegmentedFormatter::Range KXEditSegmentedFormatter::SubFieldRange(int64_t subField) const
{
    const int first = FirstPartWidth();
    switch (subField) {
    case 1:
        return {0, first};
    case 2:
        return {first + 1, 2};
    case 3:
        return {first + 4, ThirdPartWidth()};
    default:
        return {0, static_cast<int>(Text().size())};
    }
}

int64_t KXEditSegmentedFormatter::SubFieldAt(int position) const
{
    const int first = FirstPartWidth();
    if (position <= first) {
        return 1;
    }
    return position <= first + 3 || LastSubField() == 2 ? 2 : 3;
}

int64_t KXEditSegmentedFormatter::ShiftIn(int64_t part, int digit, int64_t limit)
{
    int64_t last = part % 10;
    if (last < 0) {
        last += 10;
    }
    const int64_t shifted = last * 10 + digit;
    return shifted > limit ? digit : shifted;
}

int64_t KXEditSegmentedFormatter::StepWrapping(int64_t part, int direction, int64_t low,
                                               int64_t high)
{
    // Each direction wraps only at its own end: a part typed beyond its range (month 25)
    // steps down to one less (24) rather than jumping to the start.
    part += direction;
    if (direction > 0 && part > high) {
        return low;
    }
    if (direction < 0 && part < low) {
        return high;
    }
    return part;
}

void KXEditSegmentedFormatter::Draw()
{
    if (!Owner) {
        return;
    }
    // The selection changes on the way (writing the text moves the caret); SelChange waits
    // for the end.
    const bool wasDrawing = mDrawing;
    mDrawing = true;
    Owner->setText(Text());
    // Writing the text may have closed the formatter (through the window's handler).
    if (Owner) {
        if (Owner->hasFocus()) {
            const Range r = SubFieldRange(mSubFieldSelection);
            Owner->SelectRange(r.start, r.length);
        } else {
            Owner->SelectRange(0, 0);
        }
    }
    mDrawing = wasDrawing;
}

void KXEditSegmentedFormatter::Open()
{
    OpenParts();
    Owner->setCursor(Qt::ArrowCursor);
    Draw();
}

void KXEditSegmentedFormatter::Close()
{
    // Back to the text field's own I-beam.
    if (Owner) {
        Owner->setCursor(Qt::IBeamCursor);
    }
}

void KXEditSegmentedFormatter::GotFocus()
{
    mKeystrokesInField = 0;
    // A part picked by the click that brought the focus stays active. Shift-Tab into the
    // field starts at the last part; how the focus came is told by the focus change itself,
    // and only where it does not tell (the focus set by the program) is the Shift key asked.
    if (mSubFieldSelection == 0) {
        bool backwards = false;
        switch (Owner->lastFocusReason()) {
        case Qt::BacktabFocusReason:
            backwards = true;
            break;
        case Qt::TabFocusReason:
            break;
        default:
            backwards = Keyboard::isDown(Keyboard::ShiftKey);
            break;
        }
        mSubFieldSelection = backwards ? LastSubField() : 1;
    }
    Draw();
}

void KXEditSegmentedFormatter::LostFocus()
{
    // A field without the focus shows no part: the one selection on view is the focused
    // field's. (The platform's own clearing of the selection, which comes while the field
    // still counts as focused, is undone by SelChange; drawing now settles it.)
    mSubFieldSelection = 0;
    Draw();
}

bool KXEditSegmentedFormatter::SelectAll()
{
    mSubFieldSelection = 0;
    Draw();
    return true;
}

void KXEditSegmentedFormatter::DoEnableMenuItems(const KXEditField::MenuEnabler& enable)
{
    enable(QStringLiteral("EditSelectAll"), true);
    enable(QStringLiteral("EditClear"), false);
}

bool KXEditSegmentedFormatter::KeyDown(const QString& key)
{
    ++mKeystrokesInField;
    const QChar c = key.isEmpty() ? QChar() : key.at(0);
    if (c == QChar(3)) {
        return false; // Enter: the window's default button
    }
    if (c == u'+' || c == u'=') {
        Owner->Increment();
        return true;
    }
    if (c == u'-') {
        Owner->Decrement();
        return true;
    }
    if (const auto answer = OwnKey(key)) {
        return *answer;
    }
    if (c == QChar(9)) {
        mKeystrokesInField = 0;
        // Shift-Tab as the key event reports it, not the keyboard's state at this moment,
        // which may already show Shift up (scripted input, remote desktops).
        if (Owner->isBacktabKey()) {
            if (mSubFieldSelection <= 1) {
                return false;
            }
            --mSubFieldSelection;
        } else {
            if (mSubFieldSelection == 0 || mSubFieldSelection >= LastSubField()) {
                return false;
            }
            ++mSubFieldSelection;
        }
        Draw();
        return true;
    }
    if (c >= u'0' && c <= u'9') {
        if (mSubFieldSelection != 0) {
            TypeDigit(c.unicode() - u'0');
        }
        Draw();
        return true;
    }
    return true;
}

bool KXEditSegmentedFormatter::MouseDown(int64_t x, int64_t)
{
    // The vertical middle of the field, wherever the click was: only the column counts.
    const int position = Owner->cursorPositionAt(QPoint(static_cast<int>(x), Owner->height() / 2));
    const int64_t picked = SubFieldAt(position);
    if (picked != mSubFieldSelection) {
        mKeystrokesInField = 0;
    }
    mSubFieldSelection = picked;
    if (Owner->hasFocus()) {
        Draw();
    } else {
        Owner->setFocus(Qt::MouseFocusReason);
    }
    return true;
}

void KXEditSegmentedFormatter::TextChange()
{
    // Only the parts write the text. Whatever else changed it (a shortcut such as Ctrl+X or
    // Ctrl+Delete, the context menu, a drop) is written over at once, so that the field always
    // shows the value it answers. Draw's own write finds the text as it should be.
    if (Owner && Owner->text() != Text()) {
        Draw();
    }
}

void KXEditSegmentedFormatter::SelChange()
{
    // A shortcut that moves the caret (Ctrl+Left, Ctrl+Backspace) leaves the active part
    // selected all the same.
    if (mDrawing || !Owner || !Owner->hasFocus()) {
        return;
    }
    const Range r = SubFieldRange(mSubFieldSelection);
    const bool shown = Owner->hasSelectedText() && Owner->selectionStart() == r.start &&
                       Owner->selectedText().size() == r.length;
    if (!shown) {
        Draw();
    }
}

void KXEditSegmentedFormatter::Increment()
{
    if (mSubFieldSelection == 0) {
        StepWhole(+1);
    } else {
        StepSubField(+1);
    }
    Draw();
}

void KXEditSegmentedFormatter::Decrement()
{
    if (mSubFieldSelection == 0) {
        StepWhole(-1);
    } else {
        StepSubField(-1);
    }
    Draw();
}
