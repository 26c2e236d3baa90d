#pragma once
// The rules every user name follows, wherever a name is entered or stored: at most 30 characters, no blank name,
// and no two active users whose names differ only in letter case.
#include "records/Users.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zemora {

// Characters (code points) a user name may have; the new-user edit box stops there.
inline constexpr std::size_t kMaxUserNameLength = 30;

// The name without blanks at either end.
std::string trimUserName(const std::string& name);

// The same name for the user list: equal when compared ignoring letter case.
bool sameUserName(const std::string& a, const std::string& b);

// Whether `name` (trimmed) may become a new user next to `users`: not blank, not longer than the limit, and no
// existing user (the guest included) has it in any letter case.
bool userNameAvailable(const std::string& name, const std::vector<UserEntry>& users);

} // namespace zemora
