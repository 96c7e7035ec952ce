#include "KXEditCurrencyFormatter.h"

#include "KXEditFormatField.h"
#include "platform/Format.h"

#include <cmath>

const QString KXEditCurrencyFormatter::Pattern = QStringLiteral("\\$#0.00;\\(\\$#0.00\\);\\$#0.00");

double KXEditCurrencyFormatter::ReadAmount(const QString& text)
{
    QString rest = text;
    rest.remove(u'$');
    rest.remove(u',');
    rest = rest.trimmed();
    const bool parenthesised = rest.startsWith(u'(');
    if (parenthesised) {
        rest.remove(0, 1);
    }
    // The number at the start: an optional minus sign, digits and "." only; no "+" and no
    // exponent ("1e3" is 1).
    qsizetype end = 0;
    if (end < rest.size() && rest.at(end) == u'-') {
        ++end;
    }
    bool point = false;
    for (; end < rest.size(); ++end) {
        const QChar c = rest.at(end);
        if (c == u'.' && !point) {
            point = true;
        } else if (c < u'0' || c > u'9') {
            break;
        }
    }
    const double amount = Val(rest.left(end));
    // A number too large for a double is no amount.
    if (!std::isfinite(amount)) {
        return 0;
    }
    return parenthesised ? -std::fabs(amount) : amount;
}

void KXEditCurrencyFormatter::FormatSelf()
{
    if (mFormatted || !Owner) {
        return;
    }
    if (Owner->text().isEmpty()) {
        mFormatted = false;
        return;
    }
    const QString formatted = Format(ReadAmount(Owner->text()), Pattern);
    // The write clears the formatted state through TextChange; it is set again after.
    Owner->setText(formatted);
    if (!Owner) {
        return;
    }
    if (Owner->hasFocus()) {
        Owner->SelectRange(0, static_cast<int>(formatted.size()));
    } else {
        Owner->SelectRange(0, 0);
    }
    mFormatted = true;
}

Variant KXEditCurrencyFormatter::GetValue()
{
    return Variant(Owner ? ReadAmount(Owner->text()) : 0.0);
}

bool KXEditCurrencyFormatter::KeyDown(const QString& key)
{
    // Enter formats a changed text and goes no further; on a formatted text it reaches the
    // window's default button. Every other key is typed as usual.
    if (key == QChar(3) && !mFormatted) {
        FormatSelf();
        return true;
    }
    return false;
}

void KXEditCurrencyFormatter::LostFocus()
{
    FormatSelf();
    // A field without the focus shows no selection, whether or not the amount was written.
    if (Owner) {
        Owner->SelectRange(0, 0);
    }
}

void KXEditCurrencyFormatter::Open()
{
    AlwaysAllowEnterKey = false;
}

bool KXEditCurrencyFormatter::SetValue(const Variant& value)
{
    if (!Owner) {
        return false;
    }
    Owner->setText(value.StringValue());
    FormatSelf();
    return true;
}

void KXEditCurrencyFormatter::TextChange()
{
    mFormatted = false;
}
