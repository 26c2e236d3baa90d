// Fuzz target: a scrambled pack of any content is refused, or read member by member through the archive and
// stream the rendering library uses, without a crash, a hang or an allocation beyond what the pack can hold. A
// crash (inside zziplib or here) writes the input that caused it to "fuzz_pack-crash.oa" in the working folder;
// a read loop that does not end where the stream says it does counts as a crash.
#include "platform/Log.h"
#include "resources/ObfuscatedZip.h"

#include <OGRE/OgreException.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <cstdlib>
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

// Reads the whole member the way the rendering library's loaders do: until eof(), in blocks.
void readToEnd(Ogre::DataStream& stream)
{
    char buffer[4096];
    const std::size_t limit = stream.size() + 2; // every read but the last returns at least one byte
    for (std::size_t reads = 0; !stream.eof(); ++reads) {
        if (reads > limit)
            std::abort();
        stream.read(buffer, sizeof buffer);
    }
}

void readPack(const std::string& name)
{
    zemora::ObfuscatedZip archive(name, "OA");
    archive.load();
    const Ogre::FileInfoListPtr members = archive.listFileInfo(true, false);
    for (const Ogre::FileInfo& member : *members) {
        Ogre::DataStreamPtr stream = archive.open(member.filename);
        if (!stream)
            continue;
        try {
            stream->getAsString();
            stream->seek(0);
            readToEnd(*stream);
            stream->seek(0);
            stream->skip(16);
            char head[16];
            stream->read(head, sizeof head);
        } catch (const Ogre::Exception&) {
            // Damaged data inside a member: the stream reports it, the next member is read.
        }
    }
}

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
    try {
        readPack("/proc/self/fd/" + std::to_string(fd));
    } catch (const Ogre::Exception&) {
        // A pack that cannot be opened is refused with the archive's exception.
    }
    ::close(fd);
    return 0;
}
