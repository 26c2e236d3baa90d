#include "interaction/LessonLoader.h"

#include "interaction/SessionHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemora {
namespace {

struct FakeApp : ApplicationAccess {
    bool loadRequested = false;
    int scenesBuilt = 0;
    bool isQuitRequested() const override { return false; }
    void requestQuit() override {}
    bool isLessonLoadRequested() const override { return loadRequested; }
    void clearLessonLoadRequest() override { loadRequested = false; }
    void buildLessonScene() override { ++scenesBuilt; }
    void setScopeWorkspaceEnabled(bool) override {}
    std::string userName() const override { return "Guest User"; }
    std::string lessonFilePath() const override { return {}; }
    std::string lessonName() const override { return {}; }
    std::string versionText() const override { return "1.2.3.4"; }
};

struct FakeLesson : LessonState {
    std::vector<std::string>* steps = nullptr;
    int part1Calls = 0;
    int part1MoreWork = 0; // frames on which stage 4 reports more work
    bool ready = true;
    NullSessionHooks nullHooks;

    struct Bar : LoadingBar {
        std::vector<std::string>* steps;
        explicit Bar(std::vector<std::string>* s) : steps(s) {}
        void addStep(const std::string& name, float) override { steps->push_back(name); }
    };

    int state() const override { return kMenu; }
    void setState(int) override {}
    bool isPlayback() const override { return false; }
    bool isSoundEnabled() const override { return true; }
    bool loadTutorialPart1() override { return ++part1Calls <= part1MoreWork; }
    bool loadTutorialPart3() override { return false; }
    bool isDeformationReady() const override { return ready; }
    std::unique_ptr<LoadingBar> createLoadingBar() override { return std::make_unique<Bar>(steps); }
    SessionHooks& hooks() override { return nullHooks; }
};

class LessonLoaderTest : public ::testing::Test {
protected:
    LessonLoader::Step frame() { return loader.step(app, lesson, 0.02f); }

    std::vector<std::string> steps;
    FakeApp app;
    FakeLesson lesson;
    LessonLoader loader;
    void SetUp() override { lesson.steps = &steps; }
};

TEST_F(LessonLoaderTest, RequestShowsTheBarFirstAndRunsOneStagePerFrame)
{
    using Step = LessonLoader::Step;
    using Stage = LessonLoader::Stage;
    lesson.part1MoreWork = 2;
    app.loadRequested = true;

    EXPECT_EQ(frame(), Step::FrameDone); // the bar is created and drawn
    EXPECT_NE(loader.loadingBar(), nullptr);
    EXPECT_TRUE(app.loadRequested);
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
    EXPECT_EQ(steps, (std::vector<std::string>{"SetupInfo::loadTutorialPart2", "setupLoadComplete",
                                               "renderThread"}));
    loader.finish();
    EXPECT_FALSE(loader.isLoading());
    EXPECT_EQ(loader.loadingBar(), nullptr);
}

TEST_F(LessonLoaderTest, WaitsInStageOneUntilTheTissueIsReady)
{
    lesson.ready = false;
    app.loadRequested = true;
    for (int i = 0; i < 5; ++i)
        frame(); // bar, request, definitions, scene, session
    ASSERT_EQ(loader.stage(), LessonLoader::Stage::WaitForTissue);
    steps.clear();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frame(), LessonLoader::Step::FrameDone);
    EXPECT_EQ(loader.stage(), LessonLoader::Stage::WaitForTissue);
    EXPECT_EQ(steps.size(), 10u);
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
