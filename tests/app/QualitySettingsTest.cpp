// The render quality rules against a table of render systems: device and video mode choice, level letters, the
// generated file, applying it and the fallbacks to the render system the GUI can draw on.
#include "app/QualitySettings.h"
#include "platform/LogCapture.h"

#include "../platform/TempFolder.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <map>

namespace zemora {
namespace {

// The exact names the table and the rules compare. kGl is the system every fallback test expects
// to end up selected. kGl3 is in the fallback test's table but must not be the one selected.
const char* const kGl = "OpenGL Rendering Subsystem";
const char* const kGl3 = "OpenGL 3+ Rendering Subsystem";

// Render systems as a table; records what the rules set and select.
class TableCatalog : public RenderSystemCatalog {
public:
    // Takes the systems by value and moves them in, so each test owns its table and setOption
    // edits only that copy.
    explicit TableCatalog(std::vector<RenderSystemInfo> systems) : mSystems(std::move(systems)) {}

    std::vector<RenderSystemInfo> renderSystems() const override { return mSystems; }
    // Looks up the named system, then the named option, and overwrites currentValue without
    // checking it against the option's possible values. It returns false and changes nothing when
    // either name is absent, as for the "Gone" subsystem in the apply test.
    bool setOption(const std::string& system, const std::string& option, const std::string& value) override
    {
        for (RenderSystemInfo& info : mSystems)
            if (info.name == system)
                for (ConfigOptionInfo& o : info.options)
                    if (o.name == option) {
                        o.currentValue = value;
                        return true;
                    }
        return false;
    }
    // Selection only records the name, and only for a system in the table. An unknown name returns
    // false and keeps the earlier selection.
    bool select(const std::string& system) override
    {
        for (const RenderSystemInfo& info : mSystems)
            if (info.name == system) {
                mSelected = system;
                return true;
            }
        return false;
    }
    // Stays empty until a select succeeds, which is what NoRenderSystemInstalled relies on.
    std::string selected() const override { return mSelected; }

    // Lookup used only by the tests to read back what the rules set.
    std::string value(const std::string& system, const std::string& option) const
    {
        for (const RenderSystemInfo& info : mSystems)
            if (info.name == system)
                for (const ConfigOptionInfo& o : info.options)
                    if (o.name == option)
                        return o.currentValue;
        // No option has this value, so a missing system or option fails the comparison instead of
        // matching an empty value.
        return "<none>";
    }

private:
    std::vector<RenderSystemInfo> mSystems;
    std::string mSelected;
};

// An OpenGL entry with four options. Video Mode starts on the first mode, or on an empty value
// when the list is empty, so glSystem({}) models a device that reports no modes.
RenderSystemInfo glSystem(std::vector<std::string> modes = {"800 x 600", "1280 x 1024"})
{
    return {kGl,
            {{"FSAA", "0", {"0", "2", "4"}},
             {"Full Screen", "No", {"No", "Yes"}},
             {"VSync", "No", {"No", "Yes"}},
             {"Video Mode", modes.empty() ? "" : modes.front(), modes}}};
}

// A system with only a Rendering Device option. It starts on the first device, or on an empty
// value when there are none.
RenderSystemInfo deviceSystem(const std::string& name, std::vector<std::string> devices)
{
    return {name, {{"Rendering Device", devices.empty() ? "" : devices.front(), devices}}};
}

TEST(QualityRules, FilterByNameIgnoresCaseAndKeepsOrder)
{
    // The first call keeps the names that contain the text in any letter case. With true as the
    // third argument, the call keeps the names that do not contain it. Both keep the list's order,
    // and an empty text matches every name.
    const std::vector<std::string> list = {"Intel HD", "nvidia GTX", "Microsoft Basic", "NVIDIA Quadro"};
    EXPECT_EQ(filterByName(list, "NVIDIA"), (std::vector<std::string>{"nvidia GTX", "NVIDIA Quadro"}));
    EXPECT_EQ(filterByName(list, "nvidia", true), (std::vector<std::string>{"Intel HD", "Microsoft Basic"}));
    EXPECT_TRUE(filterByName(list, "AMD").empty());
    EXPECT_EQ(filterByName(list, "").size(), list.size());
}

TEST(QualityRules, BestRenderingDevice)
{
    // Each case pairs a device list with the expected pick, and name matching ignores case (intel,
    // INTEL; microsoft, Microsoft). An empty expected string means no pick is made. That happens
    // for a lone Intel device, for an empty list, and for a list whose only other names are Matrox
    // and S3.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"NVIDIA GeForce GT 740M", "Intel(R) HD Graphics 4600"}, "Intel(R) HD Graphics 4600"},
        {{"Intel(R) UHD 620", "NVIDIA GeForce GTX 1050"}, "NVIDIA GeForce GTX 1050"},
        {{"Intel(R) UHD 620", "AMD Radeon RX 580"}, "AMD Radeon RX 580"},  // by "RADEON"
        {{"intel Iris", "Microsoft Basic Render Driver", "Matrox G200"}, "Matrox G200"},
        {{"INTEL Iris", "microsoft basic", "Matrox G200", "AMD FirePro W2100"}, "AMD FirePro W2100"},
        {{"INTEL Iris", "microsoft basic", "Matrox G200", "S3 Chrome"}, ""},
        {{"Intel(R) HD Graphics 4600"}, ""},
        {{}, ""},
    };
    for (const auto& [devices, expected] : cases)
        EXPECT_EQ(chooseBestRenderingDevice(devices), expected) << (devices.empty() ? "" : devices.back());
}

TEST(QualityRules, VideoModeNearest1366x768At32Bits)
{
    struct Case {
        std::vector<std::string> modes;
        std::string value;
        bool warning;
    };
    // In the first list only 1366 x 768 has the wished size, so it wins at 16 bits, with a warning
    // for the depth. 1600 x 900 beats 1920 x 1080 as the nearer size but warns because it is not
    // exact. In the tie case each mode is 34 away in one dimension (1400-1366, 1366-1332,
    // 802-768), so the first one listed wins. An empty list returns the wish itself with a
    // warning. An unreadable entry and one with an overflowing width still give a result: the
    // overflowing one.
    const Case cases[] = {
        {{"1280 x 1024 @ 32-bit colour", "1366 x 768 @ 16-bit colour", "1920 x 1080 @ 32-bit colour"},
         "1366 x 768 @ 16-bit colour", true},
        {{"1920 x 1080 @ 32-bit colour", "1366 x 768 @ 32-bit colour"}, "1366 x 768 @ 32-bit colour", false},
        // Without a colour depth a mode counts as 32 bits.
        {{"1280 x 1024", "1366 x 768", "1920 x 1080"}, "1366 x 768", false},
        {{"1920 x 1080", "1600 x 900"}, "1600 x 900", true},
        // A full tie goes to the earlier mode.
        {{"1400 x 768", "1332 x 768", "1366 x 802"}, "1400 x 768", true},
        {{"800 x 600", "1280 x 1024"}, "1280 x 1024", true},
        {{}, "1366 x 768 @ 32-bit colour", true},
        {{"garbage", "99999999999999999999 x 768"}, "99999999999999999999 x 768", true},
    };
    for (const Case& c : cases) {
        const VideoModeChoice choice = chooseVideoMode(c.modes);
        EXPECT_EQ(choice.value, c.value);
        EXPECT_EQ(choice.warning, c.warning) << c.value;
    }
}

TEST(QualityRules, LevelLetters)
{
    // Only the five upper-case single letters map to folders. A lower-case letter, an unknown
    // letter, an empty string, two letters or a null pointer all give High.
    const std::pair<const char*, const char*> cases[] = {
        {"L", "Low"}, {"M", "Medium"}, {"H", "High"}, {"U", "Ultra"}, {"F", "Future"},
        {"u", "High"}, {"X", "High"}, {"", "High"}, {"LL", "High"}, {nullptr, "High"},
    };
    for (const auto& [letter, folder] : cases)
        EXPECT_EQ(qualityFolderForLetter(letter), folder) << (letter ? letter : "null");

    TiXmlDocument document;
    document.Parse("<quality><meshes level=\"U\"/><textures/></quality>");
    // readQualityLevel reads the level attribute of the root's child with that name. A child
    // without the attribute, a missing child and a null root all give High.
    EXPECT_EQ(readQualityLevel(document.RootElement(), "meshes"), "Ultra");
    EXPECT_EQ(readQualityLevel(document.RootElement(), "textures"), "High");
    EXPECT_EQ(readQualityLevel(document.RootElement(), "materials"), "High");
    EXPECT_EQ(readQualityLevel(nullptr, "meshes"), "High");
}

// Flattens an element's children into strings: a comment becomes "#" plus its text, and an option
// becomes name=value. This lets the generated layout, with its comment lines, be compared as one
// vector. Every child that is not a comment must be an element carrying both a name and a value
// attribute.
std::vector<std::string> children(const TiXmlElement* element)
{
    std::vector<std::string> result;
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
        result.push_back(node->ToComment() ? std::string("#") + node->Value()
                                           : std::string(node->ToElement()->Attribute("name")) + "=" +
                                                 node->ToElement()->Attribute("value"));
    return result;
}

TEST(QualityFile, GeneratedDocument)
{
    TiXmlDocument document;
    // Three modes, one of them exactly 1366 x 768. The Other system's devices are Intel and
    // Microsoft only, for which chooseBestRenderingDevice makes no pick.
    buildDefaultQualityDocument(
        document, {glSystem({"800 x 600", "1366 x 768", "1920 x 1080"}),
                   deviceSystem("Other", {"Intel HD", "Microsoft Basic"})});
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "quality");
    EXPECT_STREQ(root->Attribute("name"), "Default");
    for (const char* level : {"meshes", "textures", "materials"})
        EXPECT_STREQ(root->FirstChildElement(level)->Attribute("level"), "H");
    const TiXmlElement* settings = root->FirstChildElement("render_settings");
    // The default names the first listed system, kGl.
    EXPECT_STREQ(settings->Attribute("default"), kGl);

    const TiXmlElement* gl = settings->FirstChildElement("subsystem");
    EXPECT_STREQ(gl->Attribute("name"), kGl);
    // Each option is followed by comments listing its possible values. The generated file turns
    // Full Screen and VSync on and takes the listed 1366 x 768 mode. It leaves FSAA at 0, even
    // though 2 and 4 are offered.
    EXPECT_EQ(children(gl), (std::vector<std::string>{"FSAA=0", "#0", "#2", "#4", "Full Screen=Yes", "#No", "#Yes",
                                                      "VSync=Yes", "#No", "#Yes", "Video Mode=1366 x 768",
                                                      "#800 x 600", "#1366 x 768", "#1920 x 1080"}));
    const TiXmlElement* other = gl->NextSiblingElement("subsystem");
    // With no pick made, the first device is written, and a warning banner comes before the list
    // of devices.
    EXPECT_EQ(children(other),
              (std::vector<std::string>{"Rendering Device=Intel HD", "#****************************************",
                                        "#ZEMORA WARNING: SUITABLE VALUE NOT FOUND!",
                                        "#****************************************", "#Intel HD",
                                        "#Microsoft Basic"}));
}

// The returned element belongs to the caller's document, which must outlive it. The result is null
// when the text has no root.
TiXmlElement* parse(TiXmlDocument& document, const std::string& text)
{
    document.Parse(text.c_str());
    return document.RootElement();
}

TEST(QualityFile, ApplySetsOptionsAndSelectsDefault)
{
    TableCatalog catalog({glSystem(), deviceSystem("Other", {"Radeon_0", "Matrox_0"})});
    TiXmlDocument document;
    // The file mixes usable and broken entries: an option without a name, one without a value, a
    // device the catalog lacks, and a subsystem "Gone" the catalog lacks. applyQualityFile still
    // returns true.
    const TiXmlElement* root = parse(document, std::string(R"(<quality><materials level="L"/><render_settings default=")") +
                                                   kGl + R"("><subsystem name=")" + kGl + R"(">
          <option name="Full Screen" value="Yes"/><option name="Video Mode" value="800 x 600"/>
          <option value="orphan"/><option name="VSync"/></subsystem>
        <subsystem name="Other"><option name="Rendering Device" value="Radeon_1"/></subsystem>
        <subsystem name="Gone"><option name="FSAA" value="8"/></subsystem></render_settings></quality>)");
    LogCapture log;
    QualityFolders folders;
    EXPECT_TRUE(applyQualityFile(root, catalog, folders));
    EXPECT_EQ(folders.materials, "Low");
    // No meshes element in the file, so that folder stays at High.
    EXPECT_EQ(folders.meshes, "High");
    EXPECT_EQ(catalog.selected(), kGl);
    EXPECT_EQ(catalog.value(kGl, "Full Screen"), "Yes");
    EXPECT_EQ(catalog.value(kGl, "Video Mode"), "800 x 600");
    // VSync has no value in the file, so it keeps the table's No.
    EXPECT_EQ(catalog.value(kGl, "VSync"), "No");
    // Radeon_1 is absent but Radeon_0 is present, so Radeon_0 is set, with the warning below.
    EXPECT_EQ(catalog.value("Other", "Rendering Device"), "Radeon_0");
    EXPECT_TRUE(log.contains("Warning: Could not find Rendering Device \"Radeon_1\" so settling for \"Radeon_0\"."));
    EXPECT_TRUE(log.contains("OpenGL Rendering Subsystem selected and configured"));
}

TEST(QualityFile, RenderingDeviceLookups)
{
    struct Case {
        std::string stored;
        std::string set;
        std::string logLine;
    };
    // Each case stores one device name and checks what gets set. "GeForce" is absent as such and
    // becomes GeForce_0. "Quadro_3", "Quadro" and "_0" find nothing: each is set unchanged and
    // logs its own error.
    const Case cases[] = {
        {"GeForce", "GeForce_0", ""},
        {"Quadro_3", "Quadro_3", "ERROR: Could not find Rendering Device \"Quadro_3\" with the same or any"},
        {"Quadro", "Quadro", "ERROR: Could not find Rendering Device \"Quadro\" and no way to look"},
        {"_0", "_0", "ERROR: Could not find Rendering Device \"_0\" and no way to look"},
    };
    for (const Case& c : cases) {
        TableCatalog catalog({deviceSystem("Other", {"GeForce_0", "Radeon_0"})});
        TiXmlDocument document;
        const TiXmlElement* root = parse(document, R"(<quality><render_settings default="Other"><subsystem name="Other">)"
                                                   R"(<option name="Rendering Device" value=")" + c.stored +
                                                       R"("/></subsystem></render_settings></quality>)");
        LogCapture log;
        QualityFolders folders;
        applyQualityFile(root, catalog, folders);
        EXPECT_EQ(catalog.value("Other", "Rendering Device"), c.set) << c.stored;
        // An empty logLine means the case expects no particular log line.
        if (!c.logLine.empty()) {
            EXPECT_TRUE(log.contains(c.logLine)) << c.stored;
        }
    }
}

TEST(QualityFile, NoVideoModesRequestsTheFixedMode)
{
    // glSystem({}) reports no video modes, so the file's 640 x 480 cannot be checked against a
    // list.
    TableCatalog catalog({glSystem({})});
    TiXmlDocument document;
    const TiXmlElement* root = parse(document, std::string(R"(<quality><render_settings default=")") + kGl +
                                                   R"("><subsystem name=")" + kGl +
                                                   R"("><option name="Video Mode" value="640 x 480"/></subsystem></render_settings></quality>)");
    LogCapture log;
    QualityFolders folders;
    EXPECT_TRUE(applyQualityFile(root, catalog, folders));
    // The fixed wish replaces the file's mode, and applying still returns true.
    EXPECT_EQ(catalog.value(kGl, "Video Mode"), "1366 x 768 @ 32-bit colour");
    EXPECT_TRUE(log.contains("Warning: No valid video modes reported for this Rendering Device."));
    EXPECT_TRUE(log.contains("desktop resolution is left"));
}

// A file naming a render system that is missing, or one the GUI cannot draw on, ends on the OpenGL one.
TEST(QualityFile, UnusableDefaultFallsBackToOpenGl)
{
    // A system absent from the table, kGl3, which is present but one the GUI cannot draw on, and
    // an empty default name. All three must end on kGl.
    const std::pair<const char*, const char*> cases[] = {
        {"Direct3D11 Rendering Subsystem", "is not installed"},
        {kGl3, "the GUI cannot draw on"},
        {"", "is not installed"},
    };
    for (const auto& [name, reason] : cases) {
        test::TempFolder settings;
        std::ofstream(settings.path() / "Quality.dat")
            << "<quality><textures level=\"F\"/><render_settings default=\"" << name << "\"><subsystem name=\""
            << kGl << "\"><option name=\"Full Screen\" value=\"Yes\"/></subsystem></render_settings></quality>";
        // kGl3 comes before kGl and has no options, so ending on kGl cannot come from taking the
        // first entry.
        TableCatalog catalog({{kGl3, {}}, glSystem()});
        LogCapture log;
        const QualityFolders folders = setUpRenderQuality(settings.str(), catalog);
        EXPECT_EQ(catalog.selected(), kGl) << name;
        EXPECT_EQ(folders.textures, "Future");
        EXPECT_EQ(catalog.value(kGl, "Full Screen"), "Yes") << "the file's options stay in force";
        EXPECT_TRUE(log.contains(reason)) << name;
        EXPECT_TRUE(log.contains("Quality.dat falls back to \"OpenGL Rendering Subsystem\"")) << name;
    }
}

// The first start finds no file, then generates it and applies it. The comment appended afterwards
// is still there after the second start, so an existing file is read, not rewritten.
TEST(QualityFile, GeneratedOnceThenKept)
{
    test::TempFolder settings;
    {
        TableCatalog catalog({glSystem({"1366 x 768", "1920 x 1080"})});
        const QualityFolders folders = setUpRenderQuality(settings.str(), catalog);
        EXPECT_EQ(catalog.selected(), kGl);
        EXPECT_EQ(folders.meshes, "High");
        EXPECT_EQ(catalog.value(kGl, "Video Mode"), "1366 x 768");
        EXPECT_EQ(catalog.value(kGl, "Full Screen"), "Yes");
    }
    std::ofstream(settings.path() / "Quality.dat", std::ios::app) << "<!-- edited by hand -->";
    TableCatalog catalog({glSystem({"1366 x 768", "1920 x 1080"})});
    setUpRenderQuality(settings.str(), catalog);
    std::ifstream in(settings.path() / "Quality.dat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("edited by hand"), std::string::npos);
}

// A full disk while the file is generated leaves no half-written file: the next start generates it again.
TEST(QualityFile, FullDiskLeavesNoPartialFile)
{
    test::TempFolder settings;
    {
        // The limit is scoped so that it ends before the second start. 100 bytes is below the
        // generated file's size, so the write fails.
        test::FileSizeLimit limit(100);
        TableCatalog catalog({glSystem({"1366 x 768", "1920 x 1080"})});
        setUpRenderQuality(settings.str(), catalog);
    }
    // Not even a truncated file remains, so the next start generates a complete file that TinyXML
    // can load.
    EXPECT_FALSE(std::filesystem::exists(settings.path() / "Quality.dat"));
    TableCatalog catalog({glSystem({"1366 x 768", "1920 x 1080"})});
    setUpRenderQuality(settings.str(), catalog);
    TiXmlDocument document;
    EXPECT_TRUE(document.LoadFile((settings.path() / "Quality.dat").string()));
}

TEST(QualityFile, UnreadableFileFallsBackWindowed)
{
    // A truncated document, a root other than quality, and an empty file.
    const char* const contents[] = {"<quality><render_settings", "<other/>", ""};
    for (const char* content : contents) {
        test::TempFolder settings;
        std::ofstream(settings.path() / "Quality.dat") << content;
        TableCatalog catalog({glSystem({"800 x 600", "1280 x 1024"})});
        const QualityFolders folders = setUpRenderQuality(settings.str(), catalog);
        EXPECT_EQ(folders.materials, "High");
        EXPECT_EQ(catalog.selected(), kGl) << content;
        // Every unreadable file ends on the same windowed settings. Full Screen is No, the larger
        // of the two modes is used, and FSAA is 4, unlike the 0 the generated file writes.
        EXPECT_EQ(catalog.value(kGl, "Full Screen"), "No");
        EXPECT_EQ(catalog.value(kGl, "Video Mode"), "1280 x 1024");
        EXPECT_EQ(catalog.value(kGl, "FSAA"), "4");
    }
}

TEST(QualityFile, NoRenderSystemInstalled)
{
    test::TempFolder settings;
    // An empty table: nothing can be selected, and setUpRenderQuality returns normally after
    // logging.
    TableCatalog catalog({});
    LogCapture log;
    setUpRenderQuality(settings.str(), catalog);
    EXPECT_EQ(catalog.selected(), "");
    EXPECT_TRUE(log.contains("no render system is installed"));
}

} // namespace
} // namespace zemora
