// Loads every demo lesson of the staged installation the way the menus do (lesson folder set, load request
// raised) and times each from the request to its session start, with the loading bar's steps of the slowest
// lesson; then runs 20 more load-and-restart cycles and prints how much the resident set grew over them.
// Needs an X display (run under xvfb-run).
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/Log.h"
#include "platform/ResidentSet.h"

#include "../support/StagedProgram.h"

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Extra loads run round the lesson list after each lesson has loaded once; the resident-set growth
// covers only these.
constexpr int kCycles = 20;
// Guard against a lesson that never reaches its session start: the run is marked failed and quits.
constexpr int kFrameLimit = 100000;

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The loading bar's steps as they are logged, each with the time it began.
class StepClock : public zemora::LogSink {
public:
    // The sink registers itself on construction and unregisters on destruction, so it must outlive
    // anything that may still log.
    StepClock() { zemora::addLogSink(this); }
    ~StepClock() override { zemora::removeLogSink(this); }

    void write(const std::string& line) override
    {
        static const std::string prefix = "Info: loading step ";
        // rfind at position 0 is a prefix test. The step name is the text up to " (": for example,
        // "Info: loading step meshes (3/7)" gives "meshes".
        if (line.rfind(prefix, 0) != 0)
            return;
        const std::string rest = line.substr(prefix.size());
        // The mutex keeps write and take from touching mSteps at the same moment.
        std::lock_guard<std::mutex> lock(mMutex);
        mSteps.emplace_back(rest.substr(0, rest.find(" (")), Clock::now());
    }
    // take serves two purposes: it reads the steps of a finished load, and just before a load
    // starts it throws away the lines logged earlier.
    std::vector<std::pair<std::string, Clock::time_point>> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::move(mSteps);
    }

private:
    std::mutex mMutex;
    std::vector<std::pair<std::string, Clock::time_point>> mSteps;
};

struct LessonTiming {
    std::string name;
    double loadMs = 0;
    std::map<std::string, double> stepMs;  // summed over the steps of that name
};

// Loads lesson after lesson: first each demo lesson once, then kCycles more loads round the list.
class LoadDriver : public Ogre::FrameListener {
public:
    LoadDriver(zemora::VelmorApplication& app, std::vector<fs::path> lessons, StepClock& steps)
        : mApp(app)
        , mLessons(std::move(lessons))
        , mSteps(steps)
    {
    }

    // Runs once per frame. In turn it starts a load, waits for the session to run, records the
    // time and requests a restart.
    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames > kFrameLimit) {
            std::fprintf(stderr, "a lesson did not reach its session start\n");
            failed = true;
            mApp.requestQuit();
            return true;
        }
        // Total loads is the lesson count plus kCycles. With 12 lessons that makes 32.
        const int loads = static_cast<int>(mLessons.size()) + kCycles;
        // A new load starts only when no load is pending and the destroyed-scene count has caught
        // up with the loads done. This means the previous restart has torn its scene down.
        if (!mLoading && mApp.scenesDestroyed() == mLoadsDone) {
            // The baseline is taken after the first pass over every lesson, so growth covers only
            // the extra cycles.
            if (mLoadsDone == static_cast<int>(mLessons.size()))
                rssBefore = zemora::residentSetBytes();
            if (mLoadsDone == loads) {
                rssAfter = zemora::residentSetBytes();
                mApp.requestQuit();
                return true;
            }
            // The loads wrap round the list: with 12 lessons, load 14 picks lesson 2.
            const fs::path& lesson = mLessons[mLoadsDone % mLessons.size()];
            // The first argument is 1 for paths with a "/lab/" component and 0 otherwise.
            mApp.setLesson(lesson.string().find("/lab/") != std::string::npos ? 1 : 0,
                           lesson.parent_path().string(), lesson.string());
            mSteps.take();
            mStart = Clock::now();
            mApp.requestLessonLoad();
            mLoading = true;
            return true;
        }
        if (mLoading && mApp.setupInfo()->state() == zemora::LessonState::kRunning) {
            const Clock::time_point now = Clock::now();
            // Only the first pass is timed, so timings stays index-aligned with the lessons.
            if (mLoadsDone < static_cast<int>(mLessons.size())) {
                LessonTiming timing{mLessons[mLoadsDone].filename().string(), msBetween(mStart, now), {}};
                const auto steps = mSteps.take();
                for (std::size_t i = 0; i < steps.size(); ++i) {
                    // Each step lasts until the next one starts, and the last lasts until the
                    // session start. Steps at 0, 40 and 90 ms with the session running at 150 ms
                    // give 40, 50 and 60 ms.
                    const Clock::time_point end = i + 1 < steps.size() ? steps[i + 1].second : now;
                    timing.stepMs[steps[i].first] += msBetween(steps[i].second, end);
                }
                timings.push_back(timing);
            }
            mLoading = false;
            ++mLoadsDone;
            mApp.frameListener()->requestRestart();
        }
        return true;
    }

    std::vector<LessonTiming> timings;
    std::uint64_t rssBefore = 0;
    std::uint64_t rssAfter = 0;
    bool failed = false;

private:
    zemora::VelmorApplication& mApp;
    std::vector<fs::path> mLessons;
    StepClock& mSteps;
    int mFrames = 0;
    int mLoadsDone = 0;
    bool mLoading = false;
    Clock::time_point mStart;
};

// Walks the lab tree, then the freestyle tree, keeping lesson folders that hold a tutorial.dat.
// The sort gives the same order on every run. Only the outer iteration uses the error code.
std::vector<fs::path> demoLessons()
{
    std::vector<fs::path> lessons;
    std::error_code ec;
    for (const char* tree : {"lab", "freestyle"})
        for (const auto& course : fs::directory_iterator(fs::path(ZEMORA_STAGE_DIR) / "tutorials" / tree, ec))
            if (course.is_directory())
                for (const auto& lesson : fs::directory_iterator(course.path()))
                    if (fs::exists(lesson.path() / "tutorial.dat"))
                        lessons.push_back(lesson.path());
    std::sort(lessons.begin(), lessons.end());
    return lessons;
}

// Figure names take letters, digits and underscores only.
std::string figureName(const std::string& text)
{
    // Letters and digits are lower-cased, and each run of other characters becomes one underscore.
    // "Load meshes (x)" becomes "load_meshes_x_" here, then "load_meshes_x" after the trim below.
    std::string name;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

} // namespace

int main()
{
    // An empty data root means the staged program could not be entered.
    const std::string dataRoot = zemora::bench::enterStagedProgram("loading");
    if (dataRoot.empty())
        return 1;
    const std::vector<fs::path> lessons = demoLessons();
    if (lessons.empty()) {
        std::fprintf(stderr, "no demo lessons under %s/tutorials\n", ZEMORA_STAGE_DIR);
        return 1;
    }

    int status = 0;
    try {
        // Declared before the application, so it is destroyed after it and still catches the
        // application's last log lines.
        StepClock steps;
        zemora::VelmorApplication app;
        LoadDriver driver(app, lessons, steps);
        app.root()->addFrameListener(&driver);
        app.run();
        app.root()->removeFrameListener(&driver);
        // The run also fails if any lesson's first-pass timing is missing.
        if (driver.failed || driver.timings.size() != lessons.size()) {
            status = 1;
        } else {
            // Only the slowest lesson's loading steps are printed.
            const auto slowest = std::max_element(driver.timings.begin(), driver.timings.end(),
                                                  [](const LessonTiming& a, const LessonTiming& b) {
                                                      return a.loadMs < b.loadMs;
                                                  });
            std::printf("load_ms_max: %.1f ms\n", slowest->loadMs);
            for (const LessonTiming& t : driver.timings)
                std::printf("load_ms_%s: %.1f ms\n", figureName(t.name).c_str(), t.loadMs);
            for (const auto& [step, ms] : slowest->stepMs)
                std::printf("step_ms_%s: %.2f ms\n", figureName(step).c_str(), ms);
            // Bytes divided by 1<<20 (1,048,576) give MB.
            const double before = double(driver.rssBefore) / (1 << 20);
            const double after = double(driver.rssAfter) / (1 << 20);
            std::printf("rss_before_mb: %.2f MB\n", before);
            std::printf("rss_after_mb: %.2f MB\n", after);
            std::printf("rss_growth_mb: %.2f MB\n", after - before);
        }
    } catch (const Ogre::Exception& e) {
        std::fprintf(stderr, "%s\n", e.getFullDescription().c_str());
        status = 1;
    }
    // The error-code overload keeps a failed cleanup from throwing; it does not change the exit
    // status.
    std::error_code ec;
    fs::remove_all(dataRoot, ec);
    return status;
}
