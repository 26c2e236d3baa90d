// The internal tools in the staged program under Xvfb, driven by real X key and pointer events: the shared Alt keys
// (hidden GUI, frozen physiology, debug view, resource listing, timings, the point of interest copied only in the
// orbit view); Alt+Ctrl+Shift+I cycles through the four tools and back to none; the Goal Ghost's sphere is dragged across its plane with Alt and
// the left button held, copied with Alt+Ctrl+Shift+C to the X clipboard, pasted into a copy of the demo lesson as
// a new goal's area, signed with zemora-sign and checked with zemora-lint; the copy then loads and lists the new
// goal. Pictures of each tool in use are written when ZEMORA_PICTURES names a folder (docs/authoring-tools.md has
// the command).
#include "app/NamedNodes.h"
#include "app/SetupInfo.h"
#include "app/session/LessonSession.h"
#include "app/VelmorApplication.h"
#include "content/EventCodes.h"
#include "content/LessonDefinition.h"
#include "interaction/CeguiWindows.h"
#include "interaction/VelmorFrameListener.h"
#include "interaction/control/ScopeControl.h"
#include "interaction/tools/InternalTools.h"
#include "platform/DataFolders.h"
#include "platform/TextClipboard.h"
#include "sim/ScopeModel.h"
#include "ui/WindowPaths.h"

#include "../app/StagedRun.h"
#include "../platform/TempFolder.h"
#include "support/ClickDriver.h"

#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zemora {
namespace {

namespace fs = std::filesystem;

std::string textOf(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w ? std::string(w->getText().c_str()) : std::string();
}

bool shown(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w && w->isEffectiveVisible();
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether any entry of the task list shows `text`.
bool taskListed(const std::string& text)
{
    const CEGUI::Window* overlay = getWindow(paths::kTaskListOverlay);
    for (size_t i = 0; overlay && i < overlay->getChildCount(); ++i) {
        std::function<bool(const CEGUI::Window*)> has = [&](const CEGUI::Window* w) {
            if (std::string(w->getText().c_str()).find(text) != std::string::npos)
                return true;
            for (size_t c = 0; c < w->getChildCount(); ++c)
                if (has(w->getChildAtIdx(c)))
                    return true;
            return false;
        };
        if (has(overlay->getChildAtIdx(i)))
            return true;
    }
    return false;
}

// The window pixel the camera sees a world point at.
std::pair<int, int> projected(const Ogre::Camera& camera, const Ogre::Vector3& world, int width, int height)
{
    const Ogre::Vector3 clip = camera.getProjectionMatrix() * (camera.getViewMatrix() * world);
    return {int((clip.x * 0.5f + 0.5f) * float(width) + 0.5f), int((0.5f - clip.y * 0.5f) * float(height) + 0.5f)};
}

} // namespace

TEST(ToolsWindow, GoalGhostFragmentBecomesAGoalOfALessonCopy)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    const fs::path demo = test::StagedRun::demoLesson();

    // The copy lives in an installation of its own whose media are the staged ones, so the lint tool finds the
    // lesson's models as it would in the real tree.
    test::TempFolder install;
    fs::create_directories(install.path() / "tutorials/lab/Tools/GhostLesson");
    fs::create_directory_symlink(fs::path(ZEMORA_STAGE_DIR) / "media", install.path() / "media");
    const fs::path copy = install.path() / "tutorials/lab/Tools/GhostLesson";
    for (const char* file : {"notes_a.rml", "notes_b.rml", "attribution.dat"})
        if (fs::exists(demo / file))
            fs::copy_file(demo / file, copy / file);
    const fs::path bin = fs::path(ZEMORA_STAGE_DIR) / "bin/linux";

    VelmorApplication app;
    test::ClickDriver driver(app, test::Press::XPointer);
    // The solver and deformer run on their own threads: leave them time as a real frame rate would. While
    // `pushing`, the scope goes in as a dragged mouse would push it.
    bool pushing = false;
    driver.duringFrame = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        if (pushing)
            app.frameListener()->postEvent(
                makeEvent(event::kScopeMotion, kSourceUser, ScopeMotionPayload{-0.5f, 0.0f, -1}));
    };
    InternalTools* tools = nullptr;
    std::vector<std::string> titles;
    std::string copied;
    Ogre::Vector3 ghostBefore;
    Vector3 placed;
    bool timingsShown = false;
    const auto running = [&app] {
        SetupInfo* setup = app.setupInfo();
        return setup && setup->state() == LessonState::kRunning && setup->session();
    };
    const auto cycle = [&] { driver.key("alt+ctrl+shift+i"); };
    const auto toolIs = [&](InternalTool tool) { return tools && tools->tool() == tool; };
    // The ghost is drawn under window pixel (x, y), as near as the pointer is known.
    const auto ghostAt = [&](int x, int y) {
        const std::pair<int, int> at =
            projected(*app.mainCamera(), findNamedNode("GoalGhostNode")->_getDerivedPosition(),
                      int(app.window()->getWidth()), int(app.window()->getHeight()));
        // The input library reports the pointer up to six pixels up and left of where xdotool put it in the
        // window (Xvfb, no window manager).
        return std::abs(at.first - x) <= 8 && std::abs(at.second - y) <= 8;
    };
    const auto recordTitle = [&] {
        titles.push_back(shown(paths::kPoiTitleText) ? textOf(paths::kPoiTitleText) : std::string());
    };

    std::vector<test::Step> steps = {
        {"menus", [&] { return app.menus() != nullptr; },
         [&] {
             app.setHardwareMode(false);
             app.setLesson(1, demo.parent_path().string(), demo.string());
             app.requestLessonLoad();
         }},
        {"session", running,
         [&] {
             tools = &app.frameListener()->internalTools();
             EXPECT_EQ(tools->tool(), InternalTool::None);
             // Without Alt the same keys reach no tool.
             driver.key("ctrl+shift+i");
         }},
        {"plain keys ignored", [] { return true; },
         [&] {
             EXPECT_EQ(tools->tool(), InternalTool::None);
             timingsShown = shown(paths::kFpsText);
             // The shared keys: no point-of-interest copy outside the orbit view, the GUI hidden, the physiology
             // frozen, the debug view, the resource listing, the timings.
             driver.key("alt+ctrl+c alt+h alt+a alt+ctrl+v alt+ctrl+shift+r alt+f");
         }},
        {"shared keys applied",
         [&] {
             return !shown(paths::kFpsText) != !timingsShown && !CeguiWindows::find(paths::kRoot)->isVisible() &&
                    fs::exists(getTempFolder() + "ResourceUsage.log");
         },
         [&] {
             EXPECT_TRUE(tools->views().physiologyFrozen);
             EXPECT_TRUE(tools->views().debugView);
             EXPECT_TRUE(app.setupInfo()->session()->developerViews().debugView) << "the session draws it";
             const std::string listing = readText(getTempFolder() + "ResourceUsage.log");
             EXPECT_NE(listing.find("\n\nMesh\n----------\n"), std::string::npos);
             EXPECT_NE(listing.find("airway.mesh"), std::string::npos);
             EXPECT_NE(listing.find("Mb\n"), std::string::npos);
             const std::optional<std::string> clip = app.clipboard()->text();
             EXPECT_FALSE(clip && clip->rfind("<poi", 0) == 0) << "no point of interest copied in the scope view";
             driver.key("alt+h alt+a alt+ctrl+v alt+f");
         }},
        {"shared keys undone",
         [&] {
             return CeguiWindows::find(paths::kRoot)->isVisible() && !tools->views().physiologyFrozen &&
                    !tools->views().debugView && shown(paths::kFpsText) == timingsShown;
         },
         [&] { driver.click(paths::kOrbitTab); }},
        {"orbit view", [&] { return app.frameListener()->cameraMode() == 1; },
         [&] { driver.key("alt+ctrl+c"); }},
        {"point of interest copied",
         [&] {
             const std::optional<std::string> clip = app.clipboard()->text();
             return clip && clip->rfind("<poi id_name=\"Vocal cords\" area=\"VocalCords\"", 0) == 0;
         },
         cycle},
        {"squishiness editor", [&] { return toolIs(InternalTool::SquishinessEditor); },
         [&] {
             recordTitle();
             EXPECT_TRUE(shown(paths::kInternalToolText));
             EXPECT_NE(textOf(paths::kInternalToolText).find("Material : Pharynx"), std::string::npos);
             EXPECT_TRUE(tools->views().squishZones);
             driver.key("alt+Right alt+Right");
         }},
        // The first zone of the demo airway's pharynx starts at 2.00; two steps of 0.05 up.
        {"zone value raised", [&] { return textOf(paths::kInternalToolText).find("=>   2.10") != std::string::npos; },
         [&] {
             driver.picture("tool_squishiness_editor.png");
             cycle();
         }},
        {"deformation viewer", [&] { return toolIs(InternalTool::DeformationViewer); },
         [&] {
             recordTitle();
             EXPECT_TRUE(tools->views().debugView);
             EXPECT_TRUE(tools->views().deformation.cloud);
             EXPECT_TRUE(tools->views().deformation.heroes);
             EXPECT_FALSE(tools->views().deformation.derivatives);
             EXPECT_FALSE(tools->views().squishZones);
             // The derivatives, and the walls as wireframe so the tube inside them shows.
             driver.key("alt+d alt+ctrl+w");
             pushing = true;
         }},
        // The scope in past the vocal cords, where the orbit camera looks: the tube's chain and contacts show.
        {"derivatives on, scope in",
         [&] {
             const ScopeModel* scope = app.setupInfo()->session()->scopeModel();
             return tools->views().deformation.derivatives && tools->views().wireframe && scope &&
                    scope->readings().insertion > 60.0f;
         },
         [&] {
             pushing = false;
             driver.picture("tool_deformation_viewer.png");
             cycle();
         }},
        {"beauty shot selector", [&] { return toolIs(InternalTool::BeautyShotSelector); },
         [&] {
             recordTitle();
             EXPECT_NE(findNamedNode("BeautyShotTarget"), nullptr);
             EXPECT_FALSE(tools->views().debugView);
             EXPECT_FALSE(tools->views().wireframe) << "leaving a tool turns the wireframe off";
             driver.key("alt+shift+w alt+shift+w alt+e");
         }},
        {"beauty shot moved", [&] { return tools->beautyShot().roll() != 0.0f || tools->beautyShot().camera().y >= 40.0f; },
         [&] {
             driver.key("alt+ctrl+c");
             driver.picture("tool_beauty_shot_selector.png");
         }},
        {"withdrawn start copied",
         [&] {
             const std::optional<std::string> text = app.clipboard()->text();
             return text && text->rfind("<withdrawn>", 0) == 0;
         },
         cycle},
        {"goal ghost", [&] { return toolIs(InternalTool::GoalGhost) && findNamedNode("GoalGhostNode"); },
         [&] {
             recordTitle();
             EXPECT_EQ(findNamedNode("BeautyShotTarget"), nullptr) << "the previous tool's objects are gone";
             EXPECT_FALSE(tools->goalGhost().oldGhosts().empty()) << "the lesson's areas are old ghosts";
             ghostBefore = findNamedNode("GoalGhostNode")->_getDerivedPosition();
             // Alt held over several frames, as a hand holds it, while the left button drags the ghost.
             driver.xdotool("keydown alt");
         }},
        {"alt held", [&] { return app.frameListener()->keyboardState().alt(); },
         [&] { driver.xdotool("mousemove --sync --window " + driver.windowId() + " 560 420 mousedown 1"); }},
        {"ghost under the pressed button", [&] { return ghostAt(560, 420); },
         [&] { driver.xdotool("mousemove --sync --window " + driver.windowId() + " 600 400"); }},
        {"ghost dragged", [&] { return ghostAt(600, 400); }, [&] { driver.xdotool("mouseup 1 keyup alt"); }},
        {"ghost placed", [&] { return !app.frameListener()->keyboardState().alt(); },
         [&] {
             EXPECT_GT(findNamedNode("GoalGhostNode")->_getDerivedPosition().distance(ghostBefore), 0.5f);
             EXPECT_NE(textOf(paths::kInternalToolText).find("(standard sphere)"), std::string::npos);
             driver.picture("tool_goal_ghost.png");
             driver.key("alt+ctrl+shift+c");
         }},
        {"ghost copied",
         [&] {
             const std::optional<std::string> text = app.clipboard()->text();
             return text && text->rfind("<sphere id_name=\"NewSphere_", 0) == 0;
         },
         [&] {
             copied = *app.clipboard()->text();
             EXPECT_EQ(copied, tools->goalGhost().fragment(true));
             placed = tools->goalGhost().ghost().position;
             cycle();
         }},
        {"no tool again", [&] { return toolIs(InternalTool::None); },
         [&] {
             recordTitle();
             EXPECT_FALSE(shown(paths::kInternalToolText));
             EXPECT_EQ(findNamedNode("GoalGhostNode"), nullptr);
             // The fragment pasted as the area of a new goal, signed and linted by the installed tools.
             std::string lesson = readText(demo / "tutorial.dat");
             lesson = lesson.substr(lesson.find("<tutorial"));
             const std::string model = "<model file=\"airway.xml\"/>";
             lesson.replace(lesson.find(model), model.size(),
                            "<model file=\"airway.xml\"><areas><area id_name=\"GhostGoal\">\n" + copied +
                                "</area></areas></model>");
             lesson.insert(lesson.find("    <goal id=\"4242\""),
                           "    <goal id=\"90\" name=\"Ghost goal\" description=\"Reach the ghost\" "
                           "area=\"GhostGoal\" score=\"5\" show=\"ALWAYS\"/>\n");
             std::ofstream(copy / "tutorial.dat", std::ios::binary) << lesson;
             const std::string sign = (bin / "zemora-sign").string() + " " + ZEMORA_SIGNING_KEY_FILE + " " +
                                      (copy / "tutorial.dat").string();
             EXPECT_EQ(std::system(sign.c_str()), 0) << sign;
             const std::string lint = (bin / "zemora-lint").string() + " " + copy.string();
             EXPECT_EQ(std::system(lint.c_str()), 0) << lint;
             app.setLesson(1, copy.parent_path().string(), copy.string());
             app.leaveSession(true);
         }},
        {"copy loaded with the new goal",
         [&] {
             return running() && app.setupInfo()->lesson().goalsById.count(90) && taskListed("Reach the ghost");
         },
         [&] {
             const auto area = app.setupInfo()->lesson().scene.areas.find("GhostGoal");
             ASSERT_NE(area, app.setupInfo()->lesson().scene.areas.end());
             ASSERT_EQ(area->second.spheres.size(), 1u);
             const Vector3 centre = area->second.spheres[0].centre;
             EXPECT_NEAR(centre.x, placed.x, 0.051f);
             EXPECT_NEAR(centre.y, placed.y, 0.051f);
             EXPECT_NEAR(centre.z, placed.z, 0.051f);
         }},
        {"done", [] { return true; }, {}},
    };
    for (test::Step& step : steps)
        step.timeoutSeconds = 120;
    driver.setSteps(std::move(steps));
    test::runWithListener(app, driver);
    EXPECT_EQ(driver.failedStep(), "");
    EXPECT_EQ(titles, (std::vector<std::string>{"Squishiness Editor", "Deformation Viewer", "Beauty Shot Selector",
                                                "Goal Ghost", ""}));
}

} // namespace zemora
