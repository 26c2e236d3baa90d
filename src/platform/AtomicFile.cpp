#include "platform/AtomicFile.h"

#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <tinyxml.h>

namespace zemora {
namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::string& contents)
{
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// `forcedMode` -1 keeps the permissions of the file being replaced.
bool replaceWithMode(const std::string& path, const std::string& contents, int forcedMode)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        logFormat("Error: could not write \"%s\" (creating a temporary file failed: %s); the file is unchanged",
                  path.c_str(), std::strerror(errno));
        return false;
    }
    // Keep the permissions of the file being replaced; a new file gets the usual ones. The temporary file is
    // the owner's alone until then, so a private file is never readable by others, not even for a moment.
    struct stat old {};
    mode_t mode = 0644;
    if (forcedMode >= 0)
        mode = mode_t(forcedMode);
    else if (::stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    const char* failedStep = nullptr;
    int error = 0;
    auto check = [&](bool ok, const char* step) {
        if (!ok && !failedStep) {
            failedStep = step;
            error = errno;
        }
    };
    check(::fchmod(fd, mode) == 0, "setting permissions");
    check(!failedStep && writeAll(fd, contents), "writing");
    check(!failedStep && ::fsync(fd) == 0, "flushing");
    check(::close(fd) == 0, "closing");
    check(!failedStep && ::rename(temporary.c_str(), path.c_str()) == 0, "renaming");
    if (failedStep) {
        ::unlink(temporary.c_str());
        logFormat("Error: could not write \"%s\" (%s failed: %s); the file is unchanged", path.c_str(), failedStep,
                  std::strerror(error));
        return false;
    }
    // The rename reaches the disk with the folder's entry.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace

bool replaceFileContents(const std::string& path, const std::string& contents)
{
    return replaceWithMode(path, contents, -1);
}

bool replacePrivateFileContents(const std::string& path, const std::string& contents)
{
    return replaceWithMode(path, contents, 0600);
}

bool saveXmlFile(const TiXmlDocument& document, const std::string& path)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    document.Accept(&printer);
    return replaceFileContents(path, printer.Str());
}

} // namespace zemora
