#pragma once
// The administrator's password. Until one is set, the factory default "K3T72Q" opens the administrator menu; a
// password set from that menu is kept only as a salted PBKDF2-HMAC-SHA256 hash in a file of the settings folder
// that only its owner may read. The text typed is upper-cased before it is compared or hashed, so letter case never
// matters. A missing or damaged hash file falls back to the factory default with a log line.
#include <cstddef>
#include <string>

namespace zemora {

class AdminPassword {
public:
    static constexpr const char* kFactoryDefault = "K3T72Q";
    static constexpr int kIterations = 210000;
    static constexpr std::size_t kMinLength = 6;
    static constexpr std::size_t kMaxLength = 64;

    // `hashFile` is the file the hash is kept in.
    explicit AdminPassword(std::string hashFile);
    // "AdminPassword.dat" in the settings folder.
    static std::string settingsFile();

    bool check(const std::string& typed) const;

    enum class Change { Changed, TooShort, TooLong, Mismatch, NotSaved };
    // Sets a new password when both texts agree and its length is within the limits.
    Change change(const std::string& password, const std::string& confirmation) const;

    // The typed text as it is compared: ASCII letters upper-cased, every other byte as typed.
    static std::string normalise(const std::string& typed);

private:
    std::string mHashFile;
};

} // namespace zemora
