// The installation's GUI data loaded by the real application under Xvfb: the three schemes, the fonts and
// "Velmor.layout" load without a CEGUI error; every window the program reaches by path exists with a type that
// offers what the code does with it; the images and widget types that code creates at run time exist; every look
// has the states its window renderer draws.
#include "app/ScenarioLoadingBar.h"
#include "assessment/TaskList.h"
#include "app/VelmorApplication.h"
#include "interaction/CeguiWindows.h"
#include "platform/DataFolders.h"
#include "platform/LogCapture.h"
#include "platform/MessageBox.h"
#include "ui/CeguiTaskWindows.h"

#include "../app/StagedRun.h"

#include <CEGUI/CEGUI.h>
#include <Ogre.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace zemora {
namespace {

// One application for the whole suite: bringing up the rendering root, window and GUI takes seconds.
class GuiData : public ::testing::Test {
protected:
    // The staged run is entered first and the log capture exists before the application, so the
    // capture records the application's start-up messages, including the load of the GUI data the
    // tests inspect.
    static void SetUpTestSuite()
    {
        sStaged = std::make_unique<test::StagedRun>();
        ASSERT_NO_FATAL_FAILURE(sStaged->enter());
        sLog = std::make_unique<LogCapture>();
        sApp = std::make_unique<VelmorApplication>();
    }
    // Tears down in the reverse order of set-up: the application goes while the capture still
    // exists, and the message box handler is cleared before the staged run is left.
    static void TearDownTestSuite()
    {
        sApp.reset();
        sLog.reset();
        setMessageBoxHandler(nullptr);
        sStaged.reset();
    }

    // Setting the same file name again in append mode keeps the lines already written, so the text
    // read back holds the whole CEGUI log since start-up.
    static std::string ceguiLog()
    {
        CEGUI::Logger::getSingleton().setLogFilename(getTempFolder() + "CEGUI.log", true); // flushes the file
        std::ifstream in(getTempFolder() + "CEGUI.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Shared by all tests in the suite, so any change one test makes to the windows stays for the
    // tests after it.
    static std::unique_ptr<test::StagedRun> sStaged;
    static std::unique_ptr<LogCapture> sLog;
    static std::unique_ptr<VelmorApplication> sApp;
};

std::unique_ptr<test::StagedRun> GuiData::sStaged;
std::unique_ptr<LogCapture> GuiData::sLog;
std::unique_ptr<VelmorApplication> GuiData::sApp;

TEST_F(GuiData, LoadsSchemesFontsAndLayoutWithoutErrors)
{
    // Failure messages the application would log at start-up, looked up in the captured log.
    EXPECT_FALSE(sLog->contains("Error: the GUI files cannot be loaded"));
    EXPECT_FALSE(sLog->contains("no root layout"));
    const std::string log = ceguiLog();
    // An empty log would let the two searches below pass without checking anything.
    ASSERT_FALSE(log.empty());
    // Streaming the log prints all of it when an error line is found.
    EXPECT_EQ(log.find("(Error)"), std::string::npos) << log;
    EXPECT_EQ(log.find("Exception"), std::string::npos) << log;

    for (const char* scheme : {"Velmor", "TaharezLookSkin", "Square"})
        EXPECT_TRUE(CEGUI::SchemeManager::getSingleton().isDefined(scheme)) << scheme;
    // The fonts that code and lesson labels name, the default one first.
    CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    ASSERT_NE(context.getDefaultFont(), nullptr);
    // The context's default font, used by any window that names no font.
    EXPECT_EQ(context.getDefaultFont()->getName(), "bodyFontC");
    for (const char* font : {"bodyFontC", "bodyFontC_bold", "bodyFontA", "titleFontB"}) {
        ASSERT_TRUE(CEGUI::FontManager::getSingleton().isDefined(font)) << font;
        // A defined font must also report a line spacing above 8, so a font that loads with a tiny
        // or zero spacing fails.
        EXPECT_GT(CEGUI::FontManager::getSingleton().get(font).getLineSpacing(), 8.0f) << font;
    }
    // The layout's root window is what every path in these tests starts from.
    EXPECT_EQ(context.getRootWindow()->getName(), "Root");
}

TEST_F(GuiData, EveryWindowPathExistsWithItsType)
{
    // Paths reached by the loading bar, physiology, goals, the frame, input, cameras and actions, and the HUD
    // windows they live in; each with the type whose look and behaviour the code relies on.
    const std::pair<const char*, const char*> windows[] = {
        {"Root/Menu3/BodyPopOver", "DefaultWindow"},
        {"Root/Menu3/BodyPopOver/PopOver/LoadProgress", "Velmor/Panel"},
        {"Root/Menu3/BodyFooter/Version", "Velmor/StaticText"},
        {"Root/Lidocaine", "Velmor/ColouredArea"},
        {"Root/TaskListOverlay", "DefaultWindow"},
        {"Root/Main/Tabs/Score/GoalsReached/Middle/Scrollable", "TaharezLook/ScrollablePane"},
        {"Root/Main/Tabs/Score/GoalsReached/Middle/Scrollable/PaddingBL", "DefaultWindow"},
        {"Root/Main/Tabs/Score/GoalsReached/Middle/BlindTestMsg", "Velmor/StaticText"},
        {"Root/Main/Tabs/Score/GoalsReached/Middle/BlindTestMsg/Instructions", "Velmor/StaticText"},
        {"Root/Main/Tabs/Score/GoalsReached/Bottom/Reached/Value", "Velmor/StaticText"},
        {"Root/Main/Tabs/Score/GoalsReached/Bottom/Penalty/Value", "Velmor/StaticText"},
        {"Root/Main/Tabs/Score/YourPerf/Middle/Values/Dist1", "Velmor/StaticText"},
        {"Root/Main/Tabs/Score/YourPerf/Middle/Values/Collisions", "Velmor/StaticText"},
        {"Root/Main/Tabs", "TaharezLook/TabControl"},
        {"Root/Main/Tabs/Controls/View/Main/LabelsCheck", "Velmor/pCheckbox"},
        {"Root/Main/Tabs/Controls/View/Main/MapCheck", "Velmor/pCheckbox"},
        {"Root/Main/Tabs/Controls/View/Main/POICombo", "TaharezLook/Combobox"},
        {"Root/Main/Tabs/Info/Scope/Main/Picture/Name1", "Velmor/OutlinedText"},
        {"Root/Main/Tabs/Info/Scope/Main/Picture/Name5", "Velmor/OutlinedText"},
        {"Root/Main", "Velmor/Panel"},
        {"Root/Main/PullTab", "Velmor/PullTab"},
        {"Root/Dialogs", "DefaultWindow"},
        {"Root/Dialogs/FadeBG", "Velmor/ColouredArea"},
        {"Root/Dialogs/MMChoiceResults", "Velmor/Panel"},
        {"Root/Dialogs/MMChoiceResults/RocketImage", "Velmor/StaticImage"},
        {"Root/Dialogs/MMChoiceResults/Ok", "Velmor/Button"},
        {"Root/Dialogs/SessionResults", "Velmor/Panel"},
        {"Root/Dialogs/SessionResults/Close", "Velmor/Button"},
        {"Root/Toolbar", "Velmor/Panel"},
        {"Root/Toolbar/Icons", "DefaultWindow"},
        {"Root/Toolbar/TooltipOffset/Tooltip", "Velmor/Panel"},
        {"Root/Toolbar/TooltipOffset/Tooltip/Text", "Velmor/StaticText"},
        {"Root/TopBar", "Velmor/Panel"},
        {"Root/TopBar/TutorialName", "Velmor/StaticText"},
        {"Root/TopBar/FakeTabScope", "Velmor/TabToggle"},
        {"Root/TopBar/FakeTabOrbit", "Velmor/TabToggle"},
        {"Root/TopBar/FakeTabReference", "Velmor/TabToggle"},
        {"Root/CameraOSD", "DefaultWindow"},
        {"Root/CameraOSD/MultiChoice/Content/Options", "TaharezLook/Listbox"},
        {"Root/FullOSD", "DefaultWindow"},
        {"Root/FullOSD/FPSText", "Velmor/OutlinedText"},
        {"Root/FullOSD/DebugText", "Velmor/OutlinedText"},
        {"Root/FullOSD/TimeText", "Velmor/OutlinedText"},
        {"Root/FullOSD/ScopeViewEngagedText", "Velmor/OutlinedText"},
        {"Root/FullOSD/POITitleText", "Velmor/OutlinedText"},
        {"Root/FullOSD/InternalToolText", "Velmor/StaticText"},
        {"Root/FullOSD/DebugMetrics", "Velmor/StaticText"},
        {"Root/FullOSD/StatBars/OxygenSaturation", "Velmor/Panel"},
        {"Root/FullOSD/StatBars/OxygenSaturation/Text", "Velmor/OutlinedText"},
        {"Root/FullOSD/StatBars/OxygenSaturation/OxygenButton", "Velmor/Button"},
        {"Root/FullOSD/StatBars/ScopePressure/Bar/BarLeft", "Velmor/ColouredArea"},
        {"Root/FullOSD/StatBars/ScopePressure/Bar/BarCenter", "Velmor/ColouredArea"},
        {"Root/FullOSD/StatBars/ScopePressure/Bar/BarRight", "Velmor/ColouredArea"},
        {"Root/FullOSD/Map", "DefaultWindow"},
        {"Root/FullOSD/Map/Right/Image/Marker", "Velmor/ColouredArea"},
        {"Root/FullOSD/Map/Right/Center/Image/Marker", "Velmor/ColouredArea"},
        {"Root/FullOSD/Map/Right/Center/Left/Image/Marker", "Velmor/ColouredArea"},
        {"Root/FullOSD/MMChoiceContainer/MMChoice/ContentArea/Answers", "DefaultWindow"},
        {"Root/FullOSD/MMChoiceContainer/MMChoice/ContentArea/Buttons/OK", "Velmor/Button"},
        {"Root/FullOSD/MMChoiceContainer/MMChoice/Instructions/Pause", "Velmor/StaticText"},
        {"Root/FullOSD/MMChoiceContainer/MMChoice/Instructions/NoPause", "Velmor/StaticText"},
        {"Root/FloatingLabelsOverlay", "DefaultWindow"},
        {"Root/ScopeViewOverlayBack", "DefaultWindow"},
        {"Root/ScopeViewOverlayFront", "DefaultWindow"},
        {"Root/ScopeViewOverlayFront/Mask", "Velmor/StaticImage"},
        {"Root/ScopeViewOverlayFront/BorderT", "Velmor/StaticImage"},
        {"Root/ScopeViewOverlayFront/BorderB", "Velmor/StaticImage"},
        {"Root/ScopeViewOverlayFront/BorderL", "Velmor/StaticImage"},
        {"Root/ScopeViewOverlayFront/BorderR", "Velmor/StaticImage"},
        {"Root/HardwareNotCalibratedMessage", "Velmor/StaticText"},
        {"Root/HardwareUnpluggedMessage", "Velmor/StaticText"},
        {"Root/RemoveBronchoscopeMessage", "Velmor/StaticText"},
        {"Root/HardwarePermissionMessage", "Velmor/StaticText"},
        {"Root/PlaybackBar/ControlArea/Slider", "TaharezLook/Slider"},
        {"Root/PlaybackBar/PullTab", "Velmor/PullTab"},
        {"Root/Book", "DefaultWindow"},
    };
    // Each path resolves from the root window; the assert ends the test on a null window, since
    // getType would dereference it.
    for (const auto& [path, type] : windows) {
        CEGUI::Window* window = CeguiWindows::find(path);
        ASSERT_NE(window, nullptr) << path;
        // getType returns the exact type name the window was created with, so a window whose
        // layout type changes fails here even if it looks the same.
        EXPECT_EQ(window->getType(), type) << path;
    }
}

TEST_F(GuiData, WindowsBehaveAsTheCodeUsesThem)
{
    // gui acts on the same windows that the static find returns, so its changes are checked on the
    // windows found directly.
    CeguiWindows gui;
    // The frame subscribes to the toggles' selection changes and sets them muted.
    for (const char* path : {"Root/Main/Tabs/Controls/View/Main/LabelsCheck", "Root/Main/Tabs/Controls/View/Main/MapCheck",
                             "Root/TopBar/FakeTabScope", "Root/TopBar/FakeTabOrbit", "Root/TopBar/FakeTabReference"}) {
        // dynamic_cast yields null for a window that is not a ToggleButton, so the assert checks
        // existence and class together.
        auto* toggle = dynamic_cast<CEGUI::ToggleButton*>(CeguiWindows::find(path));
        ASSERT_NE(toggle, nullptr) << path;
        // Setting true and then false shows that setSelectedMuted sets the given state rather than
        // toggling it.
        gui.setSelectedMuted(path, true);
        EXPECT_TRUE(toggle->isSelected()) << path;
        gui.setSelectedMuted(path, false);
        EXPECT_FALSE(toggle->isSelected()) << path;
    }
    // The panel's pages, selected by name.
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(CeguiWindows::find("Root/Main/Tabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->getTabCount(), 3u);
    // Pages are selected by name, and the indexes show the tab order: Score 0, Controls 1, Info 2;
    // Score goes last and leaves the first tab selected.
    for (const auto& [page, index] : {std::pair<const char*, size_t>{"Controls", 1}, {"Info", 2}, {"Score", 0}}) {
        gui.selectTab("Root/Main/Tabs", page);
        EXPECT_EQ(tabs->getSelectedTabIndex(), index) << page;
    }
    // Each cast checks that the window is the widget class the code casts it to; a null result
    // means a different class.
    EXPECT_NE(dynamic_cast<CEGUI::Combobox*>(CeguiWindows::find("Root/Main/Tabs/Controls/View/Main/POICombo")), nullptr);
    EXPECT_NE(dynamic_cast<CEGUI::ScrollablePane*>(CeguiWindows::find("Root/Main/Tabs/Score/GoalsReached/Middle/Scrollable")),
              nullptr);
    EXPECT_NE(dynamic_cast<CEGUI::Listbox*>(CeguiWindows::find("Root/CameraOSD/MultiChoice/Content/Options")), nullptr);
    EXPECT_NE(dynamic_cast<CEGUI::Slider*>(CeguiWindows::find("Root/PlaybackBar/ControlArea/Slider")), nullptr);
    for (const char* path : {"Root/FullOSD/StatBars/OxygenSaturation/OxygenButton", "Root/Dialogs/MMChoiceResults/Ok",
                             "Root/Dialogs/SessionResults/Close", "Root/Main/PullTab", "Root/PlaybackBar/PullTab"})
        EXPECT_NE(dynamic_cast<CEGUI::PushButton*>(CeguiWindows::find(path)), nullptr) << path;

    // At start the menus show and every session window waits hidden for the session start.
    EXPECT_TRUE(gui.isVisible("Root/Menu3"));
    // isVisible reads each window's own flag, so a window under a hidden parent, such as
    // MMChoiceResults or LoadProgress, must itself be hidden to pass.
    for (const char* path : {"Root/Toolbar", "Root/TopBar", "Root/Main", "Root/CameraOSD", "Root/FullOSD", "Root/Dialogs",
                             "Root/PlaybackBar", "Root/Lidocaine", "Root/TaskListOverlay", "Root/Dialogs/MMChoiceResults",
                             "Root/HardwareNotCalibratedMessage", "Root/HardwareUnpluggedMessage",
                             "Root/RemoveBronchoscopeMessage", "Root/HardwarePermissionMessage",
                             "Root/Menu3/BodyPopOver/PopOver/LoadProgress"})
        EXPECT_FALSE(CeguiWindows::find(path)->isVisible()) << path;

    // The code sets these properties by name; a missing property would be skipped silently.
    const std::pair<const char*, const char*> properties[] = {
        {"Root/FullOSD/StatBars/ScopePressure/Bar/BarCenter", "Colour"},
        {"Root/Main/PullTab", "Image"},
        {"Root/PlaybackBar/PullTab", "Image"},
        {"Root/ScopeViewOverlayFront/Mask", "Image"},
        {"Root/FullOSD/StatBars/OxygenSaturation/Text", "TextColours"},
        {"Root/Dialogs/SessionResults/RocketImage", "Image"},
    };
    // Each pair is checked on the live window built from the layout.
    for (const auto& [path, name] : properties)
        EXPECT_TRUE(CeguiWindows::find(path)->isPropertyPresent(name)) << path << " " << name;
    // The value set by name reads back unchanged, the image name in full.
    gui.setProperty("Root/Main/PullTab", "Image", "Velmor/mPullTabLeft_Out");
    EXPECT_EQ(gui.property("Root/Main/PullTab", "Image"), "Velmor/mPullTabLeft_Out");
}

TEST_F(GuiData, LoadingBarFillsItsWindow)
{
    // The bar's window must have a child, because its first child is read as the fill that tracks
    // progress.
    CEGUI::Window* window = ScenarioLoadingBar::findLoadingWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_GT(window->getChildCount(), 0u);
    CEGUI::Window* fill = window->getChildAtIdx(0);
    {
        ScenarioLoadingBar bar(window);
        EXPECT_TRUE(window->isVisible());
        // The fill shows the progress reached before each step: 0.1 after the first, 1 - 0.9 * 0.5 after two.
        bar.step(0.5f, "first half", "");
        bar.step(0.5f, "second half", "");
        // d_scale is the relative part of the width, so the fill covers 55% of the window whatever
        // its size in pixels.
        EXPECT_FLOAT_EQ(fill->getWidth().d_scale, 0.55f);
    }
    EXPECT_FALSE(window->isVisible());
}

TEST_F(GuiData, ImagesTheCodeNamesExistWithPixels)
{
    // Each image must be defined before get is called, because ImageManager::get throws for an
    // unknown name, and must render with a nonzero width and height.
    std::vector<std::string> images = {"Velmor/TaskToDo", "Velmor/TaskDone", "Velmor/TaskWarn", "Velmor/TaskFail",
                                       "Velmor/TaskPartial", "Velmor/TickFull", "Velmor/TickEmpty", "Velmor/Padlock",
                                       "Velmor/PlayArrowSmall", "Velmor/mPullTabLeft_In", "Velmor/mPullTabLeft_Out",
                                       "Velmor/mPullTabBottom_In", "Velmor/mPullTabBottom_Out", "Velmor/White",
                                       "TaharezLook/MultiListSelectionBrush", "Square/White"};
    // The toolbar builds "Velmor/mIcon" + name + "_Normal" / "_Disabled"; the volume icon cycles its last digit.
    for (const char* icon : {"Entry", "ScopeInverted", "DeepBreath", "SnapShot"})
        for (const char* state : {"_Normal", "_Disabled"})
            images.push_back(std::string("Velmor/mIcon") + icon + state);
    // Levels 0 to 3 give mIconVolume_0 through mIconVolume_3, for 16 + 8 + 4 = 28 names in all.
    for (int level = 0; level <= 3; ++level)
        images.push_back("Velmor/mIconVolume_" + std::to_string(level));
    for (const std::string& name : images) {
        ASSERT_TRUE(CEGUI::ImageManager::getSingleton().isDefined(name)) << name;
        const CEGUI::Sizef size = CEGUI::ImageManager::getSingleton().get(name).getRenderedSize();
        EXPECT_GT(size.d_width, 0.0f) << name;
        EXPECT_GT(size.d_height, 0.0f) << name;
    }
}

TEST_F(GuiData, WidgetTypesCreatedByCodeTakeTheirProperties)
{
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    struct Case {
        const char* type;
        std::vector<std::pair<const char*, const char*>> properties;
    };
    // Values are written in the form CEGUI reads them back, colours with all four corners, so each
    // round trip compares equal as text.
    const Case cases[] = {
        {"Velmor/Task", {{"Icon", "Velmor/TaskPartial"}, {"TextBig", "Reach the carina"}, {"TextSmall", "Carina"},
                         {"AlphaBig", "0.25"}, {"AlphaSmall", "0.75"}}},
        {"Velmor/mToolIcon", {{"NormalImage", "Velmor/mIconVolume_2"}, {"DisabledImage", "Velmor/mIconVolume_2"},
                              {"HeldDown", "1"}, {"TooltipText", "Volume"}}},
        {"Velmor/OutlinedText", {{"HorzFormatting", "CentreAligned"}, {"Font", "titleFontB"}}},
        {"Velmor/ColouredArea", {{"Colour", "tl:80FFFFFF tr:80FFFFFF bl:80FFFFFF br:80FFFFFF"}}},
        {"Velmor/StaticText", {{"FrameEnabled", "false"}, {"BackgroundEnabled", "false"}, {"Font", "bodyFontA"}}},
        {"Velmor/StaticImage", {{"Image", "Velmor/TickFull"}, {"FrameEnabled", "false"}}},
        {"Velmor/pCheckbox", {{"HorzFormatting", "WordWrapLeftAligned"}, {"VertFormatting", "TopAligned"}}},
        {"Velmor/pImageTextButton", {{"Image", "Velmor/Padlock"}, {"FileName", "lab/course/lesson"}}},
        {"Square/BasicText", {{"Colour", "tl:FF000000 tr:FF000000 bl:FF000000 br:FF000000"},
                              {"HorzFormatting", "LeftAligned"}, {"VertFormatting", "BottomAligned"}}},
        {"Square/ImageButton", {{"Image", "Velmor/PlayArrowSmall"}, {"NormalColour", "tl:FF51B371 tr:FF51B371 bl:FF51B371 br:FF51B371"},
                                {"HoverColour", "tl:FF03AEF5 tr:FF03AEF5 bl:FF03AEF5 br:FF03AEF5"},
                                {"PushedColour", "tl:FF0281B6 tr:FF0281B6 bl:FF0281B6 br:FF0281B6"}}},
    };
    for (const Case& c : cases) {
        // With no name given, createWindow generates a unique one, so making the same type again
        // does not clash.
        CEGUI::Window* window = windows.createWindow(c.type);
        for (const auto& [name, value] : c.properties) {
            ASSERT_TRUE(window->isPropertyPresent(name)) << c.type << " " << name;
            window->setProperty(name, value);
            EXPECT_EQ(window->getProperty(name), value) << c.type << " " << name;
        }
        // Each window is destroyed before the next case, so no test widget is left around.
        windows.destroyWindow(window);
    }

    // A task entry's texts are its two children, so both clip with it.
    CEGUI::Window* task = windows.createWindow("Velmor/Task");
    task->setProperty("TextBig", "Reach the carina");
    task->setProperty("TextColours", "FFC6C7C8");
    task->setProperty("OutlineColour", "00000000");
    // The entry has exactly two children, its big and its small text.
    ASSERT_EQ(task->getChildCount(), 2u);
    EXPECT_EQ(task->getChild("__auto_big__")->getText(), "Reach the carina");
    // TextColours set on the entry reaches the small text and OutlineColour reaches the big one; a
    // single colour reads back expanded to all four corners.
    EXPECT_EQ(task->getChild("__auto_small__")->getProperty("TextColours"), "tl:FFC6C7C8 tr:FFC6C7C8 bl:FFC6C7C8 br:FFC6C7C8");
    EXPECT_EQ(task->getChild("__auto_big__")->getProperty("OutlineColour"), "tl:00000000 tr:00000000 bl:00000000 br:00000000");
    // A leaving entry fades by its own alpha: its texts fade with it.
    task->setProperty("AlphaBig", "1");
    // Effective alpha multiplies down the tree: the big text's own alpha of 1 under an entry at
    // 0.5 gives 1 × 0.5 = 0.5.
    task->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(task->getChild("__auto_big__")->getEffectiveAlpha(), 0.5f);
    windows.destroyWindow(task);
}

TEST_F(GuiData, EveryLookHasTheStatesItsRendererDraws)
{
    // Button-like looks need these five states; the toggle list adds a Selected variant of each,
    // ten in all.
    const std::vector<const char*> button = {"Normal", "Hover", "Pushed", "PushedOff", "Disabled"};
    std::vector<const char*> toggle = button;
    for (const char* state : {"SelectedNormal", "SelectedHover", "SelectedPushed", "SelectedPushedOff", "SelectedDisabled"})
        toggle.push_back(state);
    const std::vector<const char*> plain = {"Enabled", "Disabled"};
    // Static text needs these eight; static image adds two image states, ten in all.
    const std::vector<const char*> staticText = {"Enabled", "Disabled", "EnabledFrame", "DisabledFrame",
                                                 "WithFrameEnabledBackground", "WithFrameDisabledBackground",
                                                 "NoFrameEnabledBackground", "NoFrameDisabledBackground"};
    std::vector<const char*> staticImage = staticText;
    staticImage.push_back("WithFrameImage");
    staticImage.push_back("NoFrameImage");
    // Each look is paired with the states its renderer draws; looks that share a renderer point at
    // the same list.
    const std::pair<const char*, const std::vector<const char*>*> looks[] = {
        {"Velmor/ColouredArea", &plain}, {"Velmor/Panel", &plain}, {"Velmor/OutlinedText", &plain},
        {"Velmor/Task", &plain}, {"Velmor/StaticText", &staticText}, {"Velmor/StaticImage", &staticImage},
        {"Velmor/Button", &button}, {"Velmor/mToolIcon", &button}, {"Velmor/PullTab", &button},
        {"Velmor/pImageTextButton", &button}, {"Velmor/TabToggle", &toggle}, {"Velmor/pCheckbox", &toggle},
        {"Square/BasicText", &plain}, {"Square/Panel", &plain}, {"Square/ImageButton", &button},
        {"Square/Button", &button},
    };
    CEGUI::WidgetLookManager& manager = CEGUI::WidgetLookManager::getSingleton();
    for (const auto& [look, states] : looks) {
        ASSERT_TRUE(manager.isWidgetLookAvailable(look)) << look;
        const CEGUI::WidgetLookFeel& feel = manager.getWidgetLook(look);
        for (const char* state : *states)
            EXPECT_TRUE(feel.isStateImageryPresent(state)) << look << " " << state;
        // The look's name must also be registered as a window type mapped to a renderer, so that
        // createWindow by that name works.
        EXPECT_TRUE(CEGUI::WindowFactoryManager::getSingleton().isFalagardMappedType(look)) << look;
    }
}

TEST_F(GuiData, DrawsTheWholeTreeInEveryState)
{
    // Looks resolve their imagery when drawn: show every window, render frames of a scene (the frame listener
    // draws the GUI) with the tree enabled and disabled, and let any missing image, section or property surface
    // as an exception or a CEGUI error line.
    sApp->createScene();
    CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
    std::vector<CEGUI::Window*> all;
    // A depth-first walk with an explicit stack collects every window, root included, before any
    // of them is changed.
    std::vector<CEGUI::Window*> pending = {root};
    while (!pending.empty()) {
        CEGUI::Window* window = pending.back();
        pending.pop_back();
        all.push_back(window);
        for (size_t i = 0; i < window->getChildCount(); ++i)
            pending.push_back(window->getChildAtIdx(i));
    }
    // wasVisible runs parallel to all: index i holds the own flag of all[i], which is restored at
    // the end.
    std::vector<bool> wasVisible;
    for (CEGUI::Window* window : all) {
        wasVisible.push_back(window->isVisible());
        window->setVisible(true);
    }
    // Run-time widgets are not in the layout, so one of each kind the code creates is added to be
    // drawn too.
    CEGUI::Window* task = root->getChild("TaskListOverlay")->createChild("Velmor/Task", "DrawnTask");
    task->setProperty("TextBig", "Drawn");
    CEGUI::Window* icon = root->getChild("Toolbar/Icons")->createChild("Velmor/mToolIcon", "Volume");
    icon->setProperty("NormalImage", "Velmor/mIconVolume_3");
    icon->setProperty("DisabledImage", "Velmor/mIconVolume_3");
    root->getChild("FloatingLabelsOverlay")->createChild("Velmor/OutlinedText", "FloatingLabel_Carina")->setText("Carina");
    for (bool disabled : {false, true}) {
        root->setDisabled(disabled);
        // HeldDown flips with the pass, so the icon is drawn held down while enabled and released
        // while disabled.
        icon->setProperty("HeldDown", disabled ? "0" : "1");
        // An exception thrown while imagery is resolved fails this pass, and the message names
        // which state it was.
        EXPECT_NO_THROW(sApp->root()->renderOneFrame()) << (disabled ? "disabled" : "enabled");
    }
    root->setDisabled(false);
    // destroyWindow only queues windows in the dead pool; cleanDeadPool frees them now, before the
    // scene is destroyed.
    CEGUI::WindowManager::getSingleton().destroyWindow(task);
    CEGUI::WindowManager::getSingleton().destroyWindow(icon);
    CEGUI::WindowManager::getSingleton().destroyWindow(root->getChild("FloatingLabelsOverlay/FloatingLabel_Carina"));
    CEGUI::WindowManager::getSingleton().cleanDeadPool();
    // Restores each window's own visibility from before the walk.
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->setVisible(wasVisible[i]);
    sApp->destroyScene();

    // The log is cumulative, so an error from drawing, or from any earlier point since start-up,
    // fails this test.
    const std::string log = ceguiLog();
    EXPECT_EQ(log.find("(Error)"), std::string::npos) << log;
    EXPECT_EQ(log.find("Exception"), std::string::npos) << log;
}

// The goals' task list on the real windows: entries are created in the overlay, land in the Score pane and go
// with the list.
TEST_F(GuiData, TaskListDrivesTheLayoutsWindows)
{
    double now = 0.0;
    CeguiTaskWindows windows;
    // The list reads time through this lambda, so the test moves time forward by changing now.
    TaskList list(windows, [&now] { return now; });
    list.addTaskEntry(1, TaskIcon::ToDo, "Reach the main carina");
    list.addTaskEntry(2, TaskIcon::Warn, "Do not touch the vocal cords");
    CEGUI::Window* first = windows.entryWindow(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), CeguiWindows::find(CeguiTaskWindows::kOverlayPath));
    EXPECT_EQ(first->getProperty("TextBig"), "Reach the main carina");
    EXPECT_EQ(first->getProperty("Icon"), "Velmor/TaskToDo");
    EXPECT_FLOAT_EQ(first->getPixelSize().d_height, 50.0f) << "announced at full size";

    list.setTaskIcon(1, TaskIcon::Done);
    // The reached section is in the Score pane, and the entry is there when the next line checks
    // it, with no animation step in between.
    list.moveTaskEntryNow(1, kSectionReached, "Main carina");
    // A scrollable pane keeps its children in its content container.
    EXPECT_TRUE(first->isAncestor(CeguiWindows::find(CeguiTaskWindows::kPanePath)));
    EXPECT_EQ(first->getProperty("TextSmall"), "Main carina");
    EXPECT_EQ(first->getProperty("Icon"), "Velmor/TaskDone");
    // Only in the pane does the entry lose always-on-top.
    EXPECT_FALSE(first->isAlwaysOnTop());

    // Moving now 600 ahead, past the 500 given to the move, lets one animateTaskEntries call bring
    // the entry to its final height.
    list.moveTaskEntry(2, kSectionLive, 0, 500, "");
    now += 600.0;
    list.animateTaskEntries();
    EXPECT_FLOAT_EQ(windows.entryWindow(2)->getPixelSize().d_height, 25.0f) << "small in the live list";
    // A frame is drawn with entries in both the pane and the live list.
    sApp->root()->renderOneFrame();

    // After clearing, entryWindow finds neither id, so both entries are gone from the windows.
    list.clearTaskList();
    EXPECT_EQ(windows.entryWindow(1), nullptr);
    EXPECT_EQ(windows.entryWindow(2), nullptr);
}

} // namespace
} // namespace zemora
