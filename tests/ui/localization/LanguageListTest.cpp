/*
 * The language list parser reads comma-separated records of display name, second name, language,
 * locale and an optional reserved field. It trims blanks and skips comment lines, blank lines and
 * lines with fewer than four fields. Fields past the fifth are ignored. findLanguage must match
 * both the language and the locale.
 */
#include "ui/localization/LanguageList.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

TEST(LanguageList, RecordsInFileOrder)
{
    const auto list = parseLanguageList("# Display name, second name, language, locale, reserved\r\n"
                                        "English, English ,en,GB,\r\n"
                                        "Deutsch,German,de,DE\r\n"
                                        "too,short,zz\n"
                                        "\n"
                                        "\xE4\xB8\xAD\xE6\x96\x87,Chinese,zh,CN,x,extra\n");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].displayName, "English");
    EXPECT_EQ(list[0].secondName, "English");
    EXPECT_EQ(list[1].language, "de");
    EXPECT_EQ(list[1].locale, "DE");
    EXPECT_EQ(list[1].reserved, "");
    EXPECT_EQ(list[2].displayName, "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(list[2].reserved, "x");
    EXPECT_EQ(findLanguage(list, "de", "DE"), &list[1]);
    EXPECT_EQ(findLanguage(list, "de", "AT"), nullptr);
}

TEST(LanguageList, BadLinesAreSkipped)
{
    // A line with an invalid UTF-8 byte and a line with a 5000-character field are both dropped,
    // while the good line after them is still read. A missing file gives an empty list.
    const auto list = parseLanguageList("Bad\xFF,x,xx,XX\n" + std::string(5000, 'a') + ",b,c,d\nEnglish,English,en,GB\n");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].language, "en");
    EXPECT_TRUE(loadLanguageList("/nonexistent/LanguageConfig.csv").empty());
}

} // namespace
} // namespace zemora
