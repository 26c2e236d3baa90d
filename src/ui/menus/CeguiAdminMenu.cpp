/*
 * Drives the administrator pop-overs of the menu screen. The constructor subscribes button clicks
 * and edit-box Enter events to the member functions, and each handler reads the CEGUI windows,
 * calls AdminPassword, the user records or the dialogs, and moves between pop-overs through swap.
 * The password pop-over leads to the administrator menu, and from there to the delete-users list,
 * the disclaimer and the password change, each of which returns to the administrator menu. Windows
 * are looked up by path on every call.
 */
#include "ui/menus/CeguiAdminMenu.h"

#include "platform/Log.h"
#include "records/UserArchive.h"
#include "records/Users.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/WindowTranslation.h"
#include "ui/localization/Translate.h"
#include "ui/menus/CeguiMenuDialogs.h"
#include "ui/menus/DeleteUsersQuestion.h"
#include "ui/menus/MenuTexts.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

namespace {

// Names the generated checkboxes and also picks them out again in checkedUsers.
const char* const kCheckboxPrefix = "UserNameCheckbox_";

CEGUI::Editbox* editBox(const char* path)
{
    return dynamic_cast<CEGUI::Editbox*>(getWindow(path));
}

std::string textOf(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    // A missing window reads as an empty text.
    return w ? std::string(w->getText().c_str()) : std::string();
}

// An empty, masked password box with the keyboard in it.
void resetPasswordBox(const char* path, bool activate)
{
    CEGUI::Editbox* box = editBox(path);
    if (!box)
        return;
    box->setTextMasked(true);
    box->setText("");
    if (activate)
        box->activate();
}

// Only the first "%d" is filled: "Delete %d users?" with 3 gives "Delete 3 users?".
std::string fillCount(const std::string& text, int count)
{
    std::string out = text;
    const std::size_t at = out.find("%d");
    if (at != std::string::npos)
        out.replace(at, 2, std::to_string(count));
    return out;
}

} // namespace

CeguiAdminMenu::CeguiAdminMenu(CeguiMenuDialogs& dialogs, AdminPassword password,
                               std::function<void(bool)> usersArchived)
    : mDialogs(dialogs), mPassword(std::move(password)), mUsersArchived(std::move(usersArchived))
{
    // Each lambda captures this, so the menu must outlive its connections. Enter in an edit box
    // does the same as the OK button beside it.
    const CEGUI::String& clicked = CEGUI::PushButton::EventClicked;
    const CEGUI::String& accepted = CEGUI::Editbox::EventTextAccepted;
    mConnections.connect(paths::kAdminButton, clicked, [this] { showAdminPassword(); });
    mConnections.connect(paths::kAdminPasswordOk, clicked, [this] { checkAdminPassword(); });
    mConnections.connect(paths::kAdminPasswordEditBox, accepted, [this] { checkAdminPassword(); });
    mConnections.connect(paths::kAdminPasswordCancel, clicked, [this] { swap(paths::kAdminPassword, nullptr); });
    for (const char* close : {paths::kAdminMenuCross, paths::kAdminMenuClose})
        mConnections.connect(close, clicked, [this] { swap(paths::kAdminMenu, nullptr); });
    mConnections.connect(paths::kAdminDeleteUsers, clicked, [this] { showDeleteUsers(); });
    mConnections.connect(paths::kAdminDisclaimer, clicked,
                         [this] { swap(paths::kAdminMenu, paths::kDisclaimerPopOver); });
    for (const char* close : {paths::kDisclaimerClose, paths::kDisclaimerCross})
        mConnections.connect(close, clicked, [this] { swap(paths::kDisclaimerPopOver, paths::kAdminMenu); });
    mConnections.connect(paths::kDeleteUsersOk, clicked, [this] { confirmDeleteUsers(); });
    for (const char* close : {paths::kDeleteUsersCancel, paths::kDeleteUsersCross})
        mConnections.connect(close, clicked, [this] { swap(paths::kDeleteUsersPopOver, paths::kAdminMenu); });
    mConnections.connect(paths::kAdminChangePassword, clicked, [this] { showChangePassword(); });
    mConnections.connect(paths::kChangePasswordOk, clicked, [this] { confirmChangePassword(); });
    mConnections.connect(paths::kChangePasswordRepeat, accepted, [this] { confirmChangePassword(); });
    mConnections.connect(paths::kChangePasswordCancel, clicked,
                         [this] { swap(paths::kChangePasswordPopOver, paths::kAdminMenu); });
}

void CeguiAdminMenu::swap(const char* hide, const char* next)
{
    mDialogs.hidePopOver(getWindow(hide));
    if (next)
        mDialogs.showPopOver(getWindow(next));
    else
        mDialogs.safeSetModalState(0, true, getWindow(paths::kMenu));
}

void CeguiAdminMenu::showAdminPassword()
{
    mDialogs.showPopOver(getWindow(paths::kAdminPassword));
    setTextTranslated(getWindow(paths::kAdminPasswordWarning), "");
    resetPasswordBox(paths::kAdminPasswordEditBox, true);
}

void CeguiAdminMenu::checkAdminPassword()
{
    const CEGUI::Window* popOver = getWindow(paths::kAdminPassword);
    // Both the OK button and Enter in the edit box arrive here; nothing happens unless the
    // password pop-over is actually shown.
    if (!popOver || !popOver->isEffectiveVisible())
        return;
    // A wrong password keeps the pop-over open with a warning and an empty, focused box for the
    // next try.
    if (!mPassword.check(textOf(paths::kAdminPasswordEditBox))) {
        logMessage("Info: a wrong administrator password was entered");
        setTextTranslated(getWindow(paths::kAdminPasswordWarning), menu::kWrongPassword);
        resetPasswordBox(paths::kAdminPasswordEditBox, true);
        return;
    }
    // The accepted password is cleared too, so it does not stay in the hidden box.
    resetPasswordBox(paths::kAdminPasswordEditBox, false);
    swap(paths::kAdminPassword, paths::kAdminMenu);
}

void CeguiAdminMenu::showDeleteUsers()
{
    CEGUI::Window* list = getWindow(paths::kDeleteUsersList);
    std::vector<std::string> names;
    // The guest is never offered for deletion. With no other user, or without the list window, a
    // message dialog appears instead of the list.
    for (const UserEntry& user : gUsers)
        if (user.name != kGuestUserName)
            names.push_back(user.name);
    if (names.empty() || !list) {
        mDialogs.showDialog("Ok", 0, menu::kDeleteUsersTitle, menu::kNoUsersCreated, 0, 0, 0);
        return;
    }
    // Checkboxes from the last showing are removed first, so the indexes in their names start at 0
    // again.
    clearContainer(list);
    for (std::size_t i = 0; i < names.size(); ++i) {
        CEGUI::Window* box = createWindow("Velmor/pCheckbox", kCheckboxPrefix + std::to_string(i));
        if (!box)
            continue;
        list->addChild(box);
        // Rows are 25 pixels apart, starting 10 pixels down, so the third box (i = 2) sits at 60.
        box->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 25), CEGUI::UDim(0, float(i) * 25.0f + 10.0f)));
        box->setSize(CEGUI::USize(CEGUI::UDim(1, -30), CEGUI::UDim(0, 25)));
        box->setTextParsingEnabled(false); // the name as typed, "[" included
        setTextExempt(box, names[i]);
    }
    swap(paths::kAdminMenu, paths::kDeleteUsersPopOver);
}

std::vector<std::string> CeguiAdminMenu::checkedUsers() const
{
    std::vector<std::string> names;
    const CEGUI::Window* list = getWindow(paths::kDeleteUsersList);
    // Children added to a ScrollablePane end up in its content pane, so that is where the boxes
    // are searched; any other list window is searched directly.
    const auto* pane = dynamic_cast<const CEGUI::ScrollablePane*>(list);
    const CEGUI::Window* content = pane ? pane->getContentPane() : list;
    for (std::size_t i = 0; content && i < content->getChildCount(); ++i) {
        const auto* box = dynamic_cast<const CEGUI::ToggleButton*>(content->getChildAtIdx(i));
        if (box && box->getName().find(kCheckboxPrefix) == 0 && box->isSelected())
            names.push_back(box->getText().c_str());
    }
    return names;
}

void CeguiAdminMenu::confirmDeleteUsers()
{
    // The names are copied into the callback, so it archives exactly the users checked when the
    // question was asked. It does so only for the OK button of the delete dialog.
    const std::vector<std::string> names = checkedUsers();
    const DialogRequest question = deleteUsersQuestion(int(names.size()));
    mDialogs.showDialog(question.type, question.dialogId, question.title, question.text, 0, 0, 0,
                        [this, names](int dialogId, const std::string& button) {
                            if (dialogId == kDeleteUsersDialog && button == "OK")
                                archiveUsers(names);
                        });
    // The question is translated before its count is filled in, because the table key holds "%d";
    // the text is only rewritten for more than one name.
    if (names.size() > 1)
        if (CEGUI::Window* dialog = mDialogs.openDialog(); dialog && dialog->isChild("TEXT"))
            setTextExempt(dialog->getChild("TEXT"), fillCount(translate(question.text), int(names.size())));
}

void CeguiAdminMenu::archiveUsers(const std::vector<std::string>& names)
{
    bool currentArchived = false;
    for (const std::string& name : names) {
        const ArchiveResult result = archiveUserAndFolder(name);
        if (result.archived)
            logFormat("Info: user \"%s\" archived", name.c_str());
        // One current user among several is enough to set the flag passed to the callback.
        currentArchived = currentArchived || result.wasCurrent;
    }
    // The menus go home first when the current user went; the administrator menu then comes back above them.
    mUsersArchived(currentArchived);
    swap(paths::kDeleteUsersPopOver, paths::kAdminMenu);
}

void CeguiAdminMenu::showChangePassword()
{
    resetPasswordBox(paths::kChangePasswordRepeat, false);
    setTextTranslated(getWindow(paths::kChangePasswordWarning), "");
    swap(paths::kAdminMenu, paths::kChangePasswordPopOver);
    // Focus goes into the new-password box only after the swap has shown its pop-over.
    resetPasswordBox(paths::kChangePasswordNew, true);
}

void CeguiAdminMenu::confirmChangePassword()
{
    const AdminPassword::Change result =
        mPassword.change(textOf(paths::kChangePasswordNew), textOf(paths::kChangePasswordRepeat));
    // Changed leaves the problem null; each other result picks a warning text.
    const char* problem = nullptr;
    switch (result) {
    case AdminPassword::Change::Changed: break;
    case AdminPassword::Change::Mismatch: problem = menu::kPasswordsDiffer; break;
    case AdminPassword::Change::TooShort: problem = menu::kPasswordTooShort; break;
    case AdminPassword::Change::TooLong: problem = menu::kPasswordTooLong; break;
    case AdminPassword::Change::NotSaved: problem = menu::kPasswordNotSaved; break;
    }
    // After any problem both boxes are emptied, and the user starts again from the first one.
    if (problem) {
        setTextTranslated(getWindow(paths::kChangePasswordWarning), problem);
        resetPasswordBox(paths::kChangePasswordRepeat, false);
        resetPasswordBox(paths::kChangePasswordNew, true);
        return;
    }
    resetPasswordBox(paths::kChangePasswordNew, false);
    resetPasswordBox(paths::kChangePasswordRepeat, false);
    swap(paths::kChangePasswordPopOver, paths::kAdminMenu);
    mDialogs.showDialog("Ok", 0, menu::kChangePasswordTitle, menu::kPasswordChanged, 0, 0, 0);
}

} // namespace zemora
