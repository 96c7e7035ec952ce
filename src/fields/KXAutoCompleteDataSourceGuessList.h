#pragma once

#include <QStringList>

// A source of phrases that can also hand out all its phrases, for the pop-up list of guesses
// under an auto-completing field.
class KXAutoCompleteDataSourceGuessList
{
public:
    virtual ~KXAutoCompleteDataSourceGuessList() = default;

    // All phrases: the source's own list, not a copy. Whoever shows them may sort it in place,
    // and the source then searches its phrases in that order.
    virtual QStringList& KXAutoComplete_guessList() = 0;
};
