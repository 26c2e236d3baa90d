// The administrator password: the factory default in any letter case, a new password kept only as a salted hash
// in an owner-only file, and a missing or damaged file falling back to the default with a log line.
#include "platform/LogCapture.h"
#include "records/AdminPassword.h"

#include "../platform/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace zemora {
namespace {

std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

class AdminPasswordTest : public ::testing::Test {
protected:
    test::TempFolder mFolder;
    std::string mFile = mFolder.str() + "AdminPassword.dat";
    AdminPassword mPassword{mFile};
};

TEST_F(AdminPasswordTest, WithoutAFileTheFactoryDefaultOpensInAnyLetterCaseAndNothingElseDoes)
{
    const struct {
        const char* typed;
        bool opens;
    } cases[] = {
        {"K3T72Q", true},   {"k3t72q", true},  {"K3t72Q", true},
        {"K3T72", false},   {"K3T72QQ", false}, {"", false},
        {" K3T72Q", false}, // blanks are part of what was typed
        {"K3T72O", false},  // a letter O for the zero-like Q is still wrong
    };
    LogCapture log;
    for (const auto& c : cases)
        EXPECT_EQ(mPassword.check(c.typed), c.opens) << '"' << c.typed << '"';
    EXPECT_TRUE(log.contains("no administrator password file")) << "the fallback to the default is logged";
}

TEST_F(AdminPasswordTest, ANewPasswordReplacesTheDefaultAndIsStoredOnlyAsAnOwnerOnlySaltedHash)
{
    ASSERT_EQ(mPassword.change("Bronchus7", "bronchus7"), AdminPassword::Change::Changed);

    EXPECT_TRUE(mPassword.check("BRONCHUS7"));
    EXPECT_TRUE(mPassword.check("bronchus7"));
    EXPECT_FALSE(mPassword.check("bronchus"));
    EXPECT_FALSE(mPassword.check("K3T72Q")) << "the factory default no longer opens the menu";

    EXPECT_EQ(modeOf(mFile), 0600u);
    const std::string stored = read(mFile);
    EXPECT_EQ(stored.find("BRONCHUS7"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("bronchus7"), std::string::npos) << stored;
    EXPECT_EQ(stored.rfind("pbkdf2-sha256 ", 0), 0u) << stored;

    // The same password again gets a fresh salt, so the file differs, and still opens.
    ASSERT_EQ(mPassword.change("bronchus7", "bronchus7"), AdminPassword::Change::Changed);
    EXPECT_NE(read(mFile), stored);
    EXPECT_TRUE(mPassword.check("Bronchus7"));
}

TEST_F(AdminPasswordTest, ARefusedChangeLeavesTheOldPasswordInForce)
{
    const struct {
        std::string password;
        std::string repeated;
        AdminPassword::Change result;
    } cases[] = {
        {"Carina1", "Carina2", AdminPassword::Change::Mismatch},
        {"abcde", "abcde", AdminPassword::Change::TooShort}, // 5 characters
        {"", "", AdminPassword::Change::TooShort},
        {std::string(65, 'x'), std::string(65, 'X'), AdminPassword::Change::TooLong},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mPassword.change(c.password, c.repeated), c.result) << c.password;
        EXPECT_FALSE(std::ifstream(mFile).good()) << "nothing was written for " << c.password;
        EXPECT_TRUE(mPassword.check("k3t72q"));
    }
    // The limits themselves are allowed: 6 and 64 characters.
    EXPECT_EQ(mPassword.change("abcdef", "ABCDEF"), AdminPassword::Change::Changed);
    EXPECT_EQ(mPassword.change(std::string(64, 'y'), std::string(64, 'y')), AdminPassword::Change::Changed);
    EXPECT_TRUE(mPassword.check(std::string(64, 'Y')));
}

TEST_F(AdminPasswordTest, ADamagedFileFallsBackToTheDefaultWithALogLine)
{
    ASSERT_EQ(mPassword.change("Trachea9", "Trachea9"), AdminPassword::Change::Changed);
    const std::string good = read(mFile);
    std::istringstream fields(good);
    std::string scheme, iterations, salt, hash;
    fields >> scheme >> iterations >> salt >> hash;

    const struct {
        const char* what;
        std::string contents;
    } cases[] = {
        {"empty", ""},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"another scheme", "md5 " + iterations + " " + salt + " " + hash + "\n"},
        {"too few iterations", scheme + " 1 " + salt + " " + hash + "\n"},
        {"absurd iterations", scheme + " 999999999999 " + salt + " " + hash + "\n"},
        {"not hex", scheme + " " + iterations + " " + salt + " " + std::string(hash.size(), 'g') + "\n"},
        {"short hash", scheme + " " + iterations + " " + salt + " " + hash.substr(0, 10) + "\n"},
        {"trailing field", scheme + " " + iterations + " " + salt + " " + hash + " extra\n"},
        {"binary", std::string("\0\xff\x01pbkdf2", 9)},
    };
    for (const auto& c : cases) {
        write(mFile, c.contents);
        LogCapture log;
        EXPECT_TRUE(mPassword.check("K3T72Q")) << c.what;
        EXPECT_FALSE(mPassword.check("Trachea9")) << c.what;
        EXPECT_TRUE(log.contains("is damaged; the factory default applies")) << c.what;
    }
    // A flipped bit of the hash is a wrong password, not a damaged file: neither opens.
    std::string flipped = good;
    flipped[flipped.size() - 2] = flipped[flipped.size() - 2] == '0' ? '1' : '0';
    write(mFile, flipped);
    EXPECT_FALSE(mPassword.check("Trachea9"));
    EXPECT_FALSE(mPassword.check("K3T72Q"));
}

TEST_F(AdminPasswordTest, AFileOthersCouldReadIsMadeOwnerOnlyAndAFailedWriteChangesNothing)
{
    ASSERT_EQ(mPassword.change("Glottis4", "Glottis4"), AdminPassword::Change::Changed);
    ASSERT_EQ(::chmod(mFile.c_str(), 0644), 0);
    LogCapture log;
    EXPECT_TRUE(mPassword.check("glottis4"));
    EXPECT_EQ(modeOf(mFile), 0600u);
    EXPECT_TRUE(log.contains("was readable by others"));

    // Rewriting a file that was 0644 still gives an owner-only file.
    ASSERT_EQ(::chmod(mFile.c_str(), 0644), 0);
    ASSERT_EQ(mPassword.change("Glottis5", "Glottis5"), AdminPassword::Change::Changed);
    EXPECT_EQ(modeOf(mFile), 0600u);

    // A settings folder that does not exist: the change is refused and reported, nothing else moves.
    AdminPassword nowhere(mFolder.str() + "missing/AdminPassword.dat");
    EXPECT_EQ(nowhere.change("Glottis6", "Glottis6"), AdminPassword::Change::NotSaved);
    EXPECT_TRUE(nowhere.check("K3T72Q"));
    EXPECT_TRUE(mPassword.check("Glottis5"));
}

} // namespace
} // namespace zemora
