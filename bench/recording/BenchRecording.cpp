// Size and speed of session recordings: a 30-minute session (frames every 50 ms with an 80-point tube, pose
// samples and occasional actions, the standard metric set sampled twice a second) is saved, loaded and seeked.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "assessment/MetricsManager.h"
#include "assessment/RecordingFile.h"
#include "assessment/RecordingStore.h"
#include "assessment/SessionRecording.h"
#include "platform/Log.h"

using namespace zemora;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kMinutes = 30;
constexpr int kTubePoints = 80;

void buildSession(SessionRecording& recording, MetricsManager& metrics)
{
    RecordingData data;
    data.info.startTime = 1765548659;
    data.info.startTimeText = formatStartTime(data.info.startTime);
    data.info.userName = "Bench User";
    data.info.courseFolder = "Course";
    data.info.lessonFolder = "Lesson";
    data.info.lessonId = "BENCH";
    data.info.version = currentRecordingVersion();
    metrics.createSessionMetrics();
    const uint32_t endMs = kMinutes * 60 * 1000;
    for (uint32_t ms = 0; ms <= endMs; ms += 50) {
        const double t = ms / 1000.0;
        RecordedFrame f;
        f.time = ms;
        f.insertion = static_cast<float>(200.0 + 150.0 * std::sin(t * 0.05));
        f.length = f.insertion;
        f.bend = static_cast<float>(40.0 * std::sin(t * 0.7));
        f.rotation = static_cast<float>(90.0 * std::sin(t * 0.1));
        f.tipPosition = {t, 2.0 * t, -t};
        f.tipOrientation = {std::cos(t * 0.01), 0.0, std::sin(t * 0.01), 0.0};
        f.points.resize(kTubePoints);
        for (int i = 0; i < kTubePoints; ++i)
            f.points[i] = {static_cast<float>(i * 3.0), static_cast<float>(std::sin(t + i * 0.1)),
                           static_cast<float>(t)};
        data.appendFrame(std::move(f));
        // The event queue records a pose sample each frame the scope moves (here: every other frame at 60 fps,
        // i.e. about every 33 ms) and an action now and then.
        for (uint32_t e = ms; e < ms + 50; e += 33)
            data.appendEvent(RecordedEvent{e, event::kPoseSample, 3, e});
        if (ms % 10000 == 0)
            data.appendEvent(RecordedEvent{ms, 5001, 2, 42.2f});
        data.lastFrameMicros = static_cast<int64_t>(ms) * 1000;
        if (ms % 50 == 0) {
            MetricInputs& in = metrics.inputs();
            in.now = t;
            in.scope.insertion = static_cast<float>(200.0 + 150.0 * std::sin(t * 0.05));
            in.scope.rotation = static_cast<float>(90.0 * std::sin(t * 0.1));
            in.scope.bend = static_cast<float>(40.0 * std::sin(t * 0.7));
            metrics.updateMetrics();
        }
    }
    metrics.finishMetrics();
    recording.replaceData(std::move(data));
}

}  // namespace

int main()
{
    setDebugOutputEnabled(false);
    SessionRecording recording;
    MetricsManager metrics;
    buildSession(recording, metrics);

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zemora-bench-recording";
    std::filesystem::remove_all(folder);
    auto start = Clock::now();
    const RecordingSaveResult saved = saveRecording(recording, metrics, folder.string(), "bench", nullptr);
    const double saveMs = msSince(start);
    if (!saved.saved) {
        std::fprintf(stderr, "save failed: %s\n", saved.error.c_str());
        return 1;
    }
    const auto bytes = std::filesystem::file_size(saved.path);

    SessionRecording loaded;
    MetricsManager loadedMetrics;
    loadedMetrics.createSessionMetrics();
    start = Clock::now();
    const RecordingReadResult read = loadRecordingFile(saved.path, loaded, loadedMetrics);
    const double loadMs = msSince(start);
    if (!read.ok || read.damaged) {
        std::fprintf(stderr, "load failed: %s\n", read.message.c_str());
        return 1;
    }

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> when(0.0, kMinutes * 60000.0);
    constexpr int kSeeks = 20000;
    size_t points = 0;
    start = Clock::now();
    for (int i = 0; i < kSeeks; ++i)
        if (const auto frame = loaded.frameAt(when(rng)))
            points += frame->points.size();
    const double seekUs = msSince(start) * 1000.0 / kSeeks;
    std::filesystem::remove_all(folder);
    if (points == 0)
        return 1;

    std::printf("bytes_per_minute: %.0f bytes\n", static_cast<double>(bytes) / kMinutes);
    std::printf("save_30min_ms: %.2f ms\n", saveMs);
    std::printf("load_30min_ms: %.2f ms\n", loadMs);
    std::printf("seek_us: %.2f us\n", seekUs);
    return 0;
}
