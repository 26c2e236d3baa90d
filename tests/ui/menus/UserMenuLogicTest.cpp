// The user selector's items and choices, pasting into the new-user name box, and the delete-users question,
// without a window.
#include "ui/menus/DeleteUsersQuestion.h"
#include "ui/menus/NameEdit.h"
#include "ui/menus/UserSelector.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

// Users keep their given order behind the two fixed items; itemId counts places from
// kFirstUserItem, while userId is the row id, so Bob is item kFirstUserItem + 1 with userId 9. An
// empty list leaves just the two fixed items.
TEST(UserSelector, ListsCreateNewThenAnUnselectableBlankThenEveryUserWithItsRowId)
{
    const std::vector<UserEntry> users = {{4, "Guest User"}, {9, "Bob"}, {2, "anna"}};
    const std::vector<SelectorItem> items = userSelectorItems(users);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].text, "\u25E6 Create New User \u25E6");
    EXPECT_EQ(items[0].itemId, kNewUserItem);
    EXPECT_EQ(items[1].text, " ");
    EXPECT_FALSE(items[1].selectable);
    for (std::size_t i = 0; i < users.size(); ++i) {
        EXPECT_EQ(items[i + 2].text, users[i].name);
        EXPECT_EQ(items[i + 2].userId, users[i].id) << "the row id, not the place in the list";
        EXPECT_EQ(items[i + 2].itemId, kFirstUserItem + int(i));
        EXPECT_TRUE(items[i + 2].selectable);
    }
    EXPECT_EQ(userSelectorItems({}).size(), 2u);
}

// chooseUserItem goes by item id and text: the create-new id opens the dialog, and the blank item
// or an empty or blank text keeps the current user even for a user's item id.
TEST(UserSelector, ChoosingAnItem)
{
    const struct {
        int itemId;
        int userId;
        std::string text;
        UserChoiceKind kind;
        const char* rule;
    } cases[] = {
        {kNewUserItem, 0, kCreateNewUserText, UserChoiceKind::NewUser, "the create-new item opens the dialog"},
        {kBlankItem, 0, " ", UserChoiceKind::KeepCurrent, "the blank item restores the current user"},
        {kFirstUserItem, 7, "", UserChoiceKind::KeepCurrent, "an empty text restores the current user"},
        {kFirstUserItem + 1, 7, " ", UserChoiceKind::KeepCurrent, "a blank text restores the current user"},
        {kFirstUserItem + 1, 7, "Bob", UserChoiceKind::SelectUser, "a user is selected with its row id"},
    };
    for (const auto& c : cases) {
        const UserChoice choice = chooseUserItem(c.itemId, c.userId, c.text);
        EXPECT_EQ(choice.kind, c.kind) << c.rule;
        if (c.kind == UserChoiceKind::SelectUser) {
            EXPECT_EQ(choice.user.id, c.userId);
            EXPECT_EQ(choice.user.name, c.text);
        }
    }
}

// Each case pastes into the text at start, replacing length characters, with a limit of 30. Only
// what fits goes in: 25 a's leave room for 5, so "01234" enters at 10 and the caret ends at 15.
// Each of "\r", "\n" and tab becomes a blank, so "\r\n" gives two. A start past the end is clamped
// to it: 9 on "Zoë" appends, caret 4.
TEST(NameEdit, APasteReplacesTheSelectionLosesControlCharactersAndNeverPassesTheLimit)
{
    const struct {
        std::u32string text;
        std::size_t start, length;
        std::u32string pasted;
        std::u32string expected;
        std::size_t caret;
        const char* rule;
    } cases[] = {
        {U"Ann", 3, 0, U" Lee", U"Ann Lee", 7, "appended at the caret"},
        {U"Ann Lee", 0, 3, U"Jo", U"Jo Lee", 2, "replaces the selection"},
        {U"", 0, 0, std::u32string(40, U'x'), std::u32string(30, U'x'), 30, "a long paste is cut at 30"},
        {std::u32string(25, U'a'), 10, 0, U"0123456789", std::u32string(10, U'a') + U"01234" + std::u32string(15, U'a'),
         15, "only what fits goes in, in the middle too"},
        {std::u32string(30, U'a'), 30, 0, U"more", std::u32string(30, U'a'), 30, "a full box takes nothing"},
        {std::u32string(30, U'a'), 0, 30, std::u32string(31, U'b'), std::u32string(30, U'b'), 30,
         "a selection of the whole box makes room for 30"},
        {U"", 0, 0, U"Dana\r\nReyes\t", U"Dana  Reyes ", 12, "line breaks and tabs become blanks"},
        {U"", 0, 0, U"A\u0007B\u007fC\u0085D", U"ABCD", 4, "other control characters are dropped"},
        {U"Zoë", 9, 4, U"李", U"Zoë李", 4, "a selection past the end is clamped; any script is kept"},
    };
    for (const auto& c : cases) {
        const EditedText edited = pasteIntoLine(c.text, c.start, c.length, c.pasted, 30);
        EXPECT_EQ(edited.text, c.expected) << c.rule;
        EXPECT_EQ(edited.caret, c.caret) << c.rule;
        EXPECT_LE(edited.text.size(), 30u) << c.rule;
    }
}

// No checked users gives only an Ok notice with dialog id 0; one or more ask with OkCancel and
// kDeleteUsersDialog, the plural text keeping %d for the count, and every case has the same title.
TEST(DeleteUsersQuestion, DependsOnHowManyUsersAreChecked)
{
    const DialogRequest none = deleteUsersQuestion(0);
    EXPECT_EQ(none.type, "Ok");
    EXPECT_EQ(none.dialogId, 0) << "only information: OK archives nobody";
    EXPECT_EQ(none.text, "You did not select any users to delete.");

    const DialogRequest one = deleteUsersQuestion(1);
    EXPECT_EQ(one.type, "OkCancel");
    EXPECT_EQ(one.dialogId, kDeleteUsersDialog);
    EXPECT_EQ(one.text, "Are you sure you wish to delete this user?");

    const DialogRequest three = deleteUsersQuestion(3);
    EXPECT_EQ(three.dialogId, kDeleteUsersDialog);
    EXPECT_EQ(three.text, "Are you sure you wish to delete these %d users?");
    for (const DialogRequest& r : {none, one, three})
        EXPECT_EQ(r.title, "Delete Users");
}

} // namespace
} // namespace zemora
