#pragma once
// The question the delete-users pop-over asks before users are archived, by the number of users checked.
#include <string>

namespace zemora {

inline constexpr int kDeleteUsersDialog = 7;

struct DialogRequest {
    std::string type;  // "Ok" or "OkCancel"
    int dialogId = 0;  // kDeleteUsersDialog when OK archives the users
    std::string title;
    std::string text;  // untranslated; "%d" is filled with the count after translation
};

DialogRequest deleteUsersQuestion(int checkedCount);

} // namespace zemora
