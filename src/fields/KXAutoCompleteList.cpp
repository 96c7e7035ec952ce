/*
 * Keeps the phrase list and answers completions by a case-insensitive prefix search. The index of
 * the phrase last answered is remembered in mLastIndex, so that phrase is tried first.
 */
#include "KXAutoCompleteList.h"

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void KXAutoCompleteList::addPhrase(const QString& phrase)
{
    // This is a linear scan, so adding n phrases costs about n²/2 comparisons.
    for (const QString& p : mPhrases) {
        if (sameText(p, phrase)) {
            return;
        }
    }
    mPhrases.append(phrase);
}

QStringList& KXAutoCompleteList::KXAutoComplete_guessList()
{
    return mPhrases;
}

bool KXAutoCompleteList::startMatches(const QString& phrase, const QString& text)
{
    return phrase.startsWith(text, Qt::CaseInsensitive);
}

QString KXAutoCompleteList::KXAutoComplete_hintForText(const QString& text)
{
    // An empty text matches the start of every phrase, so it answers the remembered phrase or,
    // failing that, the first one.
    if (mLastIndex >= 0 && mLastIndex < mPhrases.size() &&
        startMatches(mPhrases[mLastIndex], text)) {
        return mPhrases[mLastIndex];
    }
    for (qsizetype i = 0; i < mPhrases.size(); ++i) {
        if (startMatches(mPhrases[i], text)) {
            mLastIndex = i;
            return mPhrases[i];
        }
    }
    return QString();
}

void KXAutoCompleteList::removePhrase(const QString& text)
{
    for (qsizetype i = 0; i < mPhrases.size(); ++i) {
        if (sameText(mPhrases[i], text)) {
            mPhrases.removeAt(i);
            return;
        }
    }
}

void KXAutoCompleteList::reset()
{
    mPhrases.clear();
}
