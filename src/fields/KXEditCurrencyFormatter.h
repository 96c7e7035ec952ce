#pragma once

#include "KXEditFieldFormatter.h"

#include <QString>

// Makes a format field a money field. The user types freely; on Enter, when the field loses
// the focus and when a value is set, the text is written again as a dollar amount with two
// decimals, negative amounts in parentheses ("$12.50", "($3.50)"). An empty field stays empty.
// Its value is the amount as a double, read from the text at any moment, typed or formatted.
//
// The amount is read the same way for formatting and for the value: "$" and "," are ignored,
// a text in parentheses is negative, and the number at the start of the rest is read: an
// optional minus sign, digits and "." (a text that does not start with one reads as 0). So
// "($3.50)" stays -3.5 and "1,234.5" stays 1234.5 however the value leaves the field.
class KXEditCurrencyFormatter : public KXEditFieldFormatter
{
public:
    // The mask every amount is written with.
    static const QString Pattern;

    // The amount a text stands for.
    static double ReadAmount(const QString& text);

    // Writes the text again as an amount, unless it is formatted already or empty; selects the
    // whole new text while the field has the focus.
    void FormatSelf();

protected:
    Variant GetValue() override;
    bool KeyDown(const QString& key) override;
    void LostFocus() override;
    void Open() override;
    bool SetValue(const Variant& value) override;
    void TextChange() override;

private:
    // The text is the formatted form of its amount and has not changed since.
    bool mFormatted = false;
};
