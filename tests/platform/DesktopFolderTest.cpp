// The desktop folder from the XDG user directories on a temporary home: the configured folder, the "Desktop"
// fallback, entries that cannot be used, and the folder created when missing.
#include "platform/DesktopFolder.h"

#include "TempFolder.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zemora::test {
namespace {

namespace fs = std::filesystem;

TEST(DesktopFolder, FromTheUserDirectoriesOrTheDesktopFallback)
{
    // Debug output stays off while the cases run and is switched back on at the end of the test.
    setDebugOutputEnabled(false);
    struct Case {
        const char* rule;
        const char* userDirs; // null: no file
        std::string expected; // below the home folder
    };
    const std::vector<Case> cases = {
        {"no user-dirs file", nullptr, "/Desktop"},
        {"a translated desktop", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
         "/Schreibtisch"},
        {"comments and blanks", "# written by xdg-user-dirs-update\n  XDG_DESKTOP_DIR=\"$HOME/My Desk/\"  \n",
         "/My Desk"},
        {"an unquoted value is ignored", "XDG_DESKTOP_DIR=$HOME/Elsewhere\n", "/Desktop"},
        {"a relative path is ignored", "XDG_DESKTOP_DIR=\"Desk\"\n", "/Desktop"},
        {"the desktop switched off is the home folder", "XDG_DESKTOP_DIR=\"$HOME/\"\n", ""},
    };
    // Each case gets a fresh home folder, so a user-dirs file or desktop folder from one case
    // cannot carry over into the next. The user-dirs file is written to the separate config folder
    // passed as the second argument.
    for (const Case& c : cases) {
        TempFolder home;
        const fs::path config = home.path() / "cfg";
        fs::create_directories(config);
        if (c.userDirs)
            std::ofstream(config / "user-dirs.dirs") << c.userDirs;
        const std::string desktop = desktopFolderFor(home.path().string(), config.string());
        EXPECT_EQ(desktop, home.path().string() + c.expected) << c.rule;
        // The expected folder must exist after every call, even the home folder itself for a
        // "$HOME/" value, because the lookup creates a missing desktop folder.
        EXPECT_TRUE(fs::is_directory(desktop)) << c.rule << ": created";
    }

    // An absolute path outside the home folder is taken as written. Here home and config are the
    // same folder, so the user-dirs file sits directly in home.
    TempFolder elsewhere;
    TempFolder home;
    std::ofstream(home.path() / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"" << elsewhere.str() << "desk\"\n";
    EXPECT_EQ(desktopFolderFor(home.path().string(), home.path().string()), elsewhere.str() + "desk") << "absolute";

    // With no home folder the result is empty, not a relative path.
    EXPECT_EQ(desktopFolderFor("", ""), "") << "no home folder";
    // A regular file stands where a parent of the desktop folder would be, so the folder cannot be
    // created and the result is empty.
    std::ofstream(home.path() / "file") << "x";
    std::ofstream(home.path() / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/file/desk\"\n";
    EXPECT_EQ(desktopFolderFor(home.path().string(), home.path().string()), "") << "cannot be created";
    setDebugOutputEnabled(true);
}

TEST(DesktopFolder, TakesTheFoldersFromTheEnvironment)
{
    TempFolder home;
    fs::create_directories(home.path() / "config");
    std::ofstream(home.path() / "config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
    // The old values are copied into strings before any setenv, because the pointers from getenv
    // may not stay valid once the environment changes. A null pointer records that the variable
    // was unset.
    const char* oldHome = std::getenv("HOME");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    const std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    EXPECT_EQ(desktopFolder(), home.str() + "Bureau");
    // With XDG_CONFIG_HOME unset, the lookup uses ~/.config under the temporary home. That folder
    // has no user-dirs file, so the Desktop fallback is expected.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(desktopFolder(), home.str() + "Desktop") << "~/.config has no user-dirs file";
    // HOME is restored, or unset again if it had no value. XDG_CONFIG_HOME was already unset
    // above, so it is only set back when it had a value.
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

} // namespace
} // namespace zemora::test
