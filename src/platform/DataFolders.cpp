/*
 * Resolves the data root once, lazily and under a lock, and builds every sub-folder path from it,
 * creating the folder on each call. setDataRoot may run before or after the first lookup; both
 * mark the root as set, so the password database is then no longer consulted.
 */
#include "platform/DataFolders.h"

#include "platform/Log.h"

#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace zemora {
namespace {

// Guards gRoot and gRootSet together, because any thread may ask for a folder.
std::mutex gRootMutex;
bool gRootSet = false;
std::string gRoot;

std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string root()
{
    std::lock_guard<std::mutex> lock(gRootMutex);
    if (!gRootSet) {
        gRoot = systemDataRoot();
        gRootSet = true;
    }
    return gRoot;
}

// An empty root stops here: no folder is created and the caller gets "".
std::string subFolder(const std::string& relative)
{
    const std::string base = root();
    if (base.empty())
        return {};
    const std::string path = base + relative;
    ensureFolder(path);
    return path;
}

} // namespace

std::string systemDataRoot()
{
    // The sysconf hint may be -1, and 16384 bytes is used then. A buffer that is too small makes
    // getpwuid_r fail, which also yields "".
    const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result || !result->pw_dir ||
        result->pw_dir[0] == '\0')
        return {};
    return withSlash(result->pw_dir) + ".local/share/Zemora2/";
}

void setDataRoot(const std::string& newRoot)
{
    std::lock_guard<std::mutex> lock(gRootMutex);
    gRoot = withSlash(newRoot);
    gRootSet = true;
}

bool ensureFolder(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    // Errors are ignored here and is_directory decides, so a folder that already existed counts as
    // success.
    std::filesystem::create_directories(path, ec);
    if (std::filesystem::is_directory(path, ec))
        return true;
    logFormat("Error: could not create folder \"%s\"", path.c_str());
    return false;
}

std::string getDataFolder() { return subFolder(""); }
std::string getSettingsFolder() { return subFolder("Settings/"); }
std::string getTempFolder() { return subFolder("Temp/"); }
std::string getUsersFolder() { return subFolder("Users/"); }
std::string getArchivedUsersFolder() { return subFolder("Users/_archived/"); }
std::string getShaderCacheFolder() { return subFolder("GPUMicroCodeCache/"); }

std::string getShaderCacheFile()
{
    const std::string folder = getShaderCacheFolder();
    return folder.empty() ? std::string() : folder + "001.cache";
}

} // namespace zemora
