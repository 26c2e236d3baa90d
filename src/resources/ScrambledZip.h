#pragma once
// The scrambled pack format: an ordinary ZIP archive with every byte XOR-ed with one key, so ordinary ZIP tools
// cannot open it. This layer is free of the rendering library: it unscrambles, checks a pack's structure against
// its length before zziplib parses it, and opens it through zziplib with the unscrambling read handler.
#include <cstddef>
#include <cstdint>
#include <string>

#include <zzip/plugin.h>
#include <zzip/zzip.h>

namespace zemora {

constexpr std::uint8_t kScrambleKey = 0xB5;

// XOR-ing twice restores the bytes, so this both scrambles and unscrambles.
void scrambleBytes(std::uint8_t* data, std::size_t size);

// zziplib read handler: a plain read whose returned bytes are unscrambled; errors and 0 pass through untouched.
zzip_ssize_t scrambledRead(int fd, void* buffer, zzip_size_t length);

// The process-wide handler table: zziplib's defaults with the read entry replaced by scrambledRead.
zzip_plugin_io_handlers* scrambledIoHandlers();

// The extension zziplib tries after the name as given: ".OA".
zzip_strings_t* packExtensions();

// Text for a zziplib error code ("" for no error).
std::string zzipErrorDescription(int code);

// The largest member a pack may hold once unpacked; the largest texture shipped is a small fraction of it.
constexpr std::uint64_t kMaxPackMemberSize = 512ull << 20;

// Checks a scrambled pack's end record, central directory and every member's local header and data range
// against the file's length, and each member's unpacked size against its packed size (equal when stored,
// within deflate's best ratio otherwise) and kMaxPackMemberSize. Returns "" when the structure is sound,
// otherwise the reason it is not.
std::string checkPackLayout(int fd);

// The file that opening `name` would use: the name itself, else the name with ".OA" appended; "" when neither
// exists.
std::string resolvePackPath(const std::string& name);

// Opens a pack: resolves its name, checks its layout (a failed check logs one line and gives ZZIP_CORRUPTED),
// then lets zziplib read it through the scrambled handlers. Returns null with `error` set on failure.
ZZIP_DIR* openScrambledZip(const std::string& name, int& error);

} // namespace zemora
