/*
 * Unit tests for application support code. They cover version string formatting, guest user name
 * matching, choice of the lesson root folder, and the memory check that unloads from 900 MB. They
 * also cover the settings file: creation with defaults, reading the hardware mode and language,
 * signed default layers, and behaviour on a full disk or in an unwritable folder. Each settings
 * case uses a fresh temporary folder and captures the log to check the messages written.
 */
#include "app/AppVersion.h"
#include "app/MemoryCheck.h"
#include "app/SettingsFile.h"
#include "app/VelmorApplication.h"
#include "platform/LogCapture.h"

#include "../platform/TempFolder.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <sstream>

namespace zemora {
namespace {

TEST(AppVersion, ComponentCounts)
{
    const VersionRecord withSuffix{{2, 1, 2, 220923}, "beta"};
    // The number is how many components to print; 5 appends the suffix. Out-of-range counts clamp,
    // 0 to one component and 9 to all five.
    const std::pair<int, const char*> cases[] = {
        {1, "2"},           {2, "2.1"},
        {3, "2.1.2"},       {4, "2.1.2.220923"},
        {5, "2.1.2.220923beta"}, {0, "2"}, // out of range: clamped
        {9, "2.1.2.220923beta"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(formatVersion(withSuffix, n), text) << n;
    // The application's own version prints with no suffix after its four numbers.
    EXPECT_EQ(formatVersion(applicationVersion(), 5), "2.1.2.220923");
}

TEST(VelmorApplication, GuestUserComparesTheWholeName)
{
    // Only an exact, case-sensitive match counts. The 12-character string has "x" after an
    // embedded NUL, so a comparison that stopped at the NUL would wrongly accept it.
    const std::pair<std::string, bool> cases[] = {
        {"Guest User", true},
        {"Guest", false},
        {"Guest User2", false},
        {"guest user", false},
        {std::string("Guest User\0x", 12), false},
        {"", false},
    };
    for (const auto& [name, guest] : cases)
        EXPECT_EQ(VelmorApplication::isGuestUserName(name), guest) << name;
}

TEST(VelmorApplication, LessonRootFolderFollowsTheKind)
{
    struct Case {
        int kind, current;
        const char* folder;
    };
    // Kind 1 gives the lab folder, and kinds 0 and 3 give freestyle. Kind 2 follows the current
    // value: 1 gives lab, while 0 and 7 give freestyle.
    const Case cases[] = {
        {1, 0, "../../tutorials/lab"},       {0, 1, "../../tutorials/freestyle"},
        {3, 1, "../../tutorials/freestyle"}, {2, 1, "../../tutorials/lab"},
        {2, 0, "../../tutorials/freestyle"}, {2, 7, "../../tutorials/freestyle"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VelmorApplication::lessonRootFolder(c.kind, c.current), c.folder) << c.kind << "/" << c.current;
}

TEST(MemoryCheck, UnloadsFromNineHundredMegabytes)
{
    struct Case {
        std::uint64_t megabytes;
        bool unloads;
        const char* line;
    };
    const Case cases[] = {
        {899, false, "Skipping unload...899MB used"},
        {900, true, "Unload, was 900MB, now 700MB"},
        {1500, true, "Unload, was 1500MB, now 700MB"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Bytes: the megabytes shifted left by 20, plus 12345 extra bytes that must not change the
        // reported figure, so 899 MB plus change still reads 899.
        std::uint64_t workingSet = (c.megabytes << 20) + 12345;
        int unloads = 0;
        // The check is given a reader for the working set and an unload action. The action counts
        // its calls and drops the working set to 700 MB, which is the "now" figure in the expected
        // line.
        const std::string line = runMemoryCheck({[&] { return workingSet; },
                                                 [&] {
                                                     ++unloads;
                                                     workingSet = 700ull << 20;
                                                 }});
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(unloads, c.unloads ? 1 : 0);
        EXPECT_TRUE(log.contains(c.line));
    }
}

// Reads the whole file into a string; a file that cannot be opened gives an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SettingsFile, CreatedWithDefaultsWhenMissing)
{
    test::TempFolder folder;
    const LanguageDefault language = readOrCreateSettings(folder.str());
    EXPECT_EQ(language.language, "en");
    EXPECT_EQ(language.locale, "GB");

    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(folder.str() + "Settings.dat"));
    const TiXmlDeclaration* declaration = doc.FirstChild()->ToDeclaration();
    ASSERT_NE(declaration, nullptr);
    EXPECT_STREQ(declaration->Version(), "1.0");
    EXPECT_STREQ(declaration->Encoding(), "utf-8");
    EXPECT_STREQ(declaration->Standalone(), "no");
    // The language element is looked up under the root before the root's name is checked.
    const TiXmlElement* element = doc.RootElement()->FirstChildElement("language_default");
    ASSERT_NE(element, nullptr);
    EXPECT_STREQ(doc.RootElement()->Value(), "settings");
    EXPECT_STREQ(element->Attribute("language"), "en");
    EXPECT_STREQ(element->Attribute("locale"), "GB");
    const TiXmlElement* hardware = doc.RootElement()->FirstChildElement("hardware_mode");
    ASSERT_NE(hardware, nullptr) << "the setting is there to be found and edited";
    EXPECT_STREQ(hardware->Attribute("value"), "auto");
}

TEST(SettingsFile, HardwareMode)
{
    using S = HardwareModeSetting;
    // The cases cover a missing element (Auto with no warning) and an unknown value (Auto with a
    // warning naming it). Truncated XML also falls back to Auto, without that warning.
    const struct {
        const char* content; // nullptr: no file
        S setting;
        bool warns;
    } cases[] = {
        {nullptr, S::Auto, false},
        {"<settings><language_default language=\"de\" locale=\"DE\"/></settings>", S::Auto, false},
        {"<settings><hardware_mode value=\"required\"/></settings>", S::Required, false},
        {"<settings><hardware_mode value=\"off\"/></settings>", S::Off, false},
        {"<settings><hardware_mode value=\"auto\"/></settings>", S::Auto, false},
        {"<settings><hardware_mode value=\"always\"/></settings>", S::Auto, true},
        {"<settings><hardware_mode", S::Auto, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        test::TempFolder folder;
        if (c.content)
            std::ofstream(folder.str() + "Settings.dat") << c.content;
        LogCapture log;
        EXPECT_EQ(readHardwareModeSetting(folder.str()), c.setting);
        EXPECT_EQ(log.contains("unknown hardware mode \"always\""), c.warns);
    }
}

TEST(SettingsFile, ExistingFileIsReadAndKept)
{
    struct Case {
        const char* content;
        const char* language;
        const char* locale;
        bool logsError;
    };
    // A missing locale falls back to GB. Truncated XML, a wrong root element and an empty file all
    // give en/GB and log an error, yet the file is left as it was.
    const Case cases[] = {
        {"<settings><language_default language=\"de\" locale=\"DE\"/></settings>", "de", "DE", false},
        {"<settings><language_default language=\"fr\"/></settings>", "fr", "GB", false},
        {"<settings><language_default", "en", "GB", true},
        {"<other><language_default language=\"de\"/></other>", "en", "GB", true},
        {"", "en", "GB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        test::TempFolder folder;
        const std::string path = folder.str() + "Settings.dat";
        std::ofstream(path) << c.content;
        LogCapture log;
        const LanguageDefault language = readOrCreateSettings(folder.str());
        EXPECT_EQ(language.language, c.language);
        EXPECT_EQ(language.locale, c.locale);
        EXPECT_EQ(log.contains("Error:"), c.logsError);
        EXPECT_EQ(readFile(path), c.content); // never overwritten
    }
}

// The file goes through the layered loader: a `defaults` layer is only taken when it is signed, and the
// file's own language survives a rejected layer.
TEST(SettingsFile, DefaultsLayerMustBeSigned)
{
    // The shared file carries no signature, so its layer is rejected and the file's own language
    // stands.
    test::TempFolder folder;
    std::ofstream(folder.str() + "Shared.dat")
        << "<settings><language_default language=\"de\" locale=\"AT\"/></settings>";
    std::ofstream(folder.str() + "Settings.dat")
        << "<settings defaults=\"Shared.dat\"><language_default language=\"it\" locale=\"IT\"/></settings>";
    LogCapture log;
    const LanguageDefault language = readOrCreateSettings(folder.str());
    EXPECT_EQ(language.language, "it");
    EXPECT_EQ(language.locale, "IT");
    EXPECT_TRUE(log.contains("Invalid Signature"));
}

// A full disk while the defaults are written leaves no half-written file that later starts would keep reading.
TEST(SettingsFile, FullDiskLeavesNoPartialFile)
{
    test::TempFolder folder;
    {
        // While the limit is in scope, writing the defaults fails, but the call still returns the
        // default language.
        test::FileSizeLimit limit(20);
        LogCapture log;
        EXPECT_EQ(readOrCreateSettings(folder.str()).language, "en");
        EXPECT_TRUE(log.contains("could not write"));
    }
    // Once the limit is gone no file remains, and the next call writes a complete one.
    EXPECT_FALSE(std::filesystem::exists(folder.str() + "Settings.dat"));
    readOrCreateSettings(folder.str());
    EXPECT_NE(readFile(folder.str() + "Settings.dat").find("language=\"en\" locale=\"GB\""), std::string::npos);
}

TEST(SettingsFile, UnwritableFolderGivesDefaults)
{
    LogCapture log;
    // The folder cannot be created under /proc, so nothing is written and the defaults are
    // returned.
    const LanguageDefault language = readOrCreateSettings("/proc/no-such-folder/");
    EXPECT_EQ(language.language, "en");
    EXPECT_TRUE(log.contains("could not write"));
}

} // namespace
} // namespace zemora
