#pragma once
// The active user list and the current user, shared by the menus, the database layer and the preferences.
// Used from the render thread only.
#include <string>
#include <vector>

namespace zemora {

struct UserEntry {
    int id = 0;
    std::string name;
};

extern const char* const kGuestUserName; // "Guest User"

// Rebuilt by UserDatabase::loadUsers: active users in name order, "Guest User" first.
extern std::vector<UserEntry> gUsers;

// The user sessions are stored for and whose folder an empty name means.
void setCurrentUser(const UserEntry& user);
const UserEntry& currentUser();

} // namespace zemora
