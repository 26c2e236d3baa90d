// The user-name rules the new-user dialog and the database share.
#include "records/UserNames.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

TEST(UserNames, ANewNameIsNotBlankAtMost30CharactersAndUniqueIgnoringCase)
{
    const std::vector<UserEntry> users = {{1, "Guest User"}, {2, "Bob"}, {3, "anna Lee"}};
    // "é" is two bytes in UTF-8 and one character.
    const std::string thirtyAccented = std::string(u8"\u00e9") + std::string(29, 'e');
    const struct {
        std::string name;
        bool available;
        const char* rule;
    } cases[] = {
        {"Carol", true, "a new name"},
        {std::string(30, 'c'), true, "30 characters is the limit"},
        {std::string(31, 'c'), false, "31 characters is over it"},
        {thirtyAccented, true, "characters are counted, not bytes (31 bytes here)"},
        {thirtyAccented + "e", false, "31 characters with an accent"},
        {"  " + std::string(30, 'c') + "  ", true, "blanks at the ends do not count"},
        {"", false, "empty"},
        {"   \t ", false, "only blanks"},
        {"bob", false, "an existing name in lower case"},
        {"BOB", false, "in upper case"},
        {" Bob ", false, "with blanks around it"},
        {"guest user", false, "the guest's name in any case"},
        {"Anna lee", false, "mixed case of a two-word name"},
        {"Bobby", true, "a longer name that starts like one"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(userNameAvailable(c.name, users), c.available) << c.rule << ": \"" << c.name << '"';
}

TEST(UserNames, TrimmingKeepsInnerBlanks)
{
    EXPECT_EQ(trimUserName("  Dr. Ann  Smith \t"), "Dr. Ann  Smith");
    EXPECT_EQ(trimUserName(" \n "), "");
    EXPECT_TRUE(sameUserName("ANNA", "anna"));
    EXPECT_FALSE(sameUserName("anna", "annab"));
}

} // namespace
} // namespace zemora
