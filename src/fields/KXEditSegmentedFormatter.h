#pragma once

#include "KXEditFieldFormatter.h"

#include <QString>
#include <cstdint>
#include <limits>
#include <optional>

// Base of the formatters that edit a value part by part: the date, the time of day and the
// duration. The text is only ever written from the parts, never read back. One part (a
// subfield, numbered from 1) is active and shown selected while the field has the focus; 0
// means the whole value.
//
// Keys: "+" and "=" step up, "-" steps down (the active part, or the whole value); Tab and
// Shift-Tab move between the parts and let the focus leave from the last and the first part,
// or from the whole value; a digit goes into the active part by the formatter's rules; Enter
// passes on; every other key is swallowed. A change of the text that does not come from the
// parts (a shortcut held with Ctrl, the context menu) is written over at once, and a caret
// moved off the active part by a shortcut selects the part again. Each key counts as a keystroke;
// the count, which decides how a digit combines with the part, starts again when the focus arrives,
// on Tab, and when a click picks another part. A click picks the part under the pointer. Select All
// makes the whole value active.
class KXEditSegmentedFormatter : public KXEditFieldFormatter
{
protected:
    struct Range
    {
        int start;
        int length;
    };

    // What each formatter supplies.
    // The number of the last part.
    virtual int64_t LastSubField() const = 0;
    // The text written from the parts. The parts stand one after another, each followed by
    // one character (a separator, a space): the first part FirstPartWidth() characters wide,
    // the second two, the third ThirdPartWidth().
    virtual QString Text() const = 0;
    virtual int FirstPartWidth() const { return 2; }
    virtual int ThirdPartWidth() const { return 0; }
    // A digit typed into the active part (never 0, the whole value).
    virtual void TypeDigit(int digit) = 0;
    // One step of the active part, or of the whole value; `direction` is +1 or -1.
    virtual void StepSubField(int direction) = 0;
    virtual void StepWhole(int direction) = 0;
    // The parts a newly opened field shows.
    virtual void OpenParts() = 0;
    // A key with a meaning of its own to the formatter: its answer, or none to go on with the
    // common keys. Called after the keystroke was counted.
    virtual std::optional<bool> OwnKey(const QString& key);

    // Where a part stands in the text; for 0 the whole text.
    Range SubFieldRange(int64_t subField) const;
    // The part at a character position: a position up to the character after a part (where
    // a click just right of the part lands) counts for that part.
    int64_t SubFieldAt(int position) const;

    // A further digit typed into a two-digit part: the part's last digit, then the new one;
    // the digit alone when that would pass `limit`.
    static int64_t ShiftIn(int64_t part, int digit,
                           int64_t limit = std::numeric_limits<int64_t>::max());
    // A part stepped by `direction`: above `high` going up it becomes `low`, below `low` going
    // down it becomes `high`; a part outside the range steps by one towards it.
    static int64_t StepWrapping(int64_t part, int direction, int64_t low, int64_t high);

    // Writes the text from the parts and, while the field has the focus, selects the active
    // part (the whole text for 0); otherwise places the caret at the start.
    void Draw();

    void Open() override;
    void Close() override;
    void GotFocus() override;
    void LostFocus() override;
    bool SelectAll() override;
    void DoEnableMenuItems(const KXEditField::MenuEnabler& enable) override;
    bool KeyDown(const QString& key) override;
    bool MouseDown(int64_t x, int64_t y) override;
    void Increment() override;
    void Decrement() override;
    void TextChange() override;
    void SelChange() override;

    int64_t mSubFieldSelection = 0;
    int64_t mKeystrokesInField = 0;

private:
    bool mDrawing = false;
};
