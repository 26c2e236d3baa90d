// zemora-recording, run as its own process on a saved recording with the lesson folder: the score and every
// component percentage it recomputes equal those of the recorded session; unreadable files exit with status 1.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "../platform/TempFolder.h"
#include "RecordingFixtures.h"
#include "assessment/GoalTotals.h"
#include "assessment/RecordingStore.h"
#include "assessment/Scoring.h"
#include "content/LessonDefinition.h"
#include "content/Signature.h"
#include "platform/Log.h"

using namespace zemora;
using namespace zemora::test;

namespace {

// Lesson used by the tool test: two goals and the same four components as the file tests plus a
// Goals component, whose worst, average and best are all METRIC_DEFAULT.
const char kLesson[] = R"(<tutorial>
  <goals><goal id="1" name="Reach" score="5"/><goal id="4242" name="Finish"/></goals>
  <scoring>
    <component id_name="Time" metric="TIME_TOTAL" value="MV_TI_TOTAL" worst="60" average="30" best="5"
      weight="1"/>
    <component id_name="Insertion" metric="DIST_INSERT" value="MV_DI_TOTAL" worst="0" average="50" best="300"
      weight="2"/>
    <component id_name="Goals" metric="GOALS" value="MV_GO_OBJECTIVES" worst="METRIC_DEFAULT" best="METRIC_DEFAULT"
      average="METRIC_DEFAULT" weight="1"/>
    <component id_name="Rotation" metric="DIST_ROTATE" value="MV_DI_TOTAL" worst="500" average="200" best="0"
      weight="-0.5"/>
  </scoring>
</tutorial>)";

// status stays -1 when popen fails or the process does not exit normally; out holds stdout and
// stderr together.
struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs the staged binary through the shell with stderr folded into stdout; arguments pass
// verbatim, so callers wrap paths in single quotes.
ToolRun runTool(const std::string& arguments)
{
    ToolRun run;
    const std::string command = std::string(ZEMORA_STAGE_DIR) + "/bin/linux/zemora-recording " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    // Appends exactly the bytes each fread returns and stops when it returns 0.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    // WEXITSTATUS is read only after WIFEXITED confirms a normal exit.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Any error from readKeyFile is dropped here; a bad key shows up later, when the ASSERT on
// signDefinitionBytes prints its error.
std::string signingKey()
{
    std::string hex, error;
    readKeyFile(ZEMORA_SIGNING_KEY_FILE, hex, error);
    return hex;
}

}  // namespace

TEST(RecordingTool, FreshProcessRecomputesTheSameScore)
{
    setDebugOutputEnabled(false);
    TempFolder folder;
    const std::string lessonFolder = folder.str() + "tutorials/lab/Basics/Trachea";
    std::filesystem::create_directories(lessonFolder);
    std::string signedText, error;
    // The lesson text is signed and written as tutorial.dat in lessonFolder, the folder
    // loadLessonDefinition is then given.
    ASSERT_TRUE(signDefinitionBytes(kLesson, signingKey(), signedText, error)) << error;
    std::ofstream(lessonFolder + "/tutorial.dat", std::ios::binary) << signedText;
    LessonDefinition lesson;
    ASSERT_TRUE(loadLessonDefinition(lesson, {lessonFolder, folder.str()}, {}));

    SessionRecording recording(scriptedInfo());
    MetricsManager metrics;
    runScriptedSession(recording, metrics, 12.0);
    // The possible goal totals come from the lesson's goal tree and are set after the session but
    // before the live score is computed.
    metrics.inputs().possible = computeGoalPossibles(*lesson.goalRoot);
    std::vector<GoalOutcome> goals;
    const auto states = recording.goalStates();
    // One outcome per lesson goal, achieved only when the recording holds a true state for that
    // id.
    for (const auto& [id, goal] : lesson.goalsById)
        goals.push_back({id, goal->score, goal->optional, false, states.count(id) > 0 && states.at(id)});
    std::vector<ComponentResult> live;
    const int liveScore =
        computeFinalScore(lesson.scoringComponents, metrics, goals, currentRecordingVersion(), &live);
    ASSERT_GE(liveScore, 0);
    ASSERT_EQ(live.size(), 4u);

    const RecordingSaveResult saved = saveRecording(recording, metrics, folder.str() + "sessions", "", nullptr);
    ASSERT_TRUE(saved.saved) << saved.error;
    const ToolRun json = runTool("'" + saved.path + "' '" + lessonFolder + "' --json");
    ASSERT_EQ(json.status, 0) << json.out;
    // The JSON is matched as exact substrings, so key order, spacing and the trailing comma after
    // each value are all part of the check.
    EXPECT_NE(json.out.find("\"finalScore\": " + std::to_string(liveScore) + ","), std::string::npos) << json.out;
    for (const ComponentResult& c : live)
        EXPECT_NE(json.out.find("{\"name\": \"" + c.name + "\", \"text\": \"" + c.text +
                                "\", \"percent\": " + std::to_string(c.percent) + ","),
                  std::string::npos)
            << c.name << " " << c.percent << "\n" << json.out;
    EXPECT_NE(json.out.find("\"user\": \"Ann Example\""), std::string::npos);
    // 12 s of session leaves 12 * 20 + 1 = 241 frames.
    EXPECT_NE(json.out.find("\"frames\": 241,"), std::string::npos) << json.out;

    // Without a lesson folder the tool prints a text summary instead of JSON.
    const ToolRun text = runTool("'" + saved.path + "'");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("Lesson: lab / Basics / Trachea~1 (id L01)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("TIME_TOTAL (25 samples) TOTAL=12"), std::string::npos) << text.out;

    // A file whose version bytes read 9.1 and a file that does not exist must both give exit
    // status 1, each with its own message.
    std::ofstream(folder.str() + "bad.sn2", std::ios::binary) << "\x09\x01junk";
    const ToolRun bad = runTool("'" + folder.str() + "bad.sn2'");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("unsupported recording version 9.1"), std::string::npos) << bad.out;
    const ToolRun missing = runTool("'" + folder.str() + "none.sn2'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("cannot open"), std::string::npos) << missing.out;
    setDebugOutputEnabled(true);
}
