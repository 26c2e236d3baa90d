// The reference book in the staged program under Xvfb, driven by the real pointer: the Reference tab opens the
// book with its drawing and fourteen markers; the pointer over a marker lights it without choosing it; a click
// shows the view point's name as the title and its reference picture; the names switch hides every name and keeps
// the markers; a click beside the markers clears the choice. On the way, a full pressure reading fills the
// pressure bar on the real window tree. The picture of the book with a view point chosen is written when
// ZEMORA_PICTURES names a folder (docs/pictures/README.md has the command).
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/book/ReferenceFrame.h"
#include "ui/hud/SessionHud.h"

#include "../../app/StagedRun.h"
#include "support/ClickDriver.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace zemora {
namespace {

const std::string kMarkerPath = std::string(paths::kBookViewPoints) + "/Right Middle Lobe";

std::string textOf(const std::string& path)
{
    const CEGUI::Window* w = getWindow(path);
    return w ? std::string(w->getText().c_str()) : std::string();
}

std::string propertyOf(const std::string& path, const char* name)
{
    const CEGUI::Window* w = getWindow(path);
    return w ? std::string(w->getProperty(name).c_str()) : std::string();
}

float alphaOf(const std::string& path)
{
    const CEGUI::Window* w = getWindow(path);
    return w ? w->getAlpha() : -1.0f;
}

CEGUI::Rectf screenRectOf(const std::string& path)
{
    const CEGUI::Window* w = getWindow(path);
    return w ? w->getUnclippedOuterRect().get() : CEGUI::Rectf();
}

// The labels the page made in its container.
int shownLabels()
{
    const CEGUI::Window* page = getWindow(paths::kBookLungMap);
    int shown = 0;
    for (size_t i = 0; page && i < page->getChildCount(); ++i) {
        const CEGUI::Window* child = page->getChildAtIdx(i);
        if (std::string(child->getName().c_str()).rfind("LungLabel_", 0) == 0 && child->isEffectiveVisible())
            ++shown;
    }
    return shown;
}

TEST(BookWindow, ViewPointsByThePointer)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    VelmorApplication app;
    test::ClickDriver driver(app, test::Press::XPointer);
    driver.duringFrame = [] { std::this_thread::sleep_for(std::chrono::milliseconds(4)); };
    const auto pointerTo = [&](int x, int y) {
        driver.xdotool("mousemove --sync --window " + driver.windowId() + " " + std::to_string(x) + " " +
                       std::to_string(y));
    };
    const auto markerCentre = [] {
        const CEGUI::Rectf r = screenRectOf(kMarkerPath);
        return std::make_pair(int(r.left() + r.getWidth() / 2), int(r.top() + r.getHeight() / 2));
    };

    std::vector<test::Step> steps = {
        {"menus", [&] { return app.menus() != nullptr; },
         [&] {
             app.setHardwareMode(false);
             const auto lesson = test::StagedRun::demoLesson();
             app.setLesson(1, lesson.parent_path().string(), lesson.string());
             app.requestLessonLoad();
         }},
        {"session",
         [&] {
             SetupInfo* setup = app.setupInfo();
             return setup && setup->state() == LessonState::kRunning && app.sessionHud() &&
                    app.sessionHud()->hud().isLoaded() && !getWindow(paths::kReferenceTab)->isDisabled();
         },
         [&] {
             // The display's windows take what it writes: a full pressure reading fills the bar between its caps.
             app.sessionHud()->hud().setPressure(1.0f, true);
             const float bar = screenRectOf(paths::kPressureBar).getWidth();
             EXPECT_NEAR(screenRectOf(paths::kPressureBarCenter).getWidth(), bar - 12.0f, 1.0f);
             EXPECT_NEAR(screenRectOf(paths::kPressureBarRight).left() - screenRectOf(paths::kPressureBar).left(),
                         bar - 6.0f, 1.0f);
             app.sessionHud()->hud().setPressure(0.0f, true);
             driver.click(paths::kReferenceTab);
         }},
        {"book shown", [&] { return test::visible(paths::kReferenceBook); },
         [&] {
             EXPECT_EQ(textOf(paths::kBookTitle), "Click a location");
             EXPECT_EQ(propertyOf(paths::kBookSnapshot, "Image"), "");
             EXPECT_EQ(getWindow(paths::kBookViewPoints)->getChildCount(), book::kViewPointCount);
             EXPECT_EQ(shownLabels(), int(book::kLabelCount));
             EXPECT_NE(propertyOf(paths::kBookDrawing, "Image"), "") << "the drawing is shown";
             // The drawing at its own size, centred in the page.
             const CEGUI::Rectf drawing = screenRectOf(paths::kBookDrawing);
             const CEGUI::Rectf page = screenRectOf(paths::kBookLungMap);
             EXPECT_EQ(drawing.getWidth(), 601.0f);
             EXPECT_NEAR(drawing.left() - page.left(), page.right() - drawing.right(), 1.0f);
             EXPECT_FLOAT_EQ(alphaOf(kMarkerPath), 0.25f);
             const auto [x, y] = markerCentre();
             pointerTo(x, y);
         }},
        {"marker hovered", [&] { return alphaOf(kMarkerPath) == 0.75f; },
         [&] {
             EXPECT_EQ(textOf(paths::kBookTitle), "Click a location") << "hovering does not choose";
             const auto [x, y] = markerCentre();
             driver.clickAt(x, y);
         }},
        {"view point chosen", [&] { return textOf(paths::kBookTitle) == "Right Middle Lobe"; },
         [&] {
             EXPECT_FLOAT_EQ(alphaOf(kMarkerPath), 1.0f);
             EXPECT_EQ(propertyOf(paths::kBookSnapshot, "Image"), book::snapshotImageName(5))
                 << "the reference picture is missing (see the build's lungmap/shot.log)";
             EXPECT_TRUE(test::visible(paths::kReferenceBook)) << "the click on the book stays in the book";
             // The click did not raise the drawing over the names and the picture.
             const CEGUI::Window* drawing = getWindow(paths::kBookDrawing);
             EXPECT_TRUE(getWindow(paths::kBookSnapshot)->isInFront(*drawing));
             EXPECT_TRUE(getWindow(std::string(paths::kBookLungMap) + "/LungLabel_Right Middle Lobe")->isInFront(*drawing));
             driver.picture("book_view_point.png");
             driver.click(paths::kBookShowNames);
         }},
        {"names hidden", [&] { return shownLabels() == 0; },
         [&] {
             EXPECT_FALSE(test::visible(paths::kBookNames));
             EXPECT_TRUE(getWindow(kMarkerPath)->isEffectiveVisible()) << "the markers stay";
             EXPECT_EQ(textOf(paths::kBookTitle), "Right Middle Lobe");
             // Beside the markers, on the drawing's empty bottom corner.
             const CEGUI::Rectf drawing = screenRectOf(paths::kBookDrawing);
             driver.clickAt(int(drawing.left() + 20), int(drawing.bottom() - 20));
         }},
        {"choice cleared", [&] { return textOf(paths::kBookTitle) == "Click a location"; },
         [&] {
             EXPECT_EQ(propertyOf(paths::kBookSnapshot, "Image"), "");
             EXPECT_FLOAT_EQ(alphaOf(kMarkerPath), 0.25f);
         }},
        {"done", [] { return true; }, {}},
    };
    for (test::Step& step : steps)
        step.timeoutSeconds = 120;
    driver.setSteps(std::move(steps));
    test::runWithListener(app, driver);
    EXPECT_EQ(driver.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(driver.stepsDone(), 8u);
}

} // namespace
} // namespace zemora
