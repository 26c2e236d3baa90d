/*
 * Holds the fixed English texts of the menus' dialogs: the notice that keeps the guest out of the
 * lab, the checks and confirmations for deleting users, and the administrator password messages.
 */
#pragma once
// The menus' own messages, in English; they are translated when shown.
namespace zemora::menu {

inline constexpr const char* kLoginTitle = "Login Required";
inline constexpr const char* kLoginText =
    "ZEMORA Lab is unavailable as the Guest User.\nPlease login by selecting your user name in the list from the "
    "top-right of the screen or create a new user name for yourself if required.\n\nWithout logging in you can "
    "Practice using ZEMORA Freestyle.";

inline constexpr const char* kDeleteUsersTitle = "Delete Users";
inline constexpr const char* kNoUsersCreated = "You have not created any user accounts yet.";
inline constexpr const char* kNoUsersChecked = "You did not select any users to delete.";
inline constexpr const char* kDeleteOneUser = "Are you sure you wish to delete this user?";
// The %d is a printf-style placeholder for the number of checked users, so this text must go
// through a formatting call before it is shown.
inline constexpr const char* kDeleteManyUsers = "Are you sure you wish to delete these %d users?";
inline constexpr const char* kWrongPassword = "Sorry, the password was incorrect. Please try again.";
inline constexpr const char* kPasswordsDiffer = "The two passwords are not the same. Please try again.";
// The limits 6 and 64 are written into the texts themselves, so changing a password limit means
// changing these two messages too.
inline constexpr const char* kPasswordTooShort = "The password needs at least 6 characters.";
inline constexpr const char* kPasswordTooLong = "The password may have at most 64 characters.";
inline constexpr const char* kPasswordNotSaved = "The password could not be saved. The old one still applies.";
inline constexpr const char* kPasswordChanged = "The administrator password was changed.";
inline constexpr const char* kChangePasswordTitle = "Change password";

} // namespace zemora::menu
