// Users and the administrator end to end in the staged program under Xvfb, driven only by real X input
// (xdotool): the user selector's create-new item, the new-user dialog filled by typing and by Ctrl+V from the
// system clipboard, the new user selected and let into the lab, the administrator password refused once and
// accepted typed in lower case, and the user deleted from the administrator menu. The user database keeps the
// user's row, marked archived, and the user's folder moves to the archived users. A new administrator password
// set from the menu replaces the factory default. Pictures of the screens are
// written on the way when ZEMORA_PICTURES names a folder (docs/pictures/README.md has the command).
#include "app/VelmorApplication.h"
#include "platform/DataFolders.h"
#include "records/AdminPassword.h"
#include "records/UserDatabase.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"

#include "../../app/StagedRun.h"
#include "support/ClickDriver.h"
#include "support/MenuWindows.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <thread>
#include <vector>

namespace zemora {
namespace {

using test::ClickDriver;
using test::Press;
using test::Step;
using test::listEntryCentre;
using test::textOf;
using test::userSelect;
using test::visible;

// The name is entered in two parts: the typed part ends in a space and the clipboard paste
// supplies the rest. Later steps compare the edit box, the selector, the app's user name and the
// folder name with this value, but the database query below spells the name out itself, so the two
// must be changed together.
const char* const kNewName = "Dana Reyes";

// Returns null until the delete-users pane exists and its content holds the first checkbox, so
// step conditions can poll it while the list is still being built.
CEGUI::ToggleButton* firstUserCheckbox()
{
    auto* pane = dynamic_cast<CEGUI::ScrollablePane*>(getWindow(paths::kDeleteUsersList));
    const CEGUI::Window* content = pane ? pane->getContentPane() : nullptr;
    // isChild is checked first because CEGUI's getChild throws for a name it does not know, and a
    // throw would end the polling.
    if (!content || !content->isChild("UserNameCheckbox_0"))
        return nullptr;
    return dynamic_cast<CEGUI::ToggleButton*>(content->getChild("UserNameCheckbox_0"));
}

// Offers `text` on the system clipboard from another X client for up to a minute, and waits (with a bound) until
// the clipboard gives it back.
void offerOnClipboard(const std::string& text)
{
    // Both commands are passed to the shell between single quotes, so `text` must hold no single
    // quote. The trailing & lets system return at once while xclip keeps serving the selection as
    // a separate X client, and timeout 60 ends it after a minute.
    const std::string offer = "printf '%s' '" + text + "' | timeout 60 xclip -quiet -selection clipboard -i &";
    // The exit status here is the shell's status for starting the background job, not xclip's. A
    // fatal assertion in a helper returns only from this void function.
    ASSERT_EQ(std::system(offer.c_str()), 0);
    // Standard error is discarded, so "no owner yet" messages stay quiet while the offer is still
    // starting.
    const std::string check = "test \"$(xclip -o -selection clipboard 2>/dev/null)\" = '" + text + "'";
    // 100 tries with a 50 ms pause bound the wait to about five seconds, plus the time each shell
    // call takes.
    for (int i = 0; i < 100; ++i) {
        if (std::system(check.c_str()) == 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    FAIL() << "the clipboard never offered \"" << text << '"';
}

// Each Step is a name, a condition the driver waits for, and an action run once the condition
// holds. The steps follow one path: create the user, switch to the guest and back, enter the lab,
// get into the administrator menu, and archive the user.
TEST(UsersE2e, CreateAUserEnterTheLabThenArchiveTheUserFromTheAdministratorMenu)
{
    test::StagedRun staged;
    // ASSERT_NO_FATAL_FAILURE stops the test here if staging asserted, so the app is never built
    // over a half-staged run.
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    VelmorApplication app;
    ClickDriver x(app, Press::XPointer);
    // Any value of the variable turns the pictures on, including an empty one, because only its
    // presence is tested.
    const bool pictures = std::getenv("ZEMORA_PICTURES") != nullptr;
    const auto picture = [&](const char* name) {
        if (pictures)
            x.picture(name);
    };
    // Used twice: at the start of the run and as the last step's condition after the administrator
    // menu closes.
    const auto home = [&] { return app.appMode() == 0 && app.menus() && visible(paths::kBodyHome); };
    // Filled by the first step's action and reused to reopen the list, so the later steps rely on
    // the first step having run.
    CEGUI::Window* dropButton = nullptr;
    std::vector<Step> steps = {
        {"home as the guest",
         [&] { return home() && app.isGuestUser() && textOf(paths::kUserSelect) == "Guest User"; },
         [&] {
             dropButton = userSelect()->getPushButton();
             x.clickWindow(dropButton);
         }},
        {"user list open", [&] { return userSelect()->isDropDownListVisible(); },
         [&] { picture("menu_user_selector.png"); }},
        {"user list: create-new chosen", [] { return true; },
         [&] {
             // This step's condition is always true, so the click follows the picture at once.
             // Keeping them as two steps makes sure the picture is taken while the list is still
             // open. Entry 0 is the create-new item.
             const auto [cx, cy] = listEntryCentre(0);
             x.clickAt(cx, cy);
         }},
        {"new-user dialog", [&] { return visible(paths::kNewUser) && getWindow(paths::kNewUserEditBox)->isActive(); },
         [&] { x.type("Dana "); }},
        {"first name typed, the rest pasted", [&] { return textOf(paths::kNewUserEditBox) == "Dana "; },
         [&] {
             // The offer must be readable before Ctrl+V is pressed. The paste goes to the edit
             // box, which still has focus, and is added after the typed part, which gives the full
             // name.
             offerOnClipboard("Reyes");
             x.key("ctrl+v");
         }},
        {"name in the box", [&] { return textOf(paths::kNewUserEditBox) == kNewName; },
         [&] { picture("menu_new_user.png"); }},
        {"name in the box: OK", [&] { return !getWindow(paths::kNewUserOk)->isDisabled(); },
         [&] { x.click(paths::kNewUserOk); }},
        {"new user selected",
         [&] {
             // The dialog is gone, and the app and the selector both show the new user. The action
             // reopens the list with the button stored in the first step.
             return !visible(paths::kNewUser) && app.userName() == kNewName && !app.isGuestUser() &&
                    textOf(paths::kUserSelect) == kNewName;
         },
         [&] { x.clickWindow(dropButton); }},
        // Back to the guest and to the new user again through the list: create-new, blank, guest, then Dana.
        {"list open with the new user", [&] { return userSelect()->isDropDownListVisible(); },
         [&] {
             // With the new user added, the list holds create-new (0), a blank entry (1), the
             // guest (2) and the new user (3), so 2 picks the guest.
             const auto [cx, cy] = listEntryCentre(2);
             x.clickAt(cx, cy);
         }},
        {"the guest chosen", [&] { return app.isGuestUser() && textOf(paths::kUserSelect) == "Guest User"; },
         [&] { x.clickWindow(dropButton); }},
        {"list open again", [&] { return userSelect()->isDropDownListVisible(); },
         [&] {
             // Entry 3 is the new user, the last of the four entries.
             const auto [cx, cy] = listEntryCentre(3);
             x.clickAt(cx, cy);
         }},
        {"the new user chosen again", [&] { return app.userName() == kNewName && textOf(paths::kUserSelect) == kNewName; },
         [&] { x.click(paths::kLabStart); }},
        {"in the lab as the new user",
         [&] { return visible(paths::kCourses) && textOf(paths::kCoursesTitle) == "ZEMORA Lab"; },
         [&] { x.click(paths::kHome); }},
        {"home again", home, [&] { x.click(paths::kAdminButton); }},
        {"password asked", [&] { return visible(paths::kAdminPassword); }, [&] { x.type("k3t72"); }},
        {"a wrong password typed", [&] { return textOf(paths::kAdminPasswordEditBox) == "k3t72"; },
         [&] { x.key("Return"); }},
        {"refused: warning, box emptied",
         [&] {
             // The refusal keeps the dialog open, shows a warning and empties the box, so the next
             // typed text is the whole content and the following step can compare it exactly. The
             // accepted text is the refused one plus a final character.
             return visible(paths::kAdminPassword) && !textOf(paths::kAdminPasswordWarning).empty() &&
                    textOf(paths::kAdminPasswordEditBox).empty() && !visible(paths::kAdminMenu);
         },
         [&] { x.type("k3t72q"); }},
        {"the password in lower case", [&] { return textOf(paths::kAdminPasswordEditBox) == "k3t72q"; },
         [&] { picture("menu_admin_password.png"); }},
        {"password: Return", [] { return true; }, [&] { x.key("Return"); }},
        {"administrator menu", [&] { return visible(paths::kAdminMenu) && !visible(paths::kAdminPassword); },
         [&] { picture("menu_admin.png"); }},
        {"administrator menu: delete users", [] { return true; }, [&] { x.click(paths::kAdminDeleteUsers); }},
        {"users to delete",
         [&] {
             // firstUserCheckbox is looked up again on each call. The condition holds only when
             // the first row of the pop-over carries the new user's name.
             return visible(paths::kDeleteUsersPopOver) && firstUserCheckbox() &&
                    firstUserCheckbox()->getText() == kNewName;
         },
         [&] { x.clickWindow(firstUserCheckbox()); }},
        {"user checked", [&] { return firstUserCheckbox()->isSelected(); }, [&] { x.click(paths::kDeleteUsersOk); }},
        {"asked to confirm",
         [&] {
             // The dialog text is compared word for word, so any change to the confirmation
             // wording stops the run at this step.
             return visible("Root/Dialogs/OkCancel") &&
                    textOf("Root/Dialogs/OkCancel/TEXT") == "Are you sure you wish to delete this user?";
         },
         [&] { x.click("Root/Dialogs/OkCancel/BUTTONS/OK"); }},
        {"archived: the guest is current",
         [&] {
             // Archiving the user who is currently selected leaves the guest current, while the
             // administrator menu stays open with the pop-over closed.
             return visible(paths::kAdminMenu) && !visible(paths::kDeleteUsersPopOver) && app.isGuestUser() &&
                    textOf(paths::kUserSelect) == "Guest User";
         },
         [&] { x.click(paths::kAdminMenuClose); }},
        {"home at the end", [&] { return home() && !visible(paths::kAdminMenu); }, {}},
    };
    // The count is taken before the move, because a moved-from vector's size is unspecified.
    const std::size_t stepCount = steps.size();
    x.setSteps(std::move(steps));
    test::runWithListener(app, x);

    // An empty failedStep together with a full stepsDone means that every condition was met in
    // order.
    EXPECT_EQ(x.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(x.stepsDone(), stepCount);

    // The row stays, marked archived; the guest is untouched; the folder moved to the archived users.
    UserDatabase db;
    std::vector<UserRow> dana, guest;
    // Exactly one row means the user was inserted once and archiving kept the row instead of
    // deleting it.
    ASSERT_TRUE(db.selectUsers("WHERE name = 'Dana Reyes'", dana));
    ASSERT_EQ(dana.size(), 1u) << "the user was created once and never erased";
    EXPECT_EQ(dana[0].archived, 1);
    ASSERT_TRUE(db.selectUsers("WHERE name = 'Guest User'", guest));
    ASSERT_EQ(guest.size(), 1u);
    EXPECT_EQ(guest[0].archived, 0);
    // The folder name is built from the row's id and the name. It must exist under the archived
    // users, with its sessions subfolder, and be gone from the active users.
    const std::string folder = UserDatabase::folderName(dana[0].id, kNewName);
    EXPECT_TRUE(std::filesystem::is_directory(getArchivedUsersFolder() + folder + "/sessions")) << folder;
    EXPECT_FALSE(std::filesystem::exists(getUsersFolder() + folder)) << folder;
}


// The factory default opens the menu once, then a new password is set, the old default is refused
// and the new one is accepted.
TEST(UsersE2e, ChangeTheAdministratorPasswordThenOnlyTheNewOneOpensTheMenu)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    VelmorApplication app;
    ClickDriver x(app, Press::XPointer);
    const auto home = [&] { return app.appMode() == 0 && app.menus() && visible(paths::kBodyHome); };
    // The edit box must also be active, because typed keys go to the focused window. Otherwise the
    // first keystrokes could be lost.
    const auto passwordAsked = [&] {
        return visible(paths::kAdminPassword) && getWindow(paths::kAdminPasswordEditBox)->isActive();
    };
    // The default is typed in upper case here and refused in lower case later. The accepted repeat
    // and the final login differ only in case from the new password, so both the repeat check and
    // the login check ignore case. The mismatched repeat is refused and empties the boxes.
    std::vector<Step> steps = {
        {"home", home, [&] { x.click(paths::kAdminButton); }},
        {"password asked", passwordAsked, [&] { x.type("K3T72Q"); }},
        {"default typed", [&] { return textOf(paths::kAdminPasswordEditBox) == "K3T72Q"; },
         [&] { x.click(paths::kAdminPasswordOk); }},
        {"administrator menu", [&] { return visible(paths::kAdminMenu); },
         [&] { x.click(paths::kAdminChangePassword); }},
        {"new password asked",
         [&] { return visible(paths::kChangePasswordPopOver) && getWindow(paths::kChangePasswordNew)->isActive(); },
         [&] { x.type("Segment9"); }},
        {"new typed", [&] { return textOf(paths::kChangePasswordNew) == "Segment9"; },
         [&] { x.click(paths::kChangePasswordRepeat); }},
        {"repeat box active", [&] { return getWindow(paths::kChangePasswordRepeat)->isActive(); },
         [&] { x.type("Segment8"); }},
        {"a different repeat typed", [&] { return textOf(paths::kChangePasswordRepeat) == "Segment8"; },
         [&] { x.key("Return"); }},
        {"refused: the boxes emptied, a warning",
         [&] {
             return visible(paths::kChangePasswordPopOver) && textOf(paths::kChangePasswordNew).empty() &&
                    textOf(paths::kChangePasswordWarning) == "The two passwords are not the same. Please try again.";
         },
         [&] { x.type("segment9"); }},
        {"new typed again", [&] { return textOf(paths::kChangePasswordNew) == "segment9"; },
         [&] { x.click(paths::kChangePasswordRepeat); }},
        {"repeat box active again", [&] { return getWindow(paths::kChangePasswordRepeat)->isActive(); },
         [&] { x.type("SEGMENT9"); }},
        {"repeat typed", [&] { return textOf(paths::kChangePasswordRepeat) == "SEGMENT9"; },
         [&] { x.click(paths::kChangePasswordOk); }},
        {"changed", [&] { return visible("Root/Dialogs/Ok") && visible(paths::kAdminMenu); },
         [&] { x.click("Root/Dialogs/Ok/BUTTONS/OK"); }},
        {"back in the administrator menu", [&] { return !visible("Root/Dialogs/Ok") && visible(paths::kAdminMenu); },
         [&] { x.click(paths::kAdminMenuCross); }},
        {"home again", [&] { return home() && !visible(paths::kAdminMenu); }, [&] { x.click(paths::kAdminButton); }},
        {"password asked again", passwordAsked, [&] { x.type("k3t72q"); }},
        {"the old default typed", [&] { return textOf(paths::kAdminPasswordEditBox) == "k3t72q"; },
         [&] { x.key("Return"); }},
        {"the default refused",
         [&] { return !textOf(paths::kAdminPasswordWarning).empty() && textOf(paths::kAdminPasswordEditBox).empty(); },
         [&] { x.type("sEgMeNt9"); }},
        {"the new one typed", [&] { return textOf(paths::kAdminPasswordEditBox) == "sEgMeNt9"; },
         [&] { x.key("Return"); }},
        {"administrator menu with the new password", [&] { return visible(paths::kAdminMenu); }, {}},
    };
    const std::size_t stepCount = steps.size();
    x.setSteps(std::move(steps));
    test::runWithListener(app, x);

    EXPECT_EQ(x.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(x.stepsDone(), stepCount);
    // The stat struct is zero-filled so that the mode is never read uninitialised, even when the
    // call fails.
    struct stat info {};
    // A zero return means the settings file exists after the change.
    ASSERT_EQ(::stat(AdminPassword::settingsFile().c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits. 0600 allows the owner to read and write,
    // and gives no access to the group or to others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the owner may read the hash";
}

} // namespace
} // namespace zemora
