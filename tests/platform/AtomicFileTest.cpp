// Replacing a file whole: the new contents arrive complete or the old file stays as it was, on a real disk that
// fills up part-way through.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Mounts a 64 KiB memory file system on the folder in a mount namespace of this process's own, entered through a
// user namespace when not run as root, so the test runs for any user and leaves the machine's mounts alone.
std::string mountSmallDisk(const std::string& folder)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("entering a user namespace failed: ") + std::strerror(errno);
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("entering a mount namespace failed: ") + std::strerror(errno);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        return std::string("mounting the small disk failed: ") + std::strerror(errno);
    return {};
}

// A real full disk. The namespaces are entered in a child process, which reports what it found by its exit code.
TEST(AtomicFile, FullDiskLeavesTheOldFile)
{
    test::TempFolder folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string failure = mountSmallDisk(folder.str());
        if (!failure.empty()) {
            std::fprintf(stderr, "%s\n", failure.c_str());
            std::_Exit(2);
        }
        const std::string path = folder.str() + "Quality.dat";
        const std::string old(20000, 'o');
        if (!replaceFileContents(path, old))
            std::_Exit(3);
        LogCapture log;
        if (replaceFileContents(path, std::string(60000, 'n')))
            std::_Exit(4); // reported success on a full disk
        if (!log.contains("No space left on device"))
            std::_Exit(5);
        if (readFile(path) != old)
            std::_Exit(6); // the old contents were lost
        if (entriesIn(folder.path()) != 1)
            std::_Exit(7); // a temporary file was left behind
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 2: no small disk; 3: the first write failed; 4: success reported; 5: no log line; 6: old file lost;
    // 7: temporary file left.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace zemora
