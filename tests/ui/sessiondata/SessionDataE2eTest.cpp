// The session-data view end to end in the staged program under Xvfb, driven by real X input (xdotool): the
// administrator's password typed and the menu's session-data button pressed, the pop-over opens over the menus,
// a box is ticked and a date typed (red while it is not a day, the date filter on once it is), the table is shown
// with a play button, a score's button shows the trainee's scores over their sessions of the lesson, the report
// is saved to the desktop (a temporary home folder) and confirmed by its dialog, a play button starts the
// recording's playback, and once the playback is ended and left the menus come back to the table. Pictures of
// the pop-over, the table and the scores are written on the way when ZEMORA_PICTURES names a folder.
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "assessment/RecordingStore.h"
#include "content/DefinitionLoader.h"
#include "content/LessonCatalogue.h"
#include "interaction/VelmorFrameListener.h"
#include "records/UserDatabase.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/menus/GUIGeneral.h"

#include "../../app/StagedRun.h"
#include "../../recording/RecordingFixtures.h"
#include "support/ClickDriver.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zemora {
namespace {

namespace fs = std::filesystem;
using test::ClickDriver;
using test::Press;
using test::Step;
using test::visible;

// Returns false both when no window has this path and when the window is not a toggle button, so a
// step that waits on it keeps waiting instead of failing on a null pointer.
bool ticked(const char* path)
{
    const auto* box = dynamic_cast<const CEGUI::ToggleButton*>(getWindow(path));
    return box && box->isSelected();
}

// An empty string stands for both a missing window and a window with no text, so a check for ""
// cannot tell the two apart.
std::string text(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w ? std::string(w->getText().c_str()) : std::string();
}

// A colour property as the GUI reads it back: one colour on all four corners.
std::string allCorners(const std::string& colour)
{
    // For example, allCorners("FF000000") gives "tl:FF000000 tr:FF000000 bl:FF000000 br:FF000000",
    // the form the date steps compare with the date box's NormalTextColour.
    return "tl:" + colour + " tr:" + colour + " bl:" + colour + " br:" + colour;
}

// The table's play button for a recording, or null.
CEGUI::Window* playButton(const std::string& recording)
{
    // The table's buttons are children of the scrollable pane's content pane, not of the pane
    // itself; a missing pane or a window of another type leaves content null, so the loop runs
    // zero times and null is returned.
    auto* pane = dynamic_cast<CEGUI::ScrollablePane*>(getWindow(paths::kViewDataScrollable));
    const CEGUI::Window* content = pane ? pane->getContentPane() : nullptr;
    for (size_t i = 0; content && i < content->getChildCount(); ++i) {
        CEGUI::Window* child = content->getChildAtIdx(i);
        // A button matches only when it has the image-button type and its "RecordingPath" user
        // string equals the recording's file name; the first match is returned.
        if (child->getType() == "Square/ImageButton" && child->isUserStringDefined("RecordingPath") &&
            child->getUserString("RecordingPath") == recording)
            return child;
    }
    return nullptr;
}

// The table's button that shows the scores of a line's trainee over the lesson's sessions, or null.
CEGUI::Window* scoresButton(int line)
{
    auto* pane = dynamic_cast<CEGUI::ScrollablePane*>(getWindow(paths::kViewDataScrollable));
    const CEGUI::Window* content = pane ? pane->getContentPane() : nullptr;
    for (size_t i = 0; content && i < content->getChildCount(); ++i) {
        CEGUI::Window* child = content->getChildAtIdx(i);
        // The line is compared as text, so scoresButton(0) looks for a "ScoresLine" of "0", which
        // is the table's first line.
        if (child->isUserStringDefined("ScoresLine") && child->getUserString("ScoresLine") == std::to_string(line))
            return child;
    }
    return nullptr;
}

bool tableShows(const std::string& value)
{
    auto* pane = dynamic_cast<CEGUI::ScrollablePane*>(getWindow(paths::kViewDataScrollable));
    const CEGUI::Window* content = pane ? pane->getContentPane() : nullptr;
    // A value counts as shown when it occurs anywhere inside a child's text, not only when it is
    // the whole text.
    for (size_t i = 0; content && i < content->getChildCount(); ++i)
        if (std::string(content->getChildAtIdx(i)->getText().c_str()).find(value) != std::string::npos)
            return true;
    return false;
}

// HOME and XDG_CONFIG_HOME pointed at a temporary home for the test's life.
class TemporaryHome {
public:
    // Each variable's old value is saved together with whether it was set at all, so the
    // destructor can tell an unset variable from an empty one.
    TemporaryHome()
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            mSaved.push_back({name, value ? value : "", value != nullptr});
        }
        // The third argument 1 overwrites any existing value; the configuration folder is placed
        // inside the temporary home.
        setenv("HOME", mHome.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (mHome.path() / "config").c_str(), 1);
    }
    ~TemporaryHome()
    {
        // Variables that were set get their old value back and ones that were absent are removed.
        // The destructor body runs before the members are destroyed, so the environment is
        // restored before mHome's folder goes away.
        for (const Saved& s : mSaved)
            s.present ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
    }
    fs::path reports() const { return mHome.path() / "Desktop/Zemora Reports"; }

private:
    struct Saved {
        const char* name;
        std::string value;
        bool present;
    };
    // mHome is declared before mSaved and is built before the constructor body runs, so
    // mHome.path() is ready when the body sets HOME.
    test::TempFolder mHome;
    std::vector<Saved> mSaved;
};

TEST(SessionDataE2e, ThePopOverTheTableTheDesktopReportAndPlaybackByRealInput)
{
    // The staged run is entered first. The temporary home is created after it, so the database,
    // the saved recording and the application, which all come later, run with the temporary HOME
    // and XDG_CONFIG_HOME.
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    TemporaryHome home;

    // Two stored sessions of anna in the demo lesson, the first with a recording of that lesson.
    const std::string lessonId = readDefinitionId((test::StagedRun::demoLesson() / "tutorial.dat").string());
    // An empty id means the definition could not be read, and the stored sessions would belong to
    // no lesson.
    ASSERT_FALSE(lessonId.empty());
    std::string recordingName;
    {
        // The block ends the database object's life before VelmorApplication is created.
        UserDatabase db;
        ASSERT_TRUE(db.migrate());
        db.ensureGuestUser();
        const int anna = db.addUser("anna");
        ASSERT_GT(anna, 0);
        ScoringComponentRow speed;
        speed.name = "Speed";
        speed.percent = 70;
        // A duration of 125.4 is expected to appear as "2:05" in the table and in the CSV, and the
        // score of 80 as "80%". The Speed component's 70 is expected as "70%" and as the CSV's
        // last column.
        const int first = db.storeSession({anna, lessonId, 125.4, 80}, {speed}, {});
        // Only the first session's id is kept, because only that session gets a recording; the
        // second session, at 61.0 and 55, has no recording and is expected as " 1:01,55,-".
        ASSERT_GT(db.storeSession({anna, lessonId, 61.0, 55}, {speed}, {}), 0);
        ASSERT_GT(first, 0);
        SessionInfo info = test::scriptedInfo();
        info.userName = "anna";
        info.courseFolder = test::StagedRun::demoLesson().parent_path().filename().string();
        info.lessonFolder = test::StagedRun::demoLesson().filename().string();
        info.lessonId = lessonId;
        SessionRecording recording(info);
        MetricsManager metrics;
        test::runScriptedSession(recording, metrics, 2.0);
        const RecordingSaveResult saved =
            saveRecording(recording, metrics, UserDatabase::userFolder("anna", "sessions"), "", nullptr);
        ASSERT_TRUE(saved.saved) << saved.error;
        recordingName = saved.fileName;
        // Linking only the first session is why the CSV shows "Yes" on that session's line and "-"
        // on the other.
        ASSERT_TRUE(db.setRecording(first, recordingName));
    }

    VelmorApplication app;
    ClickDriver click(app, Press::XPointer);
    // Mode 0 with a menus object counts as being in the menus; the playback step checks mode 1
    // instead.
    const auto menusShown = [&app] { return app.appMode() == 0 && app.menus() != nullptr; };
    const auto sessionMs = [&app] { return app.frameListener()->sessionClock().elapsedMilliseconds(); };
    // Returns "(not active)" unless the window exists and is active. The "password asked" step
    // therefore also needs focus in the edit box before the password is typed.
    const auto activeText = [](const char* path) {
        const CEGUI::Window* w = getWindow(path);
        return w && w->isActive() ? text(path) : std::string("(not active)");
    };
    const auto dateColour = [] {
        const CEGUI::Window* date = getWindow(paths::kDateSince);
        return date ? std::string(date->getProperty("NormalTextColour").c_str()) : std::string();
    };
    // Each step is a name, a condition on the GUI and the input to send once the condition holds;
    // the last step has no input.
    std::vector<Step> steps = {
        {"menus", [&] { return menusShown() && visible(paths::kBodyHome); }, [&] { click.click(paths::kAdminButton); }},
        {"password asked", [&] { return visible(paths::kAdminPassword) && activeText(paths::kAdminPasswordEditBox).empty(); },
         [&] { click.type("k3t72q"); }},
        {"password typed", [&] { return activeText(paths::kAdminPasswordEditBox) == "k3t72q"; },
         [&] { click.key("Return"); }},
        {"administrator menu", [] { return visible(paths::kAdminMenu) && !visible(paths::kAdminPassword); },
         [&] { click.click(paths::kAdminViewExportSessions); }},
        {"pop-over", [] { return visible(paths::kSessionDataPopOver) && visible(paths::kDateSinceHint); },
         [&] { click.click(paths::kChkComponents); }},
        {"components ticked", [] { return ticked(paths::kChkComponents); }, [&] { click.click(paths::kDateSince); }},
        {"date box active", [] { return getWindow(paths::kDateSince)->isActive(); }, [&] { click.type("2020-1-"); }},
        {"a text that is not a day: red, no date filter",
         [&] { return text(paths::kDateSince) == "2020-1-" && dateColour() == allCorners("FFA00000") && !ticked(paths::kChkSince) &&
                      !visible(paths::kDateSinceHint); },
         [&] { click.type("1"); }},
        {"a day: black, the date filter on",
         [&] { return text(paths::kDateSince) == "2020-1-1" && dateColour() == allCorners("FF000000") && ticked(paths::kChkSince); },
         [&] { click.picture("sessiondata_popover.png"); }},
        {"pop-over pictured", [] { return true; }, [&] { click.click(paths::kBtnScreen); }},
        {"table with a play button",
         [&] { return visible(paths::kViewDataPopOver) && playButton(recordingName) && tableShows("anna") &&
                      tableShows("80%") && tableShows("70%") && tableShows("2:05"); },
         [&] { click.picture("sessiondata_table.png"); }},
        {"table pictured", [] { return true; }, [&] { click.clickWindow(scoresButton(0)); }},
        {"anna's scores over her two sessions, the best marked",
         [&] {
             // A non-empty Image property shows that a picture was set. The footer has to contain
             // "2" for the two sessions and "80%" for the better score.
             const CEGUI::Window* picture = getWindow(paths::kLearningCurvePicture);
             return visible(paths::kLearningCurvePopOver) && picture && !picture->getProperty("Image").empty() &&
                    text(paths::kLearningCurveSubtitle).find("anna") != std::string::npos &&
                    text(paths::kLearningCurveFooter).find("2") != std::string::npos &&
                    text(paths::kLearningCurveFooter).find("80%") != std::string::npos;
         },
         [&] { click.picture("sessiondata_learning_curve.png"); }},
        {"scores pictured", [] { return true; }, [&] { click.click(paths::kLearningCurveClose); }},
        {"scores closed over the table",
         [] { return !visible(paths::kLearningCurvePopOver) && visible(paths::kViewDataPopOver); },
         [&] { click.click(paths::kViewDataClose); }},
        {"back at the pop-over", [] { return !visible(paths::kViewDataPopOver) && visible(paths::kSessionDataPopOver); },
         [&] { click.click(paths::kBtnDesktop); }},
        {"saved dialog",
         [] { return visible("Root/Dialogs/Ok") && text("Root/Dialogs/Ok/TITLE") == "Report Saved!"; },
         [&] { click.click("Root/Dialogs/Ok/BUTTONS/OK"); }},
        {"dialog closed", [] { return !visible("Root/Dialogs/Ok"); }, [&] { click.click(paths::kBtnScreen); }},
        {"table again", [&] { return visible(paths::kViewDataPopOver) && playButton(recordingName); },
         [&] { click.clickWindow(playButton(recordingName)); }},
        {"playback to the recording's end",
         [&] {
             // The run has to be in mode 1, in playback, with the End button showing, and more
             // than 2500 ms must have passed on the session clock before End is pressed.
             return app.appMode() == 1 && app.setupInfo() && app.setupInfo()->isPlayback() && visible(paths::kEndButton) &&
                    sessionMs() > 2500;
         },
         [&] { click.click(paths::kEndButton); }},
        {"playback: results", [] { return visible(paths::kSessionResults); }, [&] { click.click(paths::kResultsClose); }},
        {"playback: finished", [] { return visible(paths::kStartButton) && !visible(paths::kSessionResults); },
         [&] { click.click(paths::kOpenMenu); }},
        {"back at the table",
         [&] {
             // Back at the table means: in the menus, both pop-overs showing, the menu's body
             // hidden, and the play button found again.
             return menusShown() && visible(paths::kSessionDataPopOver) && visible(paths::kViewDataPopOver) &&
                    playButton(recordingName) && !visible(paths::kPopOverBody);
         },
         {}},
    };
    // The count is taken before the move, because steps is left moved-from after setSteps.
    const size_t stepCount = steps.size();
    click.setSteps(std::move(steps));
    test::runWithListener(app, click);

    // An empty name means that no step was left waiting.
    EXPECT_EQ(click.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(click.stepsDone(), stepCount);

    std::vector<fs::path> reports;
    // std::filesystem::directory_iterator throws on a missing directory, hence the check first.
    if (fs::is_directory(home.reports()))
        for (const auto& entry : fs::directory_iterator(home.reports()))
            reports.push_back(entry.path());
    // A temporary file left next to the report would also be counted and would fail this check.
    ASSERT_EQ(reports.size(), 1u) << "one report, no temporary file";
    // rfind with position 0 returns 0 only when the name starts with "SessionData-".
    EXPECT_EQ(reports[0].filename().string().rfind("SessionData-", 0), 0u);
    std::ifstream in(reports[0]);
    std::stringstream content;
    content << in.rdbuf();
    const std::string csv = content.str();
    // The component columns follow an empty column after Recording; Speed is there because the
    // components box was ticked.
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "Training Mode,Module/Group,Tutorial,User,Date,Duration,Score,Recording,,Speed");
    // The date column follows the user, so ",anna,20" is anna's name followed by the start of a
    // four-digit year.
    EXPECT_NE(csv.find(",anna,20"), std::string::npos) << csv;
    // On the recorded session's line, the duration has a leading space, the score has no percent
    // sign, "Yes" marks the recording, and the empty column comes before Speed's 70.
    EXPECT_NE(csv.find(", 2:05,80,Yes,,70\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(", 1:01,55,-,,70\n"), std::string::npos) << csv;
}

} // namespace
} // namespace zemora
