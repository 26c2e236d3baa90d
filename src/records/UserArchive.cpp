/*
 * Archives a user. The guest and names not among the active users are ignored. The row is flagged
 * through a fresh database connection, then the user's folder is copied to the archived users
 * folder and removed from the users folder. When the archived user was the current one, the guest
 * becomes current.
 */
#include "records/UserArchive.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "records/CopyDir.h"
#include "records/UserDatabase.h"

#include <filesystem>

namespace zemora {

ArchiveResult archiveUserAndFolder(const std::string& name)
{
    ArchiveResult result;
    if (name == kGuestUserName)
        return result;
    const UserEntry user = UserDatabase::findUser(name);
    if (user.id == 0)
        return result;
    if (UserDatabase().archiveUser(name) == 0)
        return result;
    result.archived = true;
    // Compared with the entry looked up before flagging, since archiveUser reloads the user list
    // without this user.
    result.wasCurrent = currentUser().id == user.id && currentUser().name == user.name;

    const std::string folder = UserDatabase::folderName(user.id, user.name);
    const std::string source = getUsersFolder() + folder;
    const std::string archived = getArchivedUsersFolder();
    std::error_code ec;
    if (archived.empty()) {
        logMessage("ERROR archiving user: no archived users folder.");
    } else if (std::filesystem::exists(source, ec) && copyDir(source, archived + folder)) {
        std::filesystem::remove_all(source, ec);
        if (ec)
            logFormat("ERROR archiving user: %s.", ec.message().c_str());
    }
    if (result.wasCurrent)
        setCurrentUser(UserDatabase::findUser(kGuestUserName));
    return result;
}

} // namespace zemora
