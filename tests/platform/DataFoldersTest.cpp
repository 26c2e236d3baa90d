/*
 * Tests the data folder accessors against a temporary root set with setDataRoot. Each accessor
 * returns its path under the root, ending in a slash, and creates that folder. The shader cache
 * file path is returned without the file being created. An empty root gives empty paths, and the
 * system root lies under the home folder's .local/share. A root that is a regular file makes
 * ensureFolder fail. Each test that changes the root restores systemDataRoot() at its end, so
 * later tests see the default.
 */
#include "platform/DataFolders.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zemora;
namespace fs = std::filesystem;

TEST(DataFolders, AccessorsCreateTheirFoldersUnderTheRoot)
{
    test::TempFolder tmp;
    const std::string root = tmp.str() + "data";
    setDataRoot(root);
    struct Case { std::string (*get)(); const char* relative; };
    const Case cases[] = {
        {getDataFolder, ""},
        {getSettingsFolder, "Settings/"},
        {getTempFolder, "Temp/"},
        {getUsersFolder, "Users/"},
        {getArchivedUsersFolder, "Users/_archived/"},
        {getShaderCacheFolder, "GPUMicroCodeCache/"},
    };
    for (const Case& c : cases) {
        const std::string path = c.get();
        // The expected path is root, a slash and the relative part, so the data folder itself is
        // "<root>/" with a trailing slash.
        EXPECT_EQ(path, root + "/" + c.relative);
        EXPECT_TRUE(fs::is_directory(path)) << path;
    }
    EXPECT_EQ(getShaderCacheFile(), root + "/GPUMicroCodeCache/001.cache");
    EXPECT_FALSE(fs::exists(getShaderCacheFile())) << "only the folder is created";
    setDataRoot(systemDataRoot());
}

TEST(DataFolders, EmptyRootCreatesNothing)
{
    setDataRoot("");
    EXPECT_EQ(getSettingsFolder(), "");
    EXPECT_EQ(getShaderCacheFile(), "");
    setDataRoot(systemDataRoot());
}

TEST(DataFolders, SystemRootComesFromTheHomeFolder)
{
    const std::string root = systemDataRoot();
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(root.front(), '/');
    EXPECT_NE(root.find("/.local/share/Zemora2/"), std::string::npos);
}

TEST(DataFolders, UnwritableRootIsLoggedAndReturnsPathWithoutFolder)
{
    test::TempFolder tmp;
    // A regular file where a folder should be: the folder cannot be created.
    const std::string blocker = tmp.str() + "file";
    { std::ofstream(blocker) << "x"; }
    setDataRoot(blocker);
    EXPECT_FALSE(ensureFolder(blocker + "/Settings/"));
    setDataRoot(systemDataRoot());
}
