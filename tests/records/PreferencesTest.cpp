/*
 * Tests the per-user preferences file behind loadVolume, loadLanguage, saveVolume and
 * saveLanguage. SetUp migrates a fresh database and adds the guest and anna, so both have a
 * preferences path. The guest falls back to built-in defaults (volume 3, en GB) and other users
 * fall back to the guest's values. A load that falls back writes the result into the file. Saving
 * one setting keeps the other, and a save that fails leaves the old file byte for byte.
 */
#include "RecordsFixture.h"

#include "records/Preferences.h"
#include "support/FileSizeLimit.h"

#include <fstream>

namespace zemora::test {
namespace {

class PreferencesTest : public RecordsFixture {
protected:
    void SetUp() override
    {
        RecordsFixture::SetUp();
        UserDatabase db;
        ASSERT_TRUE(db.migrate());
        db.ensureGuestUser();
        db.addUser("anna");
    }
    static void writeFile(const std::string& user, const std::string& text)
    {
        // The temporary stream is flushed and closed at the end of this statement.
        std::ofstream(preferencesPath(user)) << text;
    }
    static std::string readFile(const std::string& user)
    {
        std::ifstream in(preferencesPath(user));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(PreferencesTest, GuestFallsBackToDefaultsAndWritesThem)
{
    // No file exists yet, so this load falls back and writes the file checked below.
    EXPECT_EQ(loadVolume(kGuestUserName), 3);
    const LanguageSetting language = loadLanguage(kGuestUserName);
    EXPECT_EQ(language.language, "en");
    EXPECT_EQ(language.locale, "GB");
    const std::string file = readFile(kGuestUserName);
    EXPECT_NE(file.find("<volume value=\"3\""), std::string::npos) << file;
    EXPECT_NE(file.find("language=\"en\" locale=\"GB\""), std::string::npos) << file;
}

TEST_F(PreferencesTest, NewUserInheritsTheGuestSettings)
{
    // anna has no file yet, so her first loads take the guest's 1 and de.
    saveVolume(1, kGuestUserName);
    saveLanguage("de", "DE", kGuestUserName);
    EXPECT_EQ(loadVolume("anna"), 1);
    EXPECT_EQ(loadLanguage("anna").language, "de");
    const std::string file = readFile("anna");
    EXPECT_NE(file.find("value=\"1\""), std::string::npos) << file;
    EXPECT_NE(file.find("language=\"de\" locale=\"DE\""), std::string::npos) << file;
}

TEST_F(PreferencesTest, InvalidStoredValuesAreReplacedAndRewritten)
{
    saveVolume(2, kGuestUserName);
    saveLanguage("fr", "FR", kGuestUserName);
    struct Case {
        std::string file;
        int volume;
        std::string language;
    };
    // Volume 4, -1 and a non-number fall back to the guest's 2 while 0 is kept; a language with
    // either part empty falls back to fr while es with ES is kept; a wrong root element or text
    // that is not XML replaces both.
    const std::vector<Case> cases = {
        {"<preferences><volume value=\"4\"/><language language=\"es\" locale=\"ES\"/></preferences>", 2, "es"},
        {"<preferences><volume value=\"-1\"/></preferences>", 2, "fr"},
        {"<preferences><volume value=\"x\"/><language language=\"es\" locale=\"\"/></preferences>", 2, "fr"},
        {"<preferences><volume value=\"0\"/><language language=\"\" locale=\"ES\"/></preferences>", 0, "fr"},
        {"<settings><volume value=\"1\"/></settings>", 2, "fr"},
        {"not xml at all <<<", 2, "fr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile("anna", c.file);
        EXPECT_EQ(loadVolume("anna"), c.volume);
        EXPECT_EQ(loadLanguage("anna").language, c.language);
        // Loading again must give the same values from the file the first load rewrote.
        EXPECT_EQ(loadVolume("anna"), c.volume);
        EXPECT_EQ(loadLanguage("anna").language, c.language);
    }
    // An invalid guest value falls back to the built-in 3, not to the guest's own file.
    writeFile(kGuestUserName, "<preferences><volume value=\"9\"/></preferences>");
    EXPECT_EQ(loadVolume(kGuestUserName), 3);
}

TEST_F(PreferencesTest, SavingOneSettingKeepsTheOther)
{
    saveLanguage("it", "IT", "anna");
    // Saving the volume must keep the locale saved just before, and the reverse below.
    saveVolume(0, "anna");
    EXPECT_EQ(loadLanguage("anna").locale, "IT");
    saveLanguage("pt", "BR", "anna");
    EXPECT_EQ(loadVolume("anna"), 0);
    EXPECT_EQ(loadLanguage("anna").locale, "BR");
}

TEST_F(PreferencesTest, UnknownUserGetsTheFallbackAndNoFile)
{
    saveVolume(1, kGuestUserName);
    // There is no such user, so there is no path: loading returns the guest's 1 and saving reports
    // false.
    EXPECT_EQ(preferencesPath("nobody"), "");
    EXPECT_EQ(loadVolume("nobody"), 1);
    EXPECT_FALSE(saveVolume(2, "nobody"));
}

// A disk that fills up while the file is rewritten: the user's settings stay as they were.
TEST_F(PreferencesTest, AFailedSaveKeepsTheOldFile)
{
    const std::string old = "<?xml version=\"1.0\" ?>\n<preferences>\n    <volume value=\"1\" />\n"
                            "    <language language=\"de\" locale=\"DE\" />\n</preferences>\n";
    writeFile("anna", old);
    {
        // Scoped so the reads after the block run without the limit; the old file alone is over 32
        // bytes, so any rewrite fails.
        test::FileSizeLimit limit(32);
        EXPECT_FALSE(saveLanguage(std::string(200, 'x'), "GB", "anna"));
        EXPECT_FALSE(saveVolume(2, "anna"));
    }
    // The file must be exactly the old one, not truncated or partly replaced.
    EXPECT_EQ(readFile("anna"), old);
    EXPECT_EQ(loadVolume("anna"), 1);
    EXPECT_EQ(loadLanguage("anna").language, "de");
}

} // namespace
} // namespace zemora::test
