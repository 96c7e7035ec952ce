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
    part += direction;
    if (part > high) {
        return low;
    }
    return part < low ? high : part;
}

void KXEditSegmentedFormatter::Draw()
{
    if (!Owner) {
        return;
    }
    Owner->setText(Text());
    // Writing the text may have closed the formatter (through the window's handler).
    if (!Owner) {
        return;
    }
    if (Owner->hasFocus()) {
        const Range r = SubFieldRange(mSubFieldSelection);
        Owner->SelectRange(r.start, r.length);
    } else {
        Owner->SelectRange(0, 0);
    }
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
    // A part picked by the click that brought the focus stays active.
    if (mSubFieldSelection == 0) {
        mSubFieldSelection = Keyboard::isDown(Keyboard::ShiftKey) ? LastSubField() : 1;
    }
    Draw();
}

void KXEditSegmentedFormatter::LostFocus()
{
    mSubFieldSelection = 0;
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
        if (Keyboard::isDown(Keyboard::ShiftKey)) {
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
