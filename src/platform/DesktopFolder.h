#pragma once
// The user's desktop folder, where staff expect reports to appear: the XDG "desktop" user directory named in
// "user-dirs.dirs" of the user's configuration folder, or "<home>/Desktop" when that file names none. The folder
// is created (with its parents) when missing.
#include <string>

namespace zemora {

// From the environment: $HOME (else the password database) and $XDG_CONFIG_HOME (else "<home>/.config").
// "" when there is no home folder or the desktop folder cannot be created; the reason is logged.
std::string desktopFolder();

// The same rule with both folders given, so tests run it on a temporary tree.
std::string desktopFolderFor(const std::string& home, const std::string& configHome);

} // namespace zemora
