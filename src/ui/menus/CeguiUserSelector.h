#pragma once
// The user selector of the title bar and the new-user dialog: lists the guest and every active user, makes the
// chosen one the application's user, and creates a user from a typed or pasted name (at most 30 characters,
// unique ignoring letter case). Every handler runs on the render thread inside GUI event processing.
#include "ui/menus/MenuConnections.h"

#include <functional>

namespace CEGUI {
class EventArgs;
}

namespace zemora {

class CeguiMenuDialogs;
class MenuHost;

class CeguiUserSelector {
public:
    // `userChanged` runs after another user became current (the grid shows that user's stars).
    CeguiUserSelector(MenuHost& host, CeguiMenuDialogs& dialogs, std::function<void()> userChanged);
    CeguiUserSelector(const CeguiUserSelector&) = delete;
    CeguiUserSelector& operator=(const CeguiUserSelector&) = delete;

    // Brings the database up to date, lists the users and selects the current one.
    void populateUserList();
    void onUserSelected();
    void validateNewUserName();
    void createUser();
    void cancelNewUser();

private:
    void showNewUserDialog();
    void hideNewUserDialog();
    bool onEditKey(const CEGUI::EventArgs& args);

    MenuHost& mHost;
    CeguiMenuDialogs& mDialogs;
    std::function<void()> mUserChanged;
    MenuConnections mConnections;
};

} // namespace zemora
