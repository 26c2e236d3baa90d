#pragma once
// The administrator's screens over the menus: the password pop-over that guards them, the administrator menu,
// deleting users (they are archived: their rows and sessions stay), the disclaimer and a new password. The
// session-data button of the menu belongs to the session-data screen, which connects it itself.
#include "records/AdminPassword.h"
#include "ui/menus/MenuConnections.h"

#include <functional>
#include <string>
#include <vector>

namespace CEGUI {
class Window;
}

namespace zemora {

class CeguiMenuDialogs;

class CeguiAdminMenu {
public:
    // `usersArchived` runs after users were archived, with whether the current user was among them.
    CeguiAdminMenu(CeguiMenuDialogs& dialogs, AdminPassword password, std::function<void(bool)> usersArchived);
    CeguiAdminMenu(const CeguiAdminMenu&) = delete;
    CeguiAdminMenu& operator=(const CeguiAdminMenu&) = delete;

    void showAdminPassword();
    void checkAdminPassword();
    void showDeleteUsers();
    void confirmDeleteUsers();
    void showChangePassword();
    void confirmChangePassword();

private:
    // Hides one administrator pop-over and shows another, or gives the menus back when `next` is null.
    void swap(const char* hide, const char* next);
    std::vector<std::string> checkedUsers() const;
    void archiveUsers(const std::vector<std::string>& names);

    CeguiMenuDialogs& mDialogs;
    AdminPassword mPassword;
    std::function<void(bool)> mUsersArchived;
    MenuConnections mConnections;
};

} // namespace zemora
