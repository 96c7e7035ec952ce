#pragma once

#include "KXAutoCompleteDataSource.h"
#include "KXAutoCompleteDataSourceGuessList.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// An ordered list of phrases without duplicates, the phrase source of an auto-completing field
// (the time-entry editor fills one with the labels of the jobs it offers). Phrases are compared
// ignoring letter case; the phrases keep the case in which they were added.
class KXAutoCompleteList : public KXAutoCompleteDataSource, public KXAutoCompleteDataSourceGuessList
{
public:
    // Appends the phrase unless the list already holds one equal to it. An empty phrase is a
    // phrase like any other.
    virtual void addPhrase(const QString& phrase);
    QStringList& KXAutoComplete_guessList() override;
    // The phrase found by the last successful search when its start still matches the text,
    // otherwise the first phrase in list order whose start matches; the empty text when none
    // does. Trying the last phrase first makes every further keystroke within one phrase cost
    // one comparison; it also means that a shorter text keeps the phrase it completed before
    // ("A" after "Alpi" answers "Alpine" even when "Alpha" comes first).
    QString KXAutoComplete_hintForText(const QString& text) override;
    // Removes the first phrase equal to the text; nothing happens when there is none.
    virtual void removePhrase(const QString& text);
    // Removes every phrase.
    virtual void reset();

private:
    // Whether the phrase starts with the text, ignoring letter case.
    static bool startMatches(const QString& phrase, const QString& text);

    QStringList mPhrases;
    // The index of the phrase that the last successful search answered. Removing phrases can
    // leave it beyond the list or on another phrase; the search checks it before using it.
    int64_t mLastIndex = 0;
};
