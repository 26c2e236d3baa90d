/*
 * Opens scrambled ZIP packs. Every byte on disk is XOR-ed with kScrambleKey, so both the up-front
 * layout check and zziplib's own reads unscramble what they read. openScrambledZip resolves the
 * name and opens the file only long enough for checkPackLayout to walk the end record, the central
 * directory and each local header through readAt. It then closes the file and hands the path to
 * zziplib with a handler table whose read entry is scrambledRead. The handler table and the
 * extension list are function-local statics shared by every open.
 */
#include "resources/ScrambledZip.h"

#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace zemora {

namespace {

// Standard ZIP record signatures, compared against little-endian reads of already unscrambled
// bytes.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
// Fixed header sizes in bytes, not counting their variable-length name, extra and comment fields.
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
// The largest comment the end record's 16-bit length field can declare.
constexpr std::size_t kMaxCommentSize = 0xFFFF;
// Method 0 means stored uncompressed; every other method is judged by deflate's ratio bound below.
constexpr std::uint16_t kStored = 0;
// Deflate cannot shrink data by more than about 1032 to 1; a member that claims more lied about its size.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to 32 bits before shifting, so the shift by 24 cannot overflow a signed
// int; callers must guarantee 4 readable bytes.
std::uint32_t le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads and unscrambles exactly `size` bytes at `offset`.
bool readAt(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        // A short read loops for the rest; 0 (end of file before `size` bytes) or -1 fails the
        // whole read.
        const ssize_t n = pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    // Unscrambling waits until the full range is in, so each byte is XOR-ed exactly once.
    scrambleBytes(out, size);
    return true;
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    // Only regular files count, so a directory with the pack's name falls through to the ".OA"
    // name.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

void scrambleBytes(std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        data[i] ^= kScrambleKey;
}

zzip_ssize_t scrambledRead(int fd, void* buffer, zzip_size_t length)
{
    const ssize_t n = ::read(fd, buffer, length);
    if (n > 0)
        scrambleBytes(static_cast<std::uint8_t*>(buffer), static_cast<std::size_t>(n));
    return n;
}

// Only the read slot differs from zziplib's defaults; seeking and size queries need no change
// because XOR keeps every byte's position and the file's length.
zzip_plugin_io_handlers* scrambledIoHandlers()
{
    // Filled once (thread-safe static initialisation): packs may be opened from more than one thread, and the
    // table never changes afterwards.
    static zzip_plugin_io_handlers handlers = [] {
        zzip_plugin_io_handlers h;
        zzip_init_io(&h, 0);
        h.fd.read = &scrambledRead;
        return h;
    }();
    return &handlers;
}

zzip_strings_t* packExtensions()
{
    // The list ends at nullptr, where zziplib stops; being static, the returned pointer outlives
    // the call.
    static zzip_strings_t extensions[] = {".OA", nullptr};
    return extensions;
}

std::string zzipErrorDescription(int code)
{
    switch (code) {
    case ZZIP_NO_ERROR: return "";
    case ZZIP_OUTOFMEM: return "Out of memory.";
    // All four directory I/O failures share one message.
    case ZZIP_DIR_OPEN:
    case ZZIP_DIR_STAT:
    case ZZIP_DIR_SEEK:
    case ZZIP_DIR_READ: return "Unable to read zip file.";
    case ZZIP_UNSUPP_COMPR: return "Unsupported compression format.";
    case ZZIP_CORRUPTED: return "Corrupted archive.";
    default: return "Unknown error.";
    }
}

// All reads go through readAt, so every field below is parsed from unscrambled bytes; the first
// problem found is returned and the rest are not checked.
std::string checkPackLayout(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return "cannot read the file's size";
    const std::uint64_t length = static_cast<std::uint64_t>(st.st_size);
    if (length < kEndRecordSize)
        return "shorter than a ZIP end record";

    // The end record sits in the last 22 bytes plus at most a 64 KiB comment; search backwards as zziplib does.
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(length, kEndRecordSize + kMaxCommentSize));
    std::vector<std::uint8_t> tail(tailSize);
    const std::uint64_t tailStart = length - tailSize;
    if (!readAt(fd, tailStart, tail.data(), tailSize))
        return "cannot read the end of the file";
    std::size_t endAt = tailSize;
    // `i-- > 0` decrements before the body, so the first offset tried is tailSize - 22, the last
    // place a whole record fits, and the search moves toward the start. A 22-byte file checks only
    // offset 0. The first match found is the one nearest the end.
    for (std::size_t i = tailSize - kEndRecordSize + 1; i-- > 0;) {
        if (le32(&tail[i]) == kEndSignature) {
            endAt = i;
            break;
        }
    }
    if (endAt == tailSize)
        return "no ZIP end record";
    const std::uint8_t* end = &tail[endAt];
    const std::uint64_t endOffset = tailStart + endAt;
    // The comment length at offset 20 must fit after the record: a record at 100 in a 200-byte
    // tail allows at most 78.
    if (endAt + kEndRecordSize + le16(end + 20) > tailSize)
        return "end record comment runs past the end of the file";
    // Disk numbers (offsets 4 and 6) must be 0, and the entries on this disk (8) must equal the
    // total (10).
    if (le16(end + 4) != 0 || le16(end + 6) != 0 || le16(end + 8) != le16(end + 10))
        return "multi-volume archives are not supported";
    // A ZIP64 locator is 20 bytes long and sits directly before the end record; it is only looked
    // for when the tail holds those bytes.
    if (endAt >= 20 && le32(end - 20) == kZip64LocatorSignature)
        return "ZIP64 archives are not supported";
    const std::uint32_t entries = le16(end + 10);
    const std::uint64_t cdSize = le32(end + 12);
    const std::uint64_t cdOffset = le32(end + 16);
    // Written as a subtraction so it cannot overflow: with cdOffset 1000 and the end record at
    // 1200, cdSize may be at most 200.
    if (cdOffset > endOffset || cdSize > endOffset - cdOffset)
        return "central directory lies outside the file";

    std::vector<std::uint8_t> cd(static_cast<std::size_t>(cdSize));
    // An empty directory skips the read; any declared entry then fails the bounds check at the
    // first loop step.
    if (cdSize > 0 && !readAt(fd, cdOffset, cd.data(), cd.size()))
        return "cannot read the central directory";
    std::size_t at = 0;
    for (std::uint32_t e = 0; e < entries; ++e) {
        if (at + kCentralHeaderSize > cd.size())
            return "central directory entry " + std::to_string(e) + " runs past the directory";
        const std::uint8_t* h = &cd[at];
        if (le32(h) != kCentralSignature)
            return "central directory entry " + std::to_string(e) + " has a bad signature";
        // Central header field offsets: method 10, sizes 20 and 24, name, extra and comment
        // lengths 28, 30 and 32, local header offset 42.
        const std::uint16_t method = le16(h + 10);
        const std::uint64_t compressed = le32(h + 20);
        const std::uint64_t uncompressed = le32(h + 24);
        const std::uint16_t nameLength = le16(h + 28);
        const std::size_t entrySize = kCentralHeaderSize + nameLength + le16(h + 30) + le16(h + 32);
        const std::uint64_t localOffset = le32(h + 42);
        if (nameLength == 0)
            return "central directory entry " + std::to_string(e) + " has no name";
        if (at + entrySize > cd.size())
            return "central directory entry " + std::to_string(e) + " runs past the directory";
        // Computed in 64 bits, so a local offset near 4 GiB cannot wrap; every local header must
        // end before the central directory.
        if (localOffset + kLocalHeaderSize > cdOffset)
            return "member " + std::to_string(e) + " starts outside the file's data";
        std::uint8_t local[kLocalHeaderSize];
        if (!readAt(fd, localOffset, local, sizeof local) || le32(local) != kLocalSignature)
            return "member " + std::to_string(e) + " has no local header";
        // The local header's own name and extra lengths (26 and 28) decide where data starts; they
        // may differ from the central copy.
        const std::uint64_t dataStart = localOffset + kLocalHeaderSize + le16(local + 26) + le16(local + 28);
        // The subtraction form keeps this overflow-free: compressed data must end at or before the
        // central directory.
        if (dataStart > cdOffset || compressed > cdOffset - dataStart)
            return "member " + std::to_string(e) + " data runs past the file's data";
        if (uncompressed > kMaxPackMemberSize)
            return "member " + std::to_string(e) + " declares more than " + std::to_string(kMaxPackMemberSize >> 20)
                + " MiB";
        // A stored member must be the same size both ways; otherwise 100 packed bytes allow at
        // most 100 * 1032 + 8 = 103208 unpacked.
        if (method == kStored ? uncompressed != compressed : uncompressed > compressed * kMaxDeflateRatio + 8)
            return "member " + std::to_string(e) + " declares " + std::to_string(uncompressed) + " bytes from "
                + std::to_string(compressed) + " stored";
        at += entrySize;
    }
    if (at > cd.size())
        return "central directory size does not match its entries";
    return "";
}

std::string resolvePackPath(const std::string& name)
{
    // The name as given is tried first, so an explicit ".OA" name or a file without the extension
    // wins.
    if (fileExists(name))
        return name;
    if (fileExists(name + ".OA"))
        return name + ".OA";
    return "";
}

ZZIP_DIR* openScrambledZip(const std::string& name, int& error)
{
    // zziplib is given this resolved path, so it opens the same file that was checked.
    const std::string path = resolvePackPath(name);
    if (path.empty()) {
        error = ZZIP_DIR_OPEN;
        return nullptr;
    }
    // O_CLOEXEC keeps the descriptor out of child processes; it is closed right after the check
    // whatever the outcome.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ZZIP_DIR_OPEN;
        return nullptr;
    }
    const std::string problem = checkPackLayout(fd);
    ::close(fd);
    if (!problem.empty()) {
        logFormat("Pack %s refused: %s.", path.c_str(), problem.c_str());
        error = ZZIP_CORRUPTED;
        return nullptr;
    }
    zzip_error_t code = ZZIP_NO_ERROR;
    ZZIP_DIR* dir = zzip_dir_open_ext_io(path.c_str(), &code, packExtensions(), scrambledIoHandlers());
    // zziplib may return null without setting a code; the fallback makes sure a null result never
    // reports ZZIP_NO_ERROR.
    error = dir ? ZZIP_NO_ERROR : static_cast<int>(code);
    if (!dir && error == ZZIP_NO_ERROR)
        error = ZZIP_DIR_OPEN;
    return dir;
}

} // namespace zemora
