// The display-time lookup: what is looked up and what stays outside it.
#include "ui/localization/Translate.h"
#include "ui/localization/TranslationTable.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

// The UTF-8 bytes of a zero-width space.
const std::string kZwsp = "\xE2\x80\x8B";

// Keys made only of digits are stored on purpose, to prove that such texts are never looked up
// even when a translation exists.
TranslationTable germanTable()
{
    TranslationTable table;
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"Word", "Wort"},
                                     {"Name", "Bezeichnung"},
                                     {"Loading...", "Wird geladen ..."},
                                     {"End", "Ende"},
                                     {"2026", "should never be used"},
                                     {"Volume %", "Lautstaerke"},
                                     {"100", "hundert"}})
        table.set(key, value);
    return table;
}

// Each case expects translate to split off leading and trailing blanks, tabs, line feeds,
// zero-width spaces, a colon or a single point, look up the rest, and put the pieces back around
// the translation. For "Volume %", the trailing blank and per cent sign are split off first, so
// "Volume" is looked up instead of the stored key, and the text stays.
TEST(Lookup, KeepsBlanksAndPunctuationOutsideTheLookup)
{
    const TranslationTable table = germanTable();
    struct Case {
        const char* rule;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"blanks on both sides are kept", "  Word  ", "  Wort  "},
        {"a label's colon and blank follow the translation", "Name: ", "Bezeichnung: "},
        {"an ellipsis belongs to the looked-up text", "Loading...", "Wird geladen ..."},
        {"one closing point is kept outside", "End.", "Ende."},
        {"tabs, line feeds and per cent signs trail", "\t\nWord%\n", "\t\nWort%\n"},
        {"zero-width spaces on both sides are kept", kZwsp + "Word" + kZwsp, kZwsp + "Wort" + kZwsp},
        {"digits are never looked up", "2026", "2026"},
        {"digits with a unit sign neither", "100%", "100%"},
        {"the lookup is case-sensitive", "word", "word"},
        {"an unknown text stays", "Unknown text", "Unknown text"},
        {"an empty text stays empty", "", ""},
        {"punctuation alone stays", " : ", " : "},
        {"a carriage return is not trailing punctuation", "Word\r", "Word\r"},
        {"the per cent sign inside a key is part of it", "Volume %", "Volume %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.translate(c.text), c.shown) << c.rule;
}

// An empty value stores nothing. A later set of the same key replaces the earlier value.
TEST(Lookup, AnEmptyValueAddsNothing)
{
    TranslationTable table;
    table.set("Word", "");
    EXPECT_FALSE(table.contains("Word"));
    table.set("Word", "Wort");
    table.set("Word", "Begriff");
    EXPECT_EQ(table.translate("Word"), "Begriff");
}

// setTranslations swaps in the whole table, so keys of the old table stop translating. An empty
// table makes every text come back unchanged.
TEST(Lookup, TheProcessWideTableIsReplacedWhole)
{
    setTranslations(germanTable());
    EXPECT_EQ(translate("Word: "), "Wort: ");
    TranslationTable other;
    other.set("Name", "Nom");
    setTranslations(other);
    EXPECT_EQ(translate("Word"), "Word");
    EXPECT_EQ(translate("Name"), "Nom");
    setTranslations({});
    EXPECT_EQ(translate("Name"), "Name");
}

} // namespace
} // namespace zemora
