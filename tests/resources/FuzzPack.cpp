// Fuzz target: a scrambled pack of any content is refused or read member by member without a crash. A crash
// (inside zziplib or here) writes the input that caused it to "fuzz_pack-crash.oa" in the working folder.
#include "platform/Log.h"
#include "resources/ScrambledZip.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

const std::uint8_t* gInput = nullptr;
std::size_t gInputSize = 0;

void reportCrash(int signal)
{
    const int fd = ::open("fuzz_pack-crash.oa", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        if (gInput && ::write(fd, gInput, gInputSize) < 0)
            signal = -signal;
        ::close(fd);
    }
    const char message[] = "fuzz_pack: crash; the input is in fuzz_pack-crash.oa\n";
    if (::write(2, message, sizeof message - 1) < 0)
        signal = -signal;
    std::signal(signal < 0 ? -signal : signal, SIG_DFL);
    std::raise(signal < 0 ? -signal : signal);
}

struct CrashReporter {
    CrashReporter()
    {
        for (const int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
            std::signal(s, &reportCrash);
        zemora::setDebugOutputEnabled(false);
    }
} gCrashReporter;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gInput = data;
    gInputSize = size;
    const int fd = memfd_create("fuzz-pack", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        return 0;
    }
    int error = 0;
    ZZIP_DIR* dir = zemora::openScrambledZip("/proc/self/fd/" + std::to_string(fd), error);
    if (dir) {
        ZZIP_DIRENT entry;
        char buffer[4096];
        while (zzip_dir_read(dir, &entry)) {
            ZZIP_FILE* file = zzip_file_open(dir, entry.d_name, ZZIP_ONLYZIP | ZZIP_CASELESS);
            if (!file)
                continue;
            while (zzip_file_read(file, buffer, sizeof buffer) > 0) {
            }
            zzip_seek(file, 0, SEEK_SET);
            zzip_file_read(file, buffer, 16);
            zzip_file_close(file);
        }
        zzip_dir_close(dir);
    }
    ::close(fd);
    return 0;
}
