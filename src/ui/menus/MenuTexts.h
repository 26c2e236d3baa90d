#pragma once
// The menus' own messages, in English; they are translated when shown.
namespace zemora::menu {

inline constexpr const char* kLoginTitle = "Login Required";
inline constexpr const char* kLoginText =
    "ZEMORA Lab is unavailable as the Guest User.\nPlease login by selecting your user name in the list from the "
    "top-right of the screen or create a new user name for yourself if required.\n\nWithout logging in you can "
    "Practice using ZEMORA Freestyle.";

} // namespace zemora::menu
