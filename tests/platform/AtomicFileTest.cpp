// Replacing a file whole: the new contents arrive complete or the old file stays as it was, on a real disk that
// fills up part-way through.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "platform/AtomicFile.h"
#include "platform/LogCapture.h"
#include "support/FileSizeLimit.h"

namespace zemora {
namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int entriesIn(const std::filesystem::path& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(AtomicFile, ReplacesTheContentsAndKeepsThePermissions)
{
    test::TempFolder folder;
    const std::string path = folder.str() + "Settings.dat";
    std::ofstream(path) << "old contents that are longer than the new ones";
    ::chmod(path.c_str(), 0600);

    ASSERT_TRUE(replaceFileContents(path, "new"));
    EXPECT_EQ(readFile(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(entriesIn(folder.path()), 1) << "no temporary file is left behind";

    const std::string fresh = folder.str() + "fresh.dat";
    ASSERT_TRUE(replaceFileContents(fresh, ""));
    EXPECT_TRUE(std::filesystem::is_regular_file(fresh));
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndSaysSo)
{
    test::TempFolder folder;
    const std::string path = folder.str() + "preferences.dat";
    const std::string old = "<preferences><volume value=\"2\" /></preferences>\n";
    std::ofstream(path) << old;
    LogCapture log;
    {
        test::FileSizeLimit limit(64);
        EXPECT_FALSE(replaceFileContents(path, std::string(4096, 'x')));
    }
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(entriesIn(folder.path()), 1);
    EXPECT_TRUE(log.contains("could not write \"" + path + "\" (writing failed"));

    EXPECT_FALSE(replaceFileContents(folder.str() + "no-such-folder/file.dat", "x"));
    EXPECT_TRUE(log.contains("creating a temporary file failed"));
}

// A real full disk: a 64 KiB memory file system, which only root may mount.
TEST(AtomicFile, FullDiskLeavesTheOldFile)
{
    test::TempFolder folder;
    if (::mount("tmpfs", folder.str().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{folder.str()};
    const std::string path = folder.str() + "Quality.dat";
    const std::string old(20000, 'o');
    ASSERT_TRUE(replaceFileContents(path, old));
    {
        LogCapture log;
        EXPECT_FALSE(replaceFileContents(path, std::string(60000, 'n')));
        EXPECT_TRUE(log.contains("No space left on device"));
    }
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(entriesIn(folder.path()), 1);
}

} // namespace
} // namespace zemora
