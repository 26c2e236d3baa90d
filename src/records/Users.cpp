/*
 * Holds the shared user list and the current user, which starts as the guest with id 0.
 */
#include "records/Users.h"

namespace zemora {

const char* const kGuestUserName = "Guest User";

std::vector<UserEntry> gUsers;

namespace {
UserEntry gCurrentUser {0, kGuestUserName};
}

void setCurrentUser(const UserEntry& user) { gCurrentUser = user; }
const UserEntry& currentUser() { return gCurrentUser; }

} // namespace zemora
