/*
 * Tests the per-frame state machine of LessonLoader, using FakeApp and FakeLesson. With a load
 * request pending, the first frame only creates and draws the loading bar, and the second frame
 * takes the request. After that, each frame runs one stage. ReadDefinitions repeats while the
 * lesson reports more work, then BuildScene and StartSession follow. WaitForTissue repeats until
 * the lesson is ready, then step returns SessionStart and goes back to Idle, and finish clears the
 * bar.
 */
#include "interaction/LessonLoader.h"

#include "interaction/SessionHooks.h"
#include "support/FakeApp.h"
#include "support/FakeLesson.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemora {
namespace {

using test::FakeApp;
using test::FakeLesson;

class LessonLoaderTest : public ::testing::Test {
protected:
    // Each frame advances the loader by 0.02 s.
    LessonLoader::Step frame() { return loader.step(app, lesson, 0.02f); }

    FakeApp app;
    FakeLesson lesson;
    LessonLoader loader;
};

TEST_F(LessonLoaderTest, RequestShowsTheBarFirstAndRunsOneStagePerFrame)
{
    using Step = LessonLoader::Step;
    using Stage = LessonLoader::Stage;
    // Two reports of more work keep ReadDefinitions for three frames in total.
    lesson.part1MoreWork = 2;
    app.loadRequested = true;

    EXPECT_EQ(frame(), Step::FrameDone); // the bar is created and drawn
    EXPECT_NE(loader.loadingBar(), nullptr);
    EXPECT_TRUE(app.loadRequested);
    // On the frame that draws the bar, the request is still pending and loading has not started.
    EXPECT_FALSE(loader.isLoading());

    EXPECT_EQ(frame(), Step::FrameDone); // the request is taken
    EXPECT_FALSE(app.loadRequested);
    EXPECT_TRUE(loader.isLoading());
    EXPECT_EQ(loader.stage(), Stage::ReadDefinitions);

    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(frame(), Step::FrameDone);
        EXPECT_EQ(loader.stage(), Stage::ReadDefinitions); // more work reported
    }
    EXPECT_EQ(frame(), Step::FrameDone);
    EXPECT_EQ(loader.stage(), Stage::BuildScene);
    EXPECT_EQ(frame(), Step::FrameDone);
    EXPECT_EQ(app.scenesBuilt, 1);
    EXPECT_EQ(loader.stage(), Stage::StartSession);
    EXPECT_EQ(frame(), Step::FrameDone);
    EXPECT_EQ(loader.stage(), Stage::WaitForTissue);
    EXPECT_EQ(frame(), Step::SessionStart);
    EXPECT_EQ(loader.stage(), Stage::Idle);
    // The fake lesson records the calls it received, in the order they were made.
    EXPECT_EQ(lesson.steps, (std::vector<std::string>{"SetupInfo::loadTutorialPart2", "setupLoadComplete",
                                               "renderThread"}));
    loader.finish();
    EXPECT_FALSE(loader.isLoading());
    EXPECT_EQ(loader.loadingBar(), nullptr);
}

TEST_F(LessonLoaderTest, WaitsInStageOneUntilTheTissueIsReady)
{
    lesson.ready = false;
    app.loadRequested = true;
    // With the lesson not ready, five frames bring the loader to WaitForTissue.
    for (int i = 0; i < 5; ++i)
        frame(); // bar, request, definitions, scene, session
    ASSERT_EQ(loader.stage(), LessonLoader::Stage::WaitForTissue);
    lesson.steps.clear();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frame(), LessonLoader::Step::FrameDone);
    EXPECT_EQ(loader.stage(), LessonLoader::Stage::WaitForTissue);
    // Each waiting frame adds one step to the lesson, so 10 frames give 10 entries.
    EXPECT_EQ(lesson.steps.size(), 10u);
    lesson.ready = true;
    EXPECT_EQ(frame(), LessonLoader::Step::SessionStart);
}

TEST_F(LessonLoaderTest, WithoutARequestNothingLoads)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame(), LessonLoader::Step::NotLoading);
    EXPECT_EQ(loader.stage(), LessonLoader::Stage::Idle);
    EXPECT_EQ(loader.loadingBar(), nullptr);
    EXPECT_EQ(lesson.part1Calls, 0);
}

} // namespace
} // namespace zemora
