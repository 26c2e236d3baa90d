/*
 * Checks and changes an administrator password kept as one text line: scheme name, PBKDF2
 * iteration count, hex salt and hex hash. check reads and validates that line on every call with
 * readHash, derives a hash from the normalised text and compares the two in constant time. With no
 * valid line, check compares the text with the factory default instead. change validates the new
 * password, draws a fresh salt and writes a new line through replacePrivateFileContents.
 */
#include "records/AdminPassword.h"

#include "platform/AtomicFile.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace zemora {

namespace {

const char* const kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Bounds on a stored iteration count: below is no protection, above would hang the menu.
constexpr long kMinIterations = 10000;
// The upper bound keeps every accepted count within int for the PBKDF2 call.
constexpr long kMaxIterations = 10000000;

using Bytes = std::vector<unsigned char>;

struct StoredHash {
    long iterations = 0;
    Bytes salt;
    Bytes hash;
};

// Lower-case hex, two digits per byte: 0xA7 becomes "a7".
std::string toHex(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Accepts lower-case digits only, the form toHex writes. "a7" gives 10 × 16 + 7 = 167, while "A7"
// or an odd length gives nothing.
std::optional<Bytes> fromHex(const std::string& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    Bytes out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            return -1;
        };
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return out;
}

std::optional<Bytes> derive(const std::string& normalised, const Bytes& salt, long iterations)
{
    Bytes hash(kHashBytes);
    // PKCS5_PBKDF2_HMAC returns 1 on success. Anything else is logged, and the caller treats the
    // missing hash as a failure.
    if (PKCS5_PBKDF2_HMAC(normalised.data(), int(normalised.size()), salt.data(), int(salt.size()), int(iterations),
                          EVP_sha256(), int(hash.size()), hash.data()) != 1) {
        logMessage("Error: the administrator password could not be hashed");
        return std::nullopt;
    }
    return hash;
}

// The stored hash, or nothing (logged) when the file is missing or damaged.
std::optional<StoredHash> readHash(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logFormat("Info: no administrator password file \"%s\"; the factory default applies", path.c_str());
        return std::nullopt;
    }
    // Anyone but the owner being able to read it is worth a line; it is closed again at once.
    struct stat info {};
    // 077 covers the group and other permission bits. Any of them set is logged, and the file is
    // reduced to owner read and write.
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        logFormat("Warning: the administrator password file \"%s\" was readable by others; now owner-only",
                  path.c_str());
        ::chmod(path.c_str(), 0600);
    }
    std::string line;
    std::getline(in, line, '\n');
    std::istringstream fields(line);
    std::string scheme, saltHex, hashHex, rest;
    StoredHash stored;
    fields >> scheme >> stored.iterations >> saltHex >> hashHex;
    const std::optional<Bytes> salt = fromHex(saltHex);
    const std::optional<Bytes> hash = fromHex(hashHex);
    // fail() catches a missing or non-numeric field. If `fields >> rest` succeeds, there is a
    // fifth field. The salt must be at least 8 bytes (16 hex digits), and the hash exactly
    // kHashBytes.
    if (fields.fail() || (fields >> rest) || scheme != kScheme || stored.iterations < kMinIterations ||
        stored.iterations > kMaxIterations || !salt || salt->size() < 8 || !hash || hash->size() != kHashBytes) {
        logFormat("Warning: the administrator password file \"%s\" is damaged; the factory default applies",
                  path.c_str());
        return std::nullopt;
    }
    stored.salt = *salt;
    stored.hash = *hash;
    return stored;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "ÄBCDEF" is 7 bytes but 6
// code points.
std::size_t codePoints(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

AdminPassword::AdminPassword(std::string hashFile) : mHashFile(std::move(hashFile)) {}

std::string AdminPassword::settingsFile()
{
    return getSettingsFolder() + "AdminPassword.dat";
}

std::string AdminPassword::normalise(const std::string& typed)
{
    std::string out = typed;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

bool AdminPassword::check(const std::string& typed) const
{
    const std::string normalised = normalise(typed);
    const std::optional<StoredHash> stored = readHash(mHashFile);
    // Without a stored hash, plain string equality with the upper-case factory default decides.
    // Typing "k3t72q" passes too.
    if (!stored)
        return normalised == kFactoryDefault;
    const std::optional<Bytes> hash = derive(normalised, stored->salt, stored->iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return hash && CRYPTO_memcmp(hash->data(), stored->hash.data(), kHashBytes) == 0;
}

AdminPassword::Change AdminPassword::change(const std::string& password, const std::string& confirmation) const
{
    const std::string normalised = normalise(password);
    // Both texts are normalised first, so "abcdef" and "ABCDEF" agree.
    if (normalised != normalise(confirmation))
        return Change::Mismatch;
    const std::size_t length = codePoints(normalised);
    if (length < kMinLength)
        return Change::TooShort;
    if (length > kMaxLength)
        return Change::TooLong;
    Bytes salt(kSaltBytes);
    // Each change draws a new 16-byte salt, so the same password stored twice gives different
    // lines.
    if (RAND_bytes(salt.data(), int(salt.size())) != 1) {
        logMessage("Error: no random salt for the administrator password; it is unchanged");
        return Change::NotSaved;
    }
    const std::optional<Bytes> hash = derive(normalised, salt, kIterations);
    if (!hash)
        return Change::NotSaved;
    // The line is written at kIterations, whatever count the old line used.
    const std::string line =
        std::string(kScheme) + " " + std::to_string(kIterations) + " " + toHex(salt) + " " + toHex(*hash) + "\n";
    if (!replacePrivateFileContents(mHashFile, line))
        return Change::NotSaved;
    logMessage("Info: the administrator password was changed");
    return Change::Changed;
}

} // namespace zemora
