// The GUI shell in the running program under Xvfb: windows by path, made and cleared, images from files,
// scheme images, text sizes, list items, window texts kept out of translation, the GUI's clipboard on the X11
// clipboard, and the GUI fonts' Chinese glyphs.
#include "app/VelmorApplication.h"
#include "platform/LogCapture.h"
#include "records/Users.h"
#include "ui/GuiResourceProvider.h"
#include "ui/GuiShell.h"
#include "ui/VelmorListboxTextItem.h"
#include "ui/WindowPaths.h"
#include "ui/WindowTranslation.h"
#include "ui/localization/Translate.h"

#include "../app/StagedRun.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <memory>

namespace zemora {
namespace {

std::string commandOutput(const std::string& command)
{
    // The pclose deleter closes the pipe on every return. If popen fails the pointer stays null,
    // the loop never reads, and the result is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 256> buffer{};
    // fgets reads at most 255 bytes at a time, so a longer output is joined from several reads.
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get()))
        out += buffer.data();
    return out;
}

// One application serves the whole suite. The staged run is entered before the application is
// built and deleted after it, so each test shares one GUI tree and must remove the windows it
// adds.
class GuiShellWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sStaged = new test::StagedRun;
        sStaged->enter();
        sApp = new VelmorApplication;
    }
    static void TearDownTestSuite()
    {
        delete sApp;
        delete sStaged;
    }
    static test::StagedRun* sStaged;
    static VelmorApplication* sApp;
};

test::StagedRun* GuiShellWindow::sStaged = nullptr;
VelmorApplication* GuiShellWindow::sApp = nullptr;

TEST_F(GuiShellWindow, WindowsByPath)
{
    // findWindow accepts a bare root name, and its first segment may even be wrong, as below.
    CEGUI::Window* root = findWindow("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow());
    ASSERT_NE(getWindow("Root/Menu3"), nullptr);
    EXPECT_EQ(getWindow("Root/Menu3"), findWindow("Root/Menu3"));
    // findWindow ignores a wrong first segment, while getWindow needs the whole path from "Root".
    EXPECT_EQ(findWindow("Anything/Menu3/BodyFooter"), getWindow("Root/Menu3/BodyFooter"));
    // A path that does not start at the root finds nothing rather than searching below it.
    EXPECT_EQ(getWindow("Menu3"), nullptr);
    EXPECT_EQ(getWindow("Root/NoSuchWindow"), nullptr);
    EXPECT_EQ(findWindow("Root/Menu3/NoSuchWindow"), nullptr);
}

TEST_F(GuiShellWindow, MadeWindowsGetUniqueNamesAndContainersKeepTheLibrarysChildren)
{
    CEGUI::Window* a = createWindow("DefaultWindow");
    CEGUI::Window* b = createWindow("DefaultWindow");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->getName(), b->getName());
    EXPECT_EQ(std::string(a->getName().c_str()).rfind("unique", 0), 0u);
    // An unknown window type yields null instead of letting the library's exception escape.
    EXPECT_EQ(createWindow("NoSuch/Type"), nullptr);

    auto* pane = static_cast<CEGUI::ScrollablePane*>(createWindow("TaharezLook/ScrollablePane"));
    ASSERT_NE(pane, nullptr);
    findWindow("Root")->addChild(pane);
    // The pane's own children are counted before any content is added, so the check below can show
    // that clearing left them in place.
    const size_t ownChildren = pane->getChildCount();
    pane->addChild(a);
    pane->addChild(b);
    // A scrollable pane hands children added to it to its automatic container, so that is where
    // they are counted.
    CEGUI::Window* content = pane->getChild("__auto_container__");
    ASSERT_EQ(content->getChildCount(), 2u);
    clearContainer(pane);
    EXPECT_EQ(content->getChildCount(), 0u);
    EXPECT_EQ(pane->getChildCount(), ownChildren) << "the pane's scroll bars and content pane stay";

    CEGUI::Window* doomed = pane;
    // destroyWindow takes the pointer by reference and nulls it, which the next check relies on.
    destroyWindow(doomed);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_FALSE(findWindow("Root")->isChild(pane));
}

TEST_F(GuiShellWindow, ImagesFromFilesAndTheScheme)
{
    // The resource group "gui" resolves under "../../media/", while an absolute folder is used as
    // given, spaces and all.
    EXPECT_EQ(imageFilePath("gui", "Placeholder.png"), "../../media/gui/Placeholder.png");
    EXPECT_EQ(imageFilePath("/data/My Pictures", "a b.png"), "/data/My Pictures/a b.png");
    // Backslashes and "|" become "/", and blanks become "-".
    EXPECT_EQ(imageNameForPath("..\\media|x/my picture.png"), "../media/x/my-picture.png");

    CEGUI::Image* image = loadImage("gui", "Placeholder.png");
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->getRenderedSize().d_width, 0.0f);
    EXPECT_EQ(loadImage("gui", "Placeholder.png"), image) << "an image already loaded is shared";
    // The third argument forces a fresh load, and the image stays defined under its path name.
    CEGUI::Image* reloaded = loadImage("gui", "Placeholder.png", true);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(CEGUI::ImageManager::getSingleton().isDefined("../../media/gui/Placeholder.png"));
    // Unloading undefines the name and nulls the caller's pointer.
    unloadImage(reloaded);
    EXPECT_EQ(reloaded, nullptr);
    EXPECT_FALSE(CEGUI::ImageManager::getSingleton().isDefined("../../media/gui/Placeholder.png"));

    // Collects log lines for as long as it exists, so the missing file's error can be checked.
    LogCapture log;
    EXPECT_EQ(loadImage("gui", "Missing.png"), nullptr);
    EXPECT_TRUE(log.contains("ERROR: [generateSingleImage()] File does not exist: ../../media/gui/Missing.png"));
    EXPECT_EQ(loadImage("gui", "Velmor.layout"), nullptr) << "a file that is no picture";

    ASSERT_NE(schemeImage("TickFull"), nullptr);
    // The short name is looked up under the scheme's "Velmor/" prefix.
    EXPECT_EQ(schemeImage("TickFull")->getName(), "Velmor/TickFull");
    EXPECT_EQ(schemeImage("NoSuchImage"), nullptr);
}

TEST_F(GuiShellWindow, TextIsMeasuredWrappedAt498Pixels)
{
    const CEGUI::Font* font = &CEGUI::FontManager::getSingleton().get("bodyFontC");
    // With no window given, the font passed in does the measuring.
    const TextSize word = measureText(nullptr, font, "Carina");
    EXPECT_GT(word.width, 0);
    EXPECT_LT(word.width, 100);
    std::string paragraph;
    // Forty repetitions are far wider than the 498-pixel wrap, so the text must break across at
    // least three lines.
    for (int i = 0; i < 40; ++i)
        paragraph += "bronchus ";
    const TextSize wrapped = measureText(nullptr, font, paragraph);
    EXPECT_LE(wrapped.width, 498);
    EXPECT_GE(wrapped.height, 3 * word.height);
    // With a null font the window's own font is used, and equal widths show that it measures this
    // word as bodyFontC does.
    EXPECT_EQ(measureText(getWindow(paths::kAdminButton), nullptr, "Carina").width, word.width)
        << "the window's font when none is given";
}

TEST_F(GuiShellWindow, ListItemsAndExemptTexts)
{
    TranslationTable table;
    table.set(kGuestUserName, "Gast");
    table.set("Lobe", "Lappen");
    table.set("Administrator", "Verwalter");
    // Installs the table for every later lookup, which is why the test clears it again at the end.
    setTranslations(table);
    // The guest's name is translated even with the translate flag off, while other items follow
    // the flag.
    EXPECT_EQ(VelmorListboxTextItem(kGuestUserName, 1, false).getText(), "Gast") << "the guest is always translated";
    const VelmorListboxTextItem lobe("Lobe", 7, false);
    EXPECT_EQ(lobe.getText(), "Lobe");
    EXPECT_EQ(lobe.getID(), 7u);
    EXPECT_EQ(VelmorListboxTextItem("Lobe", 8, true).getText(), "Lappen");
    // A translated item keeps its untranslated text for lookups against the key.
    EXPECT_EQ(VelmorListboxTextItem("Lobe", 8, true).originalText(), "Lobe");

    CEGUI::Window* named = createWindow("TaharezLook/StaticText");
    CEGUI::Window* developer = createWindow("TaharezLook/StaticText");
    CEGUI::Window* label = createWindow("TaharezLook/StaticText");
    for (CEGUI::Window* w : {named, developer, label})
        findWindow("Root")->addChild(w);
    setTextExempt(named, "Lobe");
    developer->setText("Lobe");
    developer->setUserString("DeveloperText", "true");
    // Of the three windows only this plain label is translated. Its key is looked up without the
    // trailing ": ", which is then put back around the translation.
    label->setText("Lobe: ");
    translateAll(findWindow("Root"));
    EXPECT_EQ(named->getText(), "Lobe");
    EXPECT_EQ(developer->getText(), "Lobe");
    EXPECT_EQ(label->getText(), "Lappen: ");
    // The admin button comes from the real layout, so translateAll reaches the loaded tree as well
    // as the windows added here.
    EXPECT_EQ(getWindow(paths::kAdminButton)->getText(), "Verwalter");
    // With an empty table, translating again restores the texts as they were before translation.
    setTranslations({});
    translateAll(findWindow("Root"));
    EXPECT_EQ(label->getText(), "Lobe: ");
    // The shared GUI outlives this test, so the added windows are removed.
    for (CEGUI::Window* w : {named, developer, label})
        destroyWindow(w);
}

TEST_F(GuiShellWindow, TheGuiCopiesToAndPastesFromTheX11Clipboard)
{
    CEGUI::Clipboard* clipboard = CEGUI::System::getSingleton().getClipboard();
    const std::string text = "Hauptbronchus \xE2\x80\x94 \xE5\x8F\xB3\xE4\xB8\xBB\xE6\x94\xAF\xE6\xB0\x94\xE7\xAE\xA1";
    clipboard->setText(CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(text.c_str())));
    // Text set through the GUI's clipboard must appear on the X11 clipboard as the same UTF-8
    // bytes.
    EXPECT_EQ(commandOutput("xclip -selection clipboard -o"), text);

    // With -loops 1, xclip serves a single paste and then exits.
    ASSERT_EQ(std::system("printf '\\344\\270\\255\\346\\226\\207 text' | xclip -selection clipboard -i -loops 1"), 0);
    EXPECT_EQ(std::string(clipboard->getText().c_str()), "\xE4\xB8\xAD\xE6\x96\x87 text");

    // Malformed UTF-8 from another program is not handed to the GUI.
    ASSERT_EQ(std::system("printf 'bad \\377\\376' | xclip -selection clipboard -i -loops 1"), 0);
    LogCapture log;
    EXPECT_EQ(std::string(clipboard->getText().c_str()), "") << "nothing is pasted";
    EXPECT_TRUE(log.contains("not valid UTF-8"));
}

TEST_F(GuiShellWindow, EveryGuiFontHasChineseGlyphs)
{
    for (const char* name : {"bodyFontA", "bodyFontC", "bodyFontC_bold", "readoutFont", "titleFontB"}) {
        const CEGUI::Font& font = CEGUI::FontManager::getSingleton().get(name);
        for (CEGUI::utf32 codePoint : {0x80BAu, 0x652Fu, 0x6C14u, 0x00FCu}) // 肺 支 气 ü
            EXPECT_TRUE(font.isCodepointAvailable(codePoint)) << name << " U+" << std::hex << codePoint;
    }
}

TEST_F(GuiShellWindow, AFontFileSharedByFontsOutlivesAnyOneOfThem)
{
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    const CEGUI::String chinese(reinterpret_cast<const CEGUI::utf8*>("\xE6\x94\xAF\xE6\xB0\x94\xE7\xAE\xA1"));
    const float before = fonts.get("bodyFontC").getTextExtent(chinese);
    fonts.createFromString("<Font version=\"3\" name=\"extraFont\" filename=\"NotoSansCJKsc-Regular.otf\" "
                           "type=\"FreeType\" size=\"30\" autoScaled=\"false\"/>");
    // A larger size gives a wider extent for the same text, which shows the extra font was built
    // from the file.
    EXPECT_GT(fonts.get("extraFont").getTextExtent(chinese), before);
    fonts.destroy("extraFont");
    // The remaining fonts still read the file: new glyphs are rasterised from it.
    const CEGUI::String more(reinterpret_cast<const CEGUI::utf8*>("\xE8\x82\xBA\xE5\x8F\xB6"));
    EXPECT_GT(fonts.get("bodyFontC").getTextExtent(more), 0.0f);
    // Glyphs bodyFontC had already rendered keep their width after the other font is gone.
    EXPECT_EQ(fonts.get("bodyFontC").getTextExtent(chinese), before);
}

// The file named by the mapping of this process that holds the address, or empty.
std::string mappedFileAt(const void* address)
{
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    // Each line gives a hexadecimal range "begin-end" followed by the permissions, offset, device,
    // inode and path. The path is empty for mappings with no file.
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode >> path;
        const size_t dash = range.find('-');
        const std::uintptr_t begin = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
        // The end address lies outside the mapping, so the range is half-open.
        if (at >= begin && at < end)
            return path;
    }
    return {};
}

TEST_F(GuiShellWindow, FontFilesAreMappedOnceAndUnmappedWithTheirLastFont)
{
    GuiResourceProvider provider;
    CEGUI::RawDataContainer first;
    CEGUI::RawDataContainer second;
    // Two loads of the same file from the same group must end up sharing one block of data.
    provider.loadRawDataContainer("NotoSansCJKsc-Regular.otf", first, "gui");
    provider.loadRawDataContainer("NotoSansCJKsc-Regular.otf", second, "gui");
    ASSERT_NE(first.getDataPtr(), nullptr);
    EXPECT_EQ(first.getDataPtr(), second.getDataPtr()) << "one copy for every font of the file";
    // Over 10 MiB, so the whole font file, not a fragment, is held.
    EXPECT_GT(first.getSize(), 10u << 20);
    const void* data = first.getDataPtr();
    EXPECT_NE(mappedFileAt(data).find("NotoSansCJK-Regular.ttc"), std::string::npos)
        << "the font's bytes are the file's pages, not a heap copy";
    provider.unloadRawDataContainer(first);
    // One load is still outstanding, so the file stays counted and mapped.
    EXPECT_EQ(provider.sharedFileCount(), 1u);
    EXPECT_EQ(second.getDataPtr(), data) << "still held by the other font";
    provider.unloadRawDataContainer(second);
    EXPECT_EQ(provider.sharedFileCount(), 0u);
    // Once the last holder is unloaded, the address no longer falls in a mapping of the font file.
    EXPECT_EQ(mappedFileAt(data).find("NotoSansCJK-Regular.ttc"), std::string::npos) << "unmapped with the last font";
}

} // namespace
} // namespace zemora
