#include "platform/DesktopFolder.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace zemora {
namespace {

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "";
}

std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The value of XDG_DESKTOP_DIR in a user-dirs.dirs file: a double-quoted path that is absolute or starts with
// "$HOME/" (or is "$HOME" itself, meaning the desktop is switched off and the home folder takes its place).
// "" when the file has no usable entry.
std::string configuredDesktop(const std::string& file, const std::string& home)
{
    std::ifstream in(file);
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DESKTOP_DIR=";
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        const std::size_t end = value.find_last_not_of(" \t\r");
        value = end == std::string::npos ? "" : value.substr(0, end + 1);
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            logFormat("Warning: %s: XDG_DESKTOP_DIR is not a quoted path; it is ignored", file.c_str());
            continue;
        }
        value = value.substr(1, value.size() - 2);
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0)
            found = home + value.substr(5);
        else if (!value.empty() && value.front() == '/')
            found = value;
        else
            logFormat("Warning: %s: XDG_DESKTOP_DIR \"%s\" is neither absolute nor under $HOME; it is ignored",
                      file.c_str(), value.c_str());
    }
    return found;
}

} // namespace

std::string desktopFolderFor(const std::string& home, const std::string& configHome)
{
    if (home.empty()) {
        logMessage("Error: no home folder, so there is no desktop folder");
        return "";
    }
    const std::string config = configHome.empty() ? home + "/.config" : configHome;
    std::string desktop = configuredDesktop(config + "/user-dirs.dirs", home);
    if (desktop.empty())
        desktop = home + "/Desktop";
    desktop = withoutTrailingSlash(desktop);
    if (!ensureFolder(desktop)) {
        logFormat("Error: the desktop folder \"%s\" cannot be created", desktop.c_str());
        return "";
    }
    return desktop;
}

std::string desktopFolder()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid by the base-directory rules and is ignored.
    const std::string config = configHome && configHome[0] == '/' ? configHome : "";
    return desktopFolderFor(homeFolder(), config);
}

} // namespace zemora
