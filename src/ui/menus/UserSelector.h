#pragma once
// What the user selector in the title bar lists and what choosing one of its items does, without the GUI
// library: the create-new-user item, a blank item that cannot be chosen, then every active user.
#include "records/Users.h"

#include <string>
#include <vector>

namespace zemora {

struct SelectorItem {
    std::string text;
    int itemId = 0;      // 1 create a new user, 2 the blank item, 3 onwards the users
    int userId = 0;      // the user's row id, 0 for the first two
    bool selectable = true;
};

inline constexpr int kNewUserItem = 1;
inline constexpr int kBlankItem = 2;
inline constexpr int kFirstUserItem = 3;

// The text of the create-new-user item: " Create New User " between two white bullets (U+25E6).
extern const char* const kCreateNewUserText;

std::vector<SelectorItem> userSelectorItems(const std::vector<UserEntry>& users);

enum class UserChoiceKind { KeepCurrent, NewUser, SelectUser };

struct UserChoice {
    UserChoiceKind kind = UserChoiceKind::KeepCurrent;
    UserEntry user; // for SelectUser
};

// The item accepted in the selector (its id, user id and text); an empty or blank text keeps the current user.
UserChoice chooseUserItem(int itemId, int userId, const std::string& text);

} // namespace zemora
