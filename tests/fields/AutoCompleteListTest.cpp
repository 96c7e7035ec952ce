/*
 * Checks the phrase list on its own, with no field. Adding and removing phrases ignores case, and
 * the guess list is the list's own phrases in the order they were added. The hint search remembers
 * the phrase it found last, so each result depends on the calls made before it. listOf adds
 * phrases in the given order, so the first spelling of a duplicate is the one kept.
 */
#include "fields/KXAutoCompleteList.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

KXAutoCompleteList listOf(const QStringList& phrases)
{
    KXAutoCompleteList list;
    for (const QString& p : phrases) {
        list.addPhrase(p);
    }
    return list;
}

} // namespace

TEST(AutoCompleteListTest, AddsPhrasesOnceIgnoringCase)
{
    // "ALDER FARM" and "birch mill" are dropped as duplicates of earlier spellings.
    KXAutoCompleteList list = listOf({"Alder Farm", "Birch Mill", "ALDER FARM", "birch mill", ""});
    EXPECT_EQ(list.KXAutoComplete_guessList(), QStringList({"Alder Farm", "Birch Mill", ""}))
        << "the first spelling stays; an empty phrase is a phrase";
    // A second empty phrase is a duplicate, so the size stays 3.
    list.addPhrase(QString());
    EXPECT_EQ(list.KXAutoComplete_guessList().size(), 3);
}

TEST(AutoCompleteListTest, RemovesAndResets)
{
    KXAutoCompleteList list = listOf({"Alder Farm", "Birch Mill"});
    list.removePhrase(QStringLiteral("alder farm"));
    EXPECT_EQ(list.KXAutoComplete_guessList(), QStringList({"Birch Mill"}));
    // Removing a phrase that is not in the list changes nothing.
    list.removePhrase(QStringLiteral("Cedar Row"));
    EXPECT_EQ(list.KXAutoComplete_guessList(), QStringList({"Birch Mill"}));
    list.reset();
    EXPECT_TRUE(list.KXAutoComplete_guessList().isEmpty());
    // After reset no phrase is left to hint, even one that matched before.
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("B")), "");
}

TEST(AutoCompleteListTest, HintIsAPhraseStartingWithTheText)
{
    KXAutoCompleteList list = listOf({"Alder Farm", "Birch Mill", "Alder"});
    const struct
    {
        const char* text;
        const char* hint;
    } cases[] = {
        {"a", "Alder Farm"},
        {"BIR", "Birch Mill"},
        {"birch mill", "Birch Mill"},
        {"Birch Mill2", ""},
        {"x", ""},
        {"alder farm", "Alder Farm"},
        {"Alder Farm and more", ""},
        {"Ald", "Alder Farm"},
    };
    // The cases run in order on one list, so the remembered phrase carries from case to case; this
    // is why "Ald" gets Alder Farm, found just before, rather than Alder.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(list.KXAutoComplete_hintForText(QString::fromUtf8(t.text)), t.hint);
    }
}

TEST(AutoCompleteListTest, HintKeepsThePhraseFoundLastWhileItMatches)
{
    KXAutoCompleteList list = listOf({"Alpha", "Alpine"});
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("Alpi")), "Alpine");
    // "A" still matches Alpine, so the phrase found last is kept.
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("A")), "Alpine");
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("x")), "");
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("al")), "Alpine")
        << "a search that found nothing does not forget the phrase found last";
    // "alph" no longer matches Alpine, so the search moves on to Alpha, and "Al" then keeps Alpha.
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("alph")), "Alpha");
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("Al")), "Alpha");
}

TEST(AutoCompleteListTest, HintAfterRemovingThePhraseFoundLast)
{
    // Removing phrases leaves the remembered place on another phrase or beyond the list.
    KXAutoCompleteList list = listOf({"Alder", "Birch", "Cedar"});
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("c")), "Cedar");
    list.removePhrase(QStringLiteral("alder"));
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("b")), "Birch");
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("c")), "Cedar");
    list.removePhrase(QStringLiteral("Birch"));
    list.removePhrase(QStringLiteral("Cedar"));
    // With every phrase removed, the remembered place lies beyond the list, and the search finds
    // nothing.
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("c")), "");
    list.addPhrase(QStringLiteral("Cypress"));
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("c")), "Cypress");
}

TEST(AutoCompleteListTest, GuessListIsTheListsOwnPhrases)
{
    KXAutoCompleteList list = listOf({"Birch Mill", "Alder Farm"});
    KXAutoCompleteDataSourceGuessList& source = list;
    // Whoever shows the guesses sorts them in place; the hint search then follows that order.
    source.KXAutoComplete_guessList().sort();
    EXPECT_EQ(list.KXAutoComplete_guessList(), QStringList({"Alder Farm", "Birch Mill"}));
    list.addPhrase(QStringLiteral("Aspen"));
    // Aspen is added after the sort, at the end, so Alder Farm is the first match for "a".
    EXPECT_EQ(list.KXAutoComplete_hintForText(QStringLiteral("a")), "Alder Farm");
}
