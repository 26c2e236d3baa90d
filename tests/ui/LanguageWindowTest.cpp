// The trainee's language in the running program under Xvfb, on the real layout: the selector in the menu
// footer lists the languages; choosing one with the mouse translates every window's text, keeps the choice in
// the user's preferences and is applied again at the next start; choosing English brings every text back.
#include "app/VelmorApplication.h"
#include "platform/DataFolders.h"
#include "platform/MessageBox.h"
#include "records/Preferences.h"
#include "records/Users.h"
#include "ui/GuiServices.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"

#include "../app/StagedRun.h"
#include "../platform/TempFolder.h"
#include "support/ClickDriver.h"
#include "support/QualityFile.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

namespace zemora {
namespace {

namespace fs = std::filesystem;

// Windows whose text the tree translation owns: not inside combo boxes or tab buttons, not exempt.
void collectTexts(CEGUI::Window* window, std::map<CEGUI::Window*, std::string>& texts)
{
    // Returns before recursing, so nothing inside a combo box or a tab button is collected.
    if (dynamic_cast<CEGUI::Combobox*>(window) || dynamic_cast<CEGUI::TabButton*>(window))
        return;
    // Children are visited first, and the map keyed by window holds one text per window whatever
    // the order.
    for (size_t i = 0; i < window->getChildCount(); ++i)
        collectTexts(window->getChildAtIdx(i), texts);
    const bool exempt = window->isUserStringDefined("Exempt") && window->getUserString("Exempt") == "true";
    const bool developer = window->isUserStringDefined("DeveloperText")
                           && window->getUserString("DeveloperText") == "true";
    if (!exempt && !developer && !window->getText().empty())
        texts[window] = window->getText().c_str();
}

std::string shownText(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    // A window that does not exist reads as empty, so a later wait or comparison fails without a
    // crash.
    return w ? w->getText().c_str() : std::string();
}

// A pretend language in which every text of the layout reads "<text>~": a file per text, as a translator's
// table holds each text once, with the label punctuation the lookup leaves outside.
std::string pretendTranslation(const std::map<CEGUI::Window*, std::string>& texts)
{
    std::set<std::string> keys;
    for (const auto& [window, text] : texts) {
        std::string key = text;
        // Trailing blanks, colons, stops, percent signs, newlines and tabs are cut, but a text
        // ending in ".." keeps its dots. So "Name: " becomes "Name" while "Loading..." stays
        // whole.
        while (!key.empty() && std::string(" :.%\n\t").find(key.back()) != std::string::npos
               && !(key.size() >= 2 && key.back() == '.' && key[key.size() - 2] == '.'))
            key.pop_back();
        // Texts with a newline inside are not given a row, matching the test's rule that such
        // texts are not expected to change.
        if (!key.empty() && key.find('\n') == std::string::npos)
            keys.insert(key);
    }
    std::string file;
    // The set has already dropped repeated keys and sorts them. Each key is written as a quoted
    // CSV row whose value adds "~", with any inner quote doubled.
    for (const std::string& key : keys) {
        std::string quoted;
        for (char c : key)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        file += "\"" + quoted + "\",\"" + quoted + "~\"\n";
    }
    return file;
}

// An installation beside the staged one whose translation folder also offers the pretend language.
class Installation {
public:
    Installation()
    {
        const fs::path stage = ZEMORA_STAGE_DIR;
        fs::create_directories(mRoot.path() / "bin" / "linux");
        fs::create_directories(mRoot.path() / "media");
        // Only these three files are copied into the new bin folder, and they are read relative to
        // it once the test changes into it.
        for (const char* file : {"plugins.cfg", "resources.cfg", "Zemora.config"})
            fs::copy_file(stage / "bin/linux" / file, mRoot.path() / "bin/linux" / file);
        // Every other media entry is a link to the staged one, but the translation folder is
        // copied, so appending the pretend language changes only the temporary copy.
        for (const auto& entry : fs::directory_iterator(stage / "media"))
            if (entry.path().filename() != "translation")
                fs::create_directory_symlink(entry.path(), mRoot.path() / "media" / entry.path().filename());
        fs::create_directories(translationFolder());
        if (fs::exists(stage / "media/translation"))
            fs::copy(stage / "media/translation", translationFolder(), fs::copy_options::recursive);
        // Appended after any rows copied from the stage, which makes "Pretend" one more entry in
        // the selector.
        std::ofstream(translationFolder() / "LanguageConfig.csv", std::ios::app) << "Pretend,Pretend,xx,XX,\n";
    }

    fs::path translationFolder() const { return mRoot.path() / "media" / "translation"; }
    fs::path bin() const { return mRoot.path() / "bin" / "linux"; }

private:
    test::TempFolder mRoot;
};

// Opens the selector's list and clicks the entry, as the mouse does it.
void chooseWithMouse(const std::string& displayName)
{
    // The assertions here return only from this function, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    auto* combo = dynamic_cast<CEGUI::Combobox*>(getWindow(paths::kLanguageSelector));
    ASSERT_NE(combo, nullptr);
    CEGUI::GUIContext& gui = CEGUI::System::getSingleton().getDefaultGUIContext();
    const auto click = [&](const CEGUI::Rectf& rect) {
        const CEGUI::Vector2f centre = rect.getPosition() + CEGUI::Vector2f(rect.getWidth(), rect.getHeight()) * 0.5f;
        gui.injectMousePosition(centre.d_x, centre.d_y);
        gui.injectMouseButtonDown(CEGUI::LeftButton);
        gui.injectMouseButtonUp(CEGUI::LeftButton);
    };
    // Opening the list takes a press and a release at the centre of the selector's push button.
    click(combo->getPushButton()->getUnclippedOuterRect().get());
    ASSERT_TRUE(combo->isDropDownListVisible());
    CEGUI::ComboDropList* list = combo->getDropList();
    for (size_t i = 0; i < list->getItemCount(); ++i) {
        CEGUI::ListboxItem* item = list->getListboxItemFromIndex(i);
        if (item->getText() == displayName.c_str()) {
            const CEGUI::Rectf area = list->getListRenderArea();
            const float top = list->getUnclippedInnerRect().get().top();
            float y = 0;
            // A row's offset is the sum of the heights of the rows above it.
            for (size_t k = 0; k < i; ++k)
                y += list->getListboxItemFromIndex(k)->getPixelSize().d_height;
            const float height = item->getPixelSize().d_height;
            // The render area is given relative to the list, so the inner rectangle's corner is
            // added to make screen coordinates.
            const CEGUI::Rectf row(CEGUI::Vector2f(area.left() + list->getUnclippedInnerRect().get().left(), top + y),
                                   CEGUI::Sizef(area.getWidth(), height));
            click(row);
            return;
        }
    }
    FAIL() << "the selector does not offer " << displayName;
}

TEST(LanguageWindow, ChoosingALanguageTranslatesEveryWindowAndEnglishBringsThemBack)
{
    Installation install;
    test::TempFolder data;
    // A fresh data root makes the guest start with no stored language, and the quality file is
    // written into its settings folder.
    setDataRoot(data.str());
    test::writeQualityFile(getSettingsFolder());
    setMessageBoxHandler(loggingMessageBoxHandler());
    // Changing into the temporary installation's bin folder makes the application read its files
    // and the pretend language from there.
    ASSERT_EQ(chdir(install.bin().c_str()), 0);

    std::map<CEGUI::Window*, std::string> english;
    {
        VelmorApplication app;
        ASSERT_NE(app.guiServices(), nullptr);
        collectTexts(findWindow(paths::kRoot), english);
        ASSERT_GT(english.size(), 50u) << "the layout's texts";
        // The pretend table is written only after start-up, so the test relies on choosing the
        // language to read it.
        const std::string table = pretendTranslation(english);
        std::ofstream(install.translationFolder() / "G_Layout_xx.csv") << table;

        auto* combo = dynamic_cast<CEGUI::Combobox*>(getWindow(paths::kLanguageSelector));
        ASSERT_NE(combo, nullptr);
        ASSERT_GE(combo->getItemCount(), 2u);
        EXPECT_EQ(combo->getText(), "English");

        ASSERT_NO_FATAL_FAILURE(chooseWithMouse("Pretend"));
        EXPECT_EQ(combo->getText(), "Pretend");
        size_t changed = 0;
        for (const auto& [window, text] : english) {
            const std::string shown = window->getText().c_str();
            if (shown != text)
                ++changed;
            // Digits and punctuation alone stay; every other text reads in the pretend language.
            const bool translatable = text.find_first_not_of("0123456789 :.%\n\t") != std::string::npos
                                      && text.find('\n') == std::string::npos;
            if (translatable) {
                EXPECT_NE(shown.find('~'), std::string::npos) << window->getNamePath() << ": " << shown;
            }
        }
        // More than half of the collected texts must change, on top of every translatable text
        // showing the "~".
        EXPECT_GT(changed, english.size() / 2);
        EXPECT_EQ(getWindow(paths::kAdminButton)->getText(), "Administrator~");
        // The choice is stored under the guest's name, with the code and the locale from the
        // config row.
        const LanguageSetting stored = loadLanguage(kGuestUserName);
        EXPECT_EQ(stored.language, "xx");
        EXPECT_EQ(stored.locale, "XX");
    }
    {
        // The next start applies the guest's stored language.
        VelmorApplication app;
        EXPECT_EQ(getWindow(paths::kAdminButton)->getText(), "Administrator~");
        EXPECT_EQ(getWindow(paths::kLanguageSelector)->getText(), "Pretend");

        ASSERT_NO_FATAL_FAILURE(chooseWithMouse("English"));
        std::map<CEGUI::Window*, std::string> back;
        // The same windows are collected again after switching back, so their texts can be checked
        // for any "~" left behind.
        collectTexts(findWindow(paths::kRoot), back);
        size_t same = 0;
        for (const auto& [window, text] : back) {
            EXPECT_EQ(text.find('~'), std::string::npos) << window->getNamePath();
            ++same;
        }
        // The count of texts matches the English count from the first start, so no window lost its
        // text.
        EXPECT_EQ(same, english.size());
        EXPECT_EQ(loadLanguage(kGuestUserName).language, "en");
    }
    // Returning to the staged bin folder and dropping the handler leave the process as the other
    // tests expect it.
    ASSERT_EQ(chdir(ZEMORA_STAGE_DIR "/bin/linux"), 0);
    setMessageBoxHandler(nullptr);
}

// The texts the frame writes (the footer's version, the frame timing) are not the layout's: a language chosen
// with the real pointer in the footer's selector leaves them as the frame wrote them, and the frames after it
// keep writing them.
TEST(LanguageWindow, TheFramesVersionAndTimingTextsSurviveALanguageChange)
{
    Installation install;
    // Only "Administrator" is translated, which is enough to show that the layout was translated.
    std::ofstream(install.translationFolder() / "G_Layout_xx.csv") << "\"Administrator\",\"Administrator~\"\n";
    test::TempFolder data;
    setDataRoot(data.str());
    test::writeQualityFile(getSettingsFolder());
    setMessageBoxHandler(loggingMessageBoxHandler());
    ASSERT_EQ(chdir(install.bin().c_str()), 0);
    {
        VelmorApplication app;
        auto* combo = dynamic_cast<CEGUI::Combobox*>(getWindow(paths::kLanguageSelector));
        ASSERT_NE(combo, nullptr);
        // Read right after the selector's own handler translated the windows, before any frame wrote again.
        std::string versionAtChange = "unset", timingAtChange = "unset";
        // The handler returns false so the event is not marked handled and the selector's own
        // handlers still run.
        CEGUI::Event::Connection watch = combo->subscribeEvent(
            CEGUI::Combobox::EventListSelectionAccepted, [&](const CEGUI::EventArgs&) {
                versionAtChange = shownText(paths::kVersionText);
                timingAtChange = shownText(paths::kFpsText);
                return false;
            });

        test::ClickDriver click(app, test::Press::XPointer);
        std::string versionBefore, versionAfter, timingAfter;
        // Counted inside the wait condition, so the last step runs on the eleventh frame that
        // shows "Pretend".
        int framesAfter = 0;
        // Each step names what it waits for, then gives the condition it polls each frame and the
        // action taken once that condition holds. failedStep reports the step the run was still
        // waiting on.
        click.setSteps({
            {"the frames wrote the version and the timing",
             [] { return !shownText(paths::kVersionText).empty() && !shownText(paths::kFpsText).empty(); },
             [&] {
                 versionBefore = shownText(paths::kVersionText);
                 click.clickWindow(combo->getPushButton());
             }},
            {"the language list is open", [&] { return combo->isDropDownListVisible(); },
             [&] {
                 // The rows start at the list's render area, given from the list's outer corner.
                 CEGUI::ComboDropList* list = combo->getDropList();
                 const CEGUI::Rectf area = list->getListRenderArea();
                 // Unlike chooseWithMouse, which starts from the inner rectangle, the rows here
                 // are placed from the list's outer corner.
                 const float top = list->getUnclippedOuterRect().get().top() + area.top();
                 const float left = list->getUnclippedOuterRect().get().left() + area.left();
                 float y = 0;
                 for (size_t i = 0; i < list->getItemCount(); ++i) {
                     CEGUI::ListboxItem* item = list->getListboxItemFromIndex(i);
                     const float height = item->getPixelSize().d_height;
                     if (item->getText() == "Pretend") {
                         click.clickAt(int(left + area.getWidth() / 2), int(top + y + height / 2));
                         return;
                     }
                     y += height;
                 }
                 ADD_FAILURE() << "the selector does not offer the pretend language";
             }},
            {"ten frames in the new language",
             [&] { return combo->getText() == "Pretend" && ++framesAfter > 10; },
             [&] {
                 versionAfter = shownText(paths::kVersionText);
                 timingAfter = shownText(paths::kFpsText);
             }},
        });
        // The application runs its frames with the click driver attached until the steps are done
        // or the run stops.
        test::runWithListener(app, click);
        // Disconnected before the application is destroyed at the end of the block.
        watch->disconnect();

        EXPECT_EQ(click.failedStep(), "") << "the run stopped waiting for this step";
        EXPECT_EQ(getWindow(paths::kAdminButton)->getText(), "Administrator~") << "the layout's texts are translated";
        // The version line written by the frames must contain the application's version text.
        EXPECT_NE(versionBefore.find(app.versionText()), std::string::npos) << versionBefore;
        EXPECT_EQ(versionAtChange, versionBefore) << "the language change left the version as the frame wrote it";
        EXPECT_NE(timingAtChange.find("Render:"), std::string::npos) << "the timing text: " << timingAtChange;
        EXPECT_EQ(versionAfter, versionBefore) << "the version is still shown in the frames after";
        EXPECT_NE(timingAfter.find("Render:"), std::string::npos) << "the timing text: " << timingAfter;
    }
    ASSERT_EQ(chdir(ZEMORA_STAGE_DIR "/bin/linux"), 0);
    setMessageBoxHandler(nullptr);
}

} // namespace
} // namespace zemora
