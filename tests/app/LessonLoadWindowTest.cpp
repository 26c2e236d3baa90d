// Lessons loaded the way the menus load them: the application's lesson folder is set and its load request
// raised; every demo lesson of the staged installation reaches its session start with its scene built, and a
// restart brings the next one. zemora-shot renders a demo lesson's scope view and refuses what does not exist.
#include <gtest/gtest.h>

#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/scene/LessonScene.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/LogCapture.h"
#include "sim/tissue/TissueWorld.h"

#include "StagedRun.h"
#include "support/ShotRun.h"
#include "../platform/TempFolder.h"

#include <FreeImage.h>
#include <Ogre.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sys/wait.h>

namespace zemora {
namespace {

namespace fs = std::filesystem;

// Collects every folder two levels below the lab and freestyle trees (course, then lesson) that
// holds a tutorial.dat. Sorting makes the tour order and the result order the same on every run,
// whatever order the directory iteration yields. A missing tree makes the std::filesystem iterator
// throw.
std::vector<fs::path> demoLessons()
{
    std::vector<fs::path> lessons;
    for (const char* tree : {"lab", "freestyle"})
        for (const auto& course : fs::directory_iterator(fs::path(ZEMORA_STAGE_DIR) / "tutorials" / tree))
            if (course.is_directory())
                for (const auto& lesson : fs::directory_iterator(course.path()))
                    if (fs::exists(lesson.path() / "tutorial.dat"))
                        lessons.push_back(lesson.path());
    std::sort(lessons.begin(), lessons.end());
    return lessons;
}

// rfind with start position 0 only looks for a match at the very beginning, so it works as a
// prefix test. An empty text counts every captured line.
size_t linesStartingWith(const LogCapture& log, const std::string& text)
{
    const std::vector<std::string> lines = log.lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& line) { return line.rfind(text, 0) == 0; }));
}

// One entry per requested lesson. The defaults are failing values, so a lesson that never reaches
// its running state keeps started false and fails every check.
struct LessonResult {
    std::string lesson;
    bool started = false;
    std::string modelRootName;
    size_t visibleEntities = 0;
    size_t collisionEntities = 0;
    int caches = 0;
    bool cachesReady = false;
    bool scopeActive = false;
    bool dynamicShadowedVertices = false;
    // Stays all zeros when the trachea material or its colour constant is absent.
    std::array<float, 4> tracheaColour{};
};

// Loads each lesson in turn from the menu state, records what the running session has, then restarts.
class LessonTour : public Ogre::FrameListener {
public:
    LessonTour(VelmorApplication& app, std::vector<fs::path> lessons, fs::path pictures)
        : mApp(app)
        , mLessons(std::move(lessons))
        , mPictures(std::move(pictures))
    {
    }

    // A small state machine driven by mNext, the number of lessons finished. The next load is
    // requested only once the application's destroyed-scene count catches up with mNext: zero for
    // the first lesson, and after lesson 0 restarts, one. The 20000-frame cap ends the run when a
    // lesson never starts or its scene is never torn down.
    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames > 20000 || mNext > mLessons.size()) {
            mApp.requestQuit();
            return true;
        }
        SetupInfo* setup = mApp.setupInfo();
        if (!mRequested && mApp.scenesDestroyed() == static_cast<int>(mNext)) {
            // All lessons are done and the last scene is gone, so the run ends.
            if (mNext == mLessons.size()) {
                mApp.requestQuit();
                return true;
            }
            const fs::path& lesson = mLessons[mNext];
            // The first argument is 1 for paths under the lab tree and 0 for freestyle ones. The
            // folder passed is the course folder, the parent of the lesson.
            mApp.setLesson(lesson.string().find("/lab/") != std::string::npos ? 1 : 0,
                           lesson.parent_path().string(), lesson.string());
            mApp.requestLessonLoad();
            mRequested = true;
            mRunningFrames = 0;
            // The entry is added when the load is requested, not when it starts. A lesson that
            // never runs still counts toward results.size(), with started false.
            results.emplace_back();
            results.back().lesson = lesson.filename().string();
            return true;
        }
        // The post-increment makes this true only on the first running frame, so each lesson is
        // recorded once. Later running frames only advance the counter that frameEnded waits on.
        if (mRequested && setup->state() == LessonState::kRunning && mRunningFrames++ == 0)
            record(results.back());
        return true;
    }

    bool frameEnded(const Ogre::FrameEvent&) override
    {
        // Two frames into the session the views have been drawn; the first lesson leaves its pictures.
        if (!mRequested || mRunningFrames < 3)
            return true;
        // Only the first lesson's views are written, so the two files hold that lesson's pictures.
        if (mNext == 0) {
            mApp.window()->writeContentsToFile((mPictures / "main_view.png").string());
            mApp.scopeTarget()->writeContentsToFile((mPictures / "scope_view.png").string());
        }
        mRequested = false;
        // mNext advances before the restart. The next frameStarted then waits until the
        // destroyed-scene count reaches the new value, that is, until this lesson's scene has been
        // torn down.
        ++mNext;
        mApp.frameListener()->requestRestart();
        return true;
    }

    std::vector<LessonResult> results;

private:
    // started is set even when there is no lesson scene. That separates "reached running without a
    // scene" from "never ran".
    void record(LessonResult& r)
    {
        r.started = true;
        LessonScene* scene = mApp.lessonScene();
        if (!scene)
            return;
        // A missing placement root leaves an empty name, which the test's name pattern rejects.
        r.modelRootName = scene->placementRoot(0) ? scene->placementRoot(0)->getName() : "";
        r.visibleEntities = scene->visibleEntities().size();
        r.collisionEntities = scene->collisionEntities().size();
        r.caches = mApp.tissueWorld().entityCount();
        r.cachesReady = mApp.setupInfo()->isDeformationReady();
        r.scopeActive = mApp.scopeTarget()->isActive();
        if (!scene->visibleEntities().empty()) {
            // Looks only at the first visible entity's first sub-mesh. The position stream's
            // buffer must have the dynamic usage flag and a shadow buffer for the flag to be true.
            Ogre::VertexData* data = scene->visibleEntities()[0]->getMesh()->getSubMesh(0)->vertexData;
            const Ogre::VertexElement* position = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
            const auto buffer = data->vertexBufferBinding->getBuffer(position->getSource());
            r.dynamicShadowedVertices = (buffer->getUsage() & Ogre::HardwareBuffer::HBU_DYNAMIC) && buffer->hasShadowBuffer();
        }
        Ogre::MaterialPtr trachea = Ogre::MaterialManager::getSingleton().getByName("Airway/Trachea");
        if (trachea) {
            // Reads the "color" constant of the first pass of the first technique and copies four
            // floats from its physical index.
            auto params = trachea->getTechnique(0)->getPass(0)->getFragmentProgramParameters();
            if (const Ogre::GpuConstantDefinition* def = params->_findNamedConstantDefinition("color"))
                std::copy_n(params->getFloatPointer(def->physicalIndex), 4, r.tracheaColour.begin());
        }
    }

    VelmorApplication& mApp;
    std::vector<fs::path> mLessons;
    fs::path mPictures;
    // mNext is both the index of the lesson being loaded and the count of lessons finished.
    // mRequested is true from the load request until the restart.
    size_t mNext = 0;
    bool mRequested = false;
    int mFrames = 0;
    int mRunningFrames = 0;
};

TEST(LessonLoad, EveryDemoLessonReachesTheSessionStart)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    const std::vector<fs::path> lessons = demoLessons();
    ASSERT_GE(lessons.size(), 4u);
    const fs::path pictures = fs::path(ZEMORA_BINARY_DIR) / "pictures";
    fs::create_directories(pictures);

    // The capture is created before the application, so it sees every log line the loads write.
    LogCapture log;
    std::vector<LessonResult> results;
    {
        VelmorApplication app;
        LessonTour tour(app, lessons, pictures);
        test::runWithListener(app, tour);
        results = tour.results;
    }
    ASSERT_EQ(results.size(), lessons.size());
    std::set<std::string> rootNames;
    for (const LessonResult& r : results) {
        SCOPED_TRACE(r.lesson);
        EXPECT_TRUE(r.started);
        EXPECT_TRUE(std::regex_match(r.modelRootName, std::regex(R"(Airway\.\d+\.Root)"))) << r.modelRootName;
        rootNames.insert(r.modelRootName);
        EXPECT_EQ(r.visibleEntities, 1u);
        EXPECT_EQ(r.collisionEntities, 1u);
        // Three sub-meshes each of the collision and the visible mesh.
        EXPECT_EQ(r.caches, 6);
        EXPECT_TRUE(r.cachesReady);
        EXPECT_TRUE(r.scopeActive);
        EXPECT_TRUE(r.dynamicShadowedVertices);
        EXPECT_EQ(r.tracheaColour, (std::array<float, 4>{0.86f, 0.55f, 0.5f, 1.0f}));
    }
    // Every load numbers its nodes anew; the meshes stay loaded, so their triangles are counted once.
    EXPECT_EQ(rootNames.size(), results.size());
    // One triangle-count line across all the loads, against one session line per lesson on the
    // next line.
    EXPECT_EQ(linesStartingWith(log, "Mesh Triangles: "), 1u);
    EXPECT_EQ(linesStartingWith(log, "Info: session of lesson"), lessons.size());
    EXPECT_GT(fs::file_size(pictures / "main_view.png"), 1000u);
    EXPECT_GT(fs::file_size(pictures / "scope_view.png"), 1000u);
}

using test::runShot;
using test::ShotRun;

// How many distinct colours the picture has, up to `limit`, and its size.
int distinctColours(const std::string& path, unsigned& width, unsigned& height, int limit = 16)
{
    // If the file cannot be loaded, 0 is returned and width and height keep the caller's values.
    FIBITMAP* picture = FreeImage_Load(FIF_PNG, path.c_str());
    if (!picture)
        return 0;
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(picture);
    FreeImage_Unload(picture);
    width = FreeImage_GetWidth(rgb);
    height = FreeImage_GetHeight(rgb);
    std::set<unsigned> colours;
    // The limit is only checked between rows, so the count can exceed it. With limit 16, a first
    // row of 300 colours returns 300. The caller only needs more than 8.
    for (unsigned y = 0; y < height && static_cast<int>(colours.size()) < limit; ++y) {
        const BYTE* line = FreeImage_GetScanLine(rgb, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x)
            colours.insert(line[3 * x] | (line[3 * x + 1] << 8) | (line[3 * x + 2] << 16));
    }
    FreeImage_Unload(rgb);
    return static_cast<int>(colours.size());
}

TEST(LessonLoad, ShotRendersTheScopeViewAndRefusesWhatDoesNotExist)
{
    test::TempFolder out;
    const std::string lesson = ZEMORA_STAGE_DIR "/tutorials/freestyle/Airway/FreeExploration";
    // Without --size the picture is expected at 730×694; with it, at exactly the given size.
    const struct {
        std::string args;
        unsigned width, height;
    } pictures[] = {
        {"--area MainCarina", 730, 694},
        {"--entry Nose --size 200x190", 200, 190},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.args);
        const std::string file = out.str() + "/shot.png";
        const ShotRun run = runShot(lesson + " " + file + " " + p.args);
        ASSERT_EQ(run.status, 0) << run.output;
        unsigned width = 0, height = 0;
        EXPECT_GT(distinctColours(file, width, height), 8) << "not one flat colour";
        EXPECT_EQ(width, p.width);
        EXPECT_EQ(height, p.height);
        // The file is removed so the next case cannot pass on a stale picture.
        fs::remove(file);
    }

    // Each refusal must exit with status 1 and print the given text somewhere in its output.
    const struct {
        std::string args;
        const char* reason;
    } refusals[] = {
        {lesson + " x.png --area Nowhere", "zemora-shot: the lesson has no area \"Nowhere\""},
        {lesson + " x.png --entry Ear", "zemora-shot: the lesson has no entry point \"Ear\""},
        {out.str() + " x.png", "zemora-shot: no lesson in"},
        {lesson, "zemora-shot: expected LESSON_FOLDER and OUT.png"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.args);
        const ShotRun run = runShot(r.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(r.reason), std::string::npos) << run.output;
    }
    // No refusal may leave its output file behind in the working folder.
    EXPECT_FALSE(fs::exists("x.png"));
}

} // namespace
} // namespace zemora
