// zemora-recording FILE [LESSON_FOLDER] [--json]: what a session recording holds, for educators and researchers.
// Prints the header, the frame and event counts, every metric's last value and, given the lesson folder, the
// scoring components and the final score recomputed as the simulator computes them. Exit status 1, with the
// reason, for a file it cannot read.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assessment/GoalIds.h"
#include "assessment/GoalTotals.h"
#include "assessment/MetricValues.h"
#include "assessment/MetricsManager.h"
#include "assessment/RecordingFile.h"
#include "assessment/Scoring.h"
#include "assessment/SessionRecording.h"
#include "content/LessonDefinition.h"
#include "platform/Log.h"

using namespace zemora;

namespace {

struct Options {
    std::string file;
    std::string lessonFolder;
    bool json = false;
};

struct Score {
    bool lessonLoaded = false;
    int finalScore = kIncompleteScore;
    std::vector<ComponentResult> components;
};

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Non-finite values become JSON null, since JSON has no NaN or infinity. %.9g gives enough
// significant digits for a float to read back to the same value, so 0.1f prints as 0.100000001.
std::string number(float v)
{
    if (!std::isfinite(v))
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

std::string duration(uint32_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u.%03u", ms / 60000, ms / 1000 % 60, ms % 1000);
    return text;
}

// The models folder of an installation: the lesson folder is tutorials/<kind>/<course>/<lesson>.
std::string modelFolderFor(const std::string& lessonFolder)
{
    // The path is joined lexically, not resolved, so "t/k/c/l" gives
    // "t/k/c/l/../../../../media/models/". The trailing separator is appended to the returned
    // string.
    const std::filesystem::path root = std::filesystem::path(lessonFolder) / ".." / ".." / ".." / "..";
    return (root / "media" / "models").string() + "/";
}

// When the lesson cannot be loaded, the Score is returned with lessonLoaded false and finalScore
// still kIncompleteScore. A lesson goal counts as achieved only if the recording holds a state for
// its id and that state is true. Goals the recording never mentions count as not achieved.
Score scoreSession(const Options& options, const RecordingData& data, MetricsManager& metrics)
{
    Score score;
    LessonDefinition lesson;
    score.lessonLoaded =
        loadLessonDefinition(lesson, {options.lessonFolder, modelFolderFor(options.lessonFolder)}, {});
    if (!score.lessonLoaded)
        return score;
    // The metrics manager is changed here, before computeFinalScore reads it, so the goal
    // possibles come from this lesson's goal tree.
    metrics.inputs().possible = computeGoalPossibles(*lesson.goalRoot);
    std::vector<GoalOutcome> goals;
    for (const auto& [id, goal] : lesson.goalsById) {
        const auto state = data.goalStates.find(id);
        goals.push_back({id, goal->score, goal->optional, isOrderArea(goal->area),
                         state != data.goalStates.end() && state->second});
    }
    // The recording's own version is passed in, so the score is computed the way that version
    // computed it. The component results land in score.components.
    score.finalScore =
        computeFinalScore(lesson.scoringComponents, metrics, goals, data.info.version, &score.components);
    return score;
}

void printText(const RecordingData& data, const RecordingReadResult& read, const MetricsManager& metrics,
               const Options& options, const Score& score)
{
    const SessionInfo& info = data.info;
    std::printf("Recording: %s\n", options.file.c_str());
    std::printf("Version: %d.%d\n", info.version.major, info.version.minor);
    // A damaged file still reached this point because the read succeeded, so what could be read is
    // reported together with the damage message.
    if (read.damaged)
        std::printf("Damaged: %s\n", read.message.c_str());
    // Only lessonKind 1 is shown as lab; every other value prints as freestyle.
    std::printf("Lesson: %s / %s / %s (id %s)\n", info.lessonKind == 1 ? "lab" : "freestyle",
                info.courseFolder.c_str(), info.lessonFolder.c_str(), info.lessonId.c_str());
    std::printf("User: %s\n", info.userName.c_str());
    std::printf("Start: %s\n", info.startTimeText.c_str());
    std::printf("Duration: %s\n", duration(data.lengthMs()).c_str());
    std::printf("Goals disabled: %s\n", info.goalsDisabled ? "yes" : "no");
    std::printf("Frames: %zu\nEvents: %zu\nBlocks: %zu\n", data.frameCount(), data.eventCount(), data.blocks.size());
    std::printf("Metrics:\n");
    for (const NamedMetric& m : metrics.listMetrics()) {
        std::printf("  %s (%zu samples)", m.name.c_str(), m.metric->sampleCount());
        // Value ids run from firstValueId up to, but not including, endValueId. A metric with no
        // samples shows "-" in place of each value.
        for (int id = m.metric->firstValueId(); id < m.metric->endValueId(); ++id)
            std::printf(" %s=%s", shortValueName(id).c_str(),
                        m.metric->sampleCount() ? number(m.metric->valueAt(id)).c_str() : "-");
        std::printf("\n");
    }
    // The scoring section appears only when a lesson folder was given. A folder that was given but
    // failed to load gets one explanatory line instead.
    if (options.lessonFolder.empty())
        return;
    if (!score.lessonLoaded) {
        std::printf("Score: the lesson in \"%s\" could not be loaded\n", options.lessonFolder.c_str());
        return;
    }
    std::printf("Components:\n");
    for (const ComponentResult& c : score.components)
        std::printf("  %s: %d%% (%s, %d stars)%s\n", c.name.c_str(), c.percent, c.text.c_str(), starCount(c.percent),
                    c.hidden ? " hidden" : "");
    // kIncompleteScore is the sentinel for a session that gives no number.
    if (score.finalScore == kIncompleteScore)
        std::printf("Final score: Scenario Incomplete.\n");
    else
        std::printf("Final score: %d (%d stars)\n", score.finalScore, starCount(score.finalScore));
}

// Writes the JSON by hand. The separator is "\n" before the first entry and ",\n" before each
// later one, so no trailing comma appears. An empty metric list gives "{\n  }".
void printJson(const RecordingData& data, const RecordingReadResult& read, const MetricsManager& metrics,
               const Options& options, const Score& score)
{
    const SessionInfo& info = data.info;
    std::printf("{\n  \"file\": %s,\n", jsonString(options.file).c_str());
    std::printf("  \"version\": \"%d.%d\",\n", info.version.major, info.version.minor);
    std::printf("  \"damaged\": %s,\n", read.damaged ? "true" : "false");
    std::printf("  \"lessonKind\": %d,\n  \"course\": %s,\n  \"lesson\": %s,\n  \"lessonId\": %s,\n", info.lessonKind,
                jsonString(info.courseFolder).c_str(), jsonString(info.lessonFolder).c_str(),
                jsonString(info.lessonId).c_str());
    std::printf("  \"user\": %s,\n  \"start\": %s,\n  \"durationMs\": %u,\n  \"goalsDisabled\": %s,\n",
                jsonString(info.userName).c_str(), jsonString(info.startTimeText).c_str(), data.lengthMs(),
                info.goalsDisabled ? "true" : "false");
    std::printf("  \"frames\": %zu,\n  \"events\": %zu,\n  \"blocks\": %zu,\n", data.frameCount(), data.eventCount(),
                data.blocks.size());
    std::printf("  \"metrics\": {");
    const char* separator = "\n";
    for (const NamedMetric& m : metrics.listMetrics()) {
        std::printf("%s    %s: {\"samples\": %zu, \"values\": {", separator, jsonString(m.name).c_str(),
                    m.metric->sampleCount());
        for (int id = m.metric->firstValueId(); id < m.metric->endValueId(); ++id)
            std::printf("%s%s: %s", id == m.metric->firstValueId() ? "" : ", ", jsonString(shortValueName(id)).c_str(),
                        m.metric->sampleCount() ? number(m.metric->valueAt(id)).c_str() : "null");
        std::printf("}}");
        separator = ",\n";
    }
    std::printf("\n  }");
    // lessonLoaded is present only when a folder was given, and components and finalScore only
    // when that lesson loaded. complete is false exactly when the score is the incomplete
    // sentinel.
    if (!options.lessonFolder.empty()) {
        std::printf(",\n  \"lessonLoaded\": %s", score.lessonLoaded ? "true" : "false");
        if (score.lessonLoaded) {
            std::printf(",\n  \"components\": [");
            separator = "\n";
            for (const ComponentResult& c : score.components) {
                std::printf("%s    {\"name\": %s, \"text\": %s, \"percent\": %d, \"stars\": %d, \"hidden\": %s}",
                            separator, jsonString(c.name).c_str(), jsonString(c.text).c_str(), c.percent,
                            starCount(c.percent), c.hidden ? "true" : "false");
                separator = ",\n";
            }
            std::printf("\n  ],\n  \"finalScore\": %d,\n  \"complete\": %s", score.finalScore,
                        score.finalScore == kIncompleteScore ? "false" : "true");
        }
    }
    std::printf("\n}\n");
}

// --json may appear anywhere among the arguments. Of the rest, the first is the recording and an
// optional second is the lesson folder. None, or more than two, makes main print the usage and
// exit with 2.
bool parseArguments(int argc, char** argv, Options& options)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json")
            options.json = true;
        else
            positional.push_back(arg);
    }
    if (positional.empty() || positional.size() > 2)
        return false;
    options.file = positional[0];
    if (positional.size() == 2)
        options.lessonFolder = positional[1];
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::fprintf(stderr, "usage: zemora-recording FILE [LESSON_FOLDER] [--json]\n");
        return 2;
    }
    // Library log lines go to standard error only, so standard output stays the report.
    SessionRecording recording;
    MetricsManager metrics;
    // The session metrics exist before the file is read and are handed to loadRecordingFile, so
    // the values printed later are those held in these metrics after the load.
    metrics.createSessionMetrics();
    const RecordingReadResult read = loadRecordingFile(options.file, recording, metrics);
    // Only a read that fails outright exits with 1. A damaged but readable recording is still
    // reported.
    if (!read.ok) {
        std::fprintf(stderr, "zemora-recording: %s\n", read.message.c_str());
        return 1;
    }
    // The lambda's return value is ignored. main returns 0 once the file was read, even when a
    // given lesson failed to load.
    recording.withData([&](const RecordingData& data) {
        const Score score = options.lessonFolder.empty() ? Score{} : scoreSession(options, data, metrics);
        if (options.json)
            printJson(data, read, metrics, options, score);
        else
            printText(data, read, metrics, options, score);
        return 0;
    });
    return 0;
}
