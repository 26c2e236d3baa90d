// The render levels in the running program: a demo lesson in scope mode is shown at every level in turn. At each
// one the tissue materials have a working technique of the level's scheme (a shader that fails to compile would
// leave the engine falling back to the full one), the scope view draws into the level's share of its texture and
// that share shows lit tissue, and the main view keeps showing the texture instead of drawing the airway again.
// The measurement a first start makes gives a time for every level. The window at each level is kept in the build
// folder's pictures.
#include <gtest/gtest.h>

#include "app/RenderLevel.h"
#include "app/RenderLevelViews.h"
#include "app/ScopePictureView.h"
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/scene/LessonScene.h"

#include "StagedRun.h"

#include <Ogre.h>

#include <filesystem>
#include <set>

namespace zemora {
namespace {

struct LevelView {
    bool seen = false;
    bool schemeTechniques = true;
    float viewportWidth = 0.0f, viewportHeight = 0.0f;
    double tissueShare = 0.0;
    bool pictureShown = false;
    size_t scopeTriangles = 0, mainTriangles = 0;
};

// Share of an even grid over the top left `share` of the picture that shows lit tissue.
double tissueShare(const std::vector<Ogre::uint8>& rgba, unsigned width, unsigned height, float share)
{
    int tissue = 0, samples = 0;
    for (int j = 1; j <= 10; ++j)
        for (int i = 1; i <= 10; ++i) {
            const unsigned x = unsigned(share * width * i / 11.0f), y = unsigned(share * height * j / 11.0f);
            const Ogre::uint8* p = &rgba[(size_t(y) * width + x) * 4];
            ++samples;
            tissue += p[0] > 24 && p[0] > p[1] && p[0] > p[2];
        }
    return double(tissue) / samples;
}

class LevelDriver : public Ogre::FrameListener {
public:
    explicit LevelDriver(VelmorApplication& app) : mApp(app) {}

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames > 3000) {
            mApp.requestQuit();
            return true;
        }
        if (mFrames == 2)
            mApp.requestLessonLoad();
        if (mApp.setupInfo()->state() != LessonState::kRunning || !mApp.lessonScene())
            return true;
        const int step = mRunning++;
        if (step == 0) {
            times = measureRenderLevels(*mApp.root());
            mApp.setRenderLevel(kHighRenderLevel);
        } else if (step % kFramesPerLevel == 0) {
            const int level = kHighRenderLevel - step / kFramesPerLevel;
            if (level < 0)
                mApp.requestQuit();
            else
                mApp.setRenderLevel(level);
        }
        return true;
    }

    bool frameEnded(const Ogre::FrameEvent&) override
    {
        if (mRunning == 0 || mRunning % kFramesPerLevel != kFramesPerLevel - 1)
            return true;
        const int level = mApp.renderLevel();
        LevelView& view = views[level];
        view.seen = true;
        const std::string scheme = renderLevelWork(level).materialScheme;
        std::set<std::string> materials;
        for (Ogre::Entity* entity : mApp.lessonScene()->visibleEntities())
            for (Ogre::SubEntity* sub : entity->getSubEntities())
                if (sub->getMaterial() && sub->getMaterial()->getTechnique(0)->getPass(0)->hasFragmentProgram())
                    materials.insert(sub->getMaterialName());
        for (const std::string& name : materials) {
            bool found = scheme.empty();
            for (Ogre::Technique* technique : Ogre::MaterialManager::getSingleton().getByName(name)->getSupportedTechniques())
                found = found || technique->getSchemeName() == scheme;
            view.schemeTechniques = view.schemeTechniques && found && !materials.empty();
        }
        Ogre::RenderTexture& target = *mApp.scopeTarget();
        view.viewportWidth = target.getViewport(0)->getWidth();
        view.viewportHeight = target.getViewport(0)->getHeight();
        std::vector<Ogre::uint8> rgba(size_t(target.getWidth()) * target.getHeight() * 4);
        target.copyContentsToMemory(Ogre::Box(0, 0, target.getWidth(), target.getHeight()),
                                    Ogre::PixelBox(target.getWidth(), target.getHeight(), 1, Ogre::PF_BYTE_RGBA,
                                                   rgba.data()));
        view.tissueShare = tissueShare(rgba, target.getWidth(), target.getHeight(), view.viewportWidth);
        view.pictureShown = mApp.scopePicture() && mApp.scopePicture()->shown();
        view.scopeTriangles = target.getStatistics().triangleCount;
        view.mainTriangles = mApp.window()->getStatistics().triangleCount;
        const std::filesystem::path pictures = std::filesystem::path(ZEMORA_BINARY_DIR) / "pictures";
        std::filesystem::create_directories(pictures);
        mApp.window()->writeContentsToFile(
            (pictures / ("window_render_level_" + std::string(renderLevelLetter(level)) + ".png")).string());
        return true;
    }

    static constexpr int kFramesPerLevel = 4;
    RenderLevelTimes times;
    LevelView views[kRenderLevelCount];

private:
    VelmorApplication& mApp;
    int mFrames = 0;
    int mRunning = 0;
};

TEST(RenderLevelWindow, EveryLevelShowsTheScopePictureWithItsOwnWork)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    const std::filesystem::path lesson = staged.demoLesson();
    VelmorApplication app;
    app.setLesson(1, lesson.parent_path().string(), lesson.string());
    LevelDriver driver(app);
    test::runWithListener(app, driver);

    ASSERT_TRUE(driver.times.measured);
    for (int level = 0; level < kRenderLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_GT(driver.times.ms[level], 0.0);
        const LevelView& view = driver.views[level];
        ASSERT_TRUE(view.seen);
        EXPECT_TRUE(view.schemeTechniques);
        EXPECT_FLOAT_EQ(view.viewportWidth, renderLevelWork(level).scopeScale);
        EXPECT_FLOAT_EQ(view.viewportHeight, renderLevelWork(level).scopeScale);
        EXPECT_GT(view.tissueShare, 0.6);
        EXPECT_TRUE(view.pictureShown);
        EXPECT_GT(view.scopeTriangles, 1000u);
        EXPECT_LT(view.mainTriangles * 10, view.scopeTriangles);
    }
}

} // namespace
} // namespace zemora
