/*
 * Turns the user list into selector items and maps an accepted item back to a choice of what to
 * do.
 */
#include "ui/menus/UserSelector.h"

namespace zemora {

const char* const kCreateNewUserText = "\xE2\x97\xA6 Create New User \xE2\x97\xA6";

std::vector<SelectorItem> userSelectorItems(const std::vector<UserEntry>& users)
{
    // The two fixed entries come first; users follow in list order with item ids counting up from
    // kFirstUserItem.
    std::vector<SelectorItem> items = {{kCreateNewUserText, kNewUserItem, 0, true}, {" ", kBlankItem, 0, false}};
    int itemId = kFirstUserItem;
    for (const UserEntry& user : users)
        items.push_back({user.name, itemId++, user.id, true});
    return items;
}

UserChoice chooseUserItem(int itemId, int userId, const std::string& text)
{
    // The text test catches a blank row even when its id is not kBlankItem.
    if (text.empty() || text == " " || itemId == kBlankItem)
        return {};
    if (itemId == kNewUserItem)
        return {UserChoiceKind::NewUser, {}};
    return {UserChoiceKind::SelectUser, {userId, text}};
}

} // namespace zemora
