/*
 * Tests footerVersionText. Without a translator it builds "Version " plus the version, followed by
 * the suffix. With a translator it puts the version into the first %s of the translated "Version
 * %s", and leaves any other % conversions as plain text.
 */
#include "interaction/FooterText.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

struct TableTranslator : Translator {
    std::string translation;
    // Returns the stored translation only for the version key. Every other text comes back
    // unchanged.
    std::string translate(const std::string& text) const override
    {
        return text == "Version %s" ? translation : text;
    }
};

TEST(FooterText, TranslatedVersionLineTakesTheVersionAtItsFirstPlaceholderOnly)
{
    // A default ContentServices has no translator set, so the English line is used.
    EXPECT_EQ(footerVersionText(ContentServices{}, "2.1.2.220923", ""), "Version 2.1.2.220923");
    EXPECT_EQ(footerVersionText(ContentServices{}, "2.1.2.220923", "    Firmware 1.2.0.12551"),
              "Version 2.1.2.220923    Firmware 1.2.0.12551");
    const struct {
        const char* translation;
        const char* expected;
    } cases[] = {
        {"Versión %s", "Versión 2.1"},
        {"%s (Version)", "2.1 (Version)"},
        {"Version", "Version"},                  // no placeholder: the version is left out, nothing is read
        {"%n %s %s %d", "%n 2.1 %s %d"},         // other conversions stay text
        {"", ""},
    };
    for (const auto& c : cases) {
        TableTranslator translator;
        translator.translation = c.translation;
        ContentServices services;
        services.translator = &translator;
        // The suffix is empty, so the result is the substituted translation alone. An empty
        // translation gives "".
        EXPECT_EQ(footerVersionText(services, "2.1", ""), c.expected) << c.translation;
    }
}

} // namespace
} // namespace zemora
