#pragma once
// Archiving a user from the administrator's menu: the row is flagged, the user's folder moves to the archived
// users folder, and a current user that was archived is replaced by the guest.
#include <string>

namespace zemora {

struct ArchiveResult {
    bool archived = false;
    bool wasCurrent = false; // the menus then refresh the user selector and return home
};

// Does nothing for "Guest User" or a name that is not an active user. The folder is removed only after it was
// copied completely. Every failure is logged ("ERROR archiving user: ...").
ArchiveResult archiveUserAndFolder(const std::string& name);

} // namespace zemora
