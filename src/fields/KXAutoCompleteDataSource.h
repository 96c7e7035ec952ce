#pragma once

#include <QString>

// A source of phrases for an auto-completing text field: it answers the completion of what
// the user has typed so far.
class KXAutoCompleteDataSource
{
public:
    virtual ~KXAutoCompleteDataSource() = default;

    // A phrase whose start matches the text, ignoring letter case, or the empty text when no
    // phrase starts with it.
    virtual QString KXAutoComplete_hintForText(const QString& text) = 0;
};
