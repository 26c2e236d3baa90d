// The read-outs of a running session: the session time, the Score page's values from the metrics by name and
// value id, and the goal totals; and the display writing them into their windows.
#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"
#include "ui/WindowPaths.h"
#include "ui/hud/Hud.h"
#include "ui/hud/SessionReadouts.h"

#include "support/FakeGui.h"
#include "support/FakeHudWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <map>
#include <string>
#include <utility>

namespace zemora {
namespace {

// Each case checks the minutes:seconds text. A clock that reads zero wins over any seconds.
// Fractions are dropped, so 7.99 gives 0:07. Minutes are never split into hours: 2 h 5 min 9 s is
// 7509 s, which gives 125:09. NaN shows as 0:00.
TEST(SessionReadouts, SessionTime)
{
    struct Case {
        const char* rule;
        bool zero;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {"a clock that reads zero", true, 12.0, "0:00"},
        {"under a second", false, 0.9, "0:00"},
        {"seconds are padded", false, 7.99, "0:07"},
        {"a minute", false, 60.0, "1:00"},
        {"hours count as minutes", false, 2 * 3600 + 5 * 60 + 9, "125:09"},
        {"a reading that is not a number", false, std::nan(""), "0:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sessionTimeText(c.zero, c.seconds), c.text) << c.rule;
}

// Worked numbers: 725 less two turns (720) is 5, 181 less one turn is -179, and -181 plus one turn
// is 179.
TEST(SessionReadouts, TwistWrapsIntoHalfTurnsEitherWay)
{
    // Expected: the angle less the whole turns nearest to it, so that it lies in -180..180.
    const std::pair<double, double> cases[] = {
        {0.0, 0.0}, {90.0, 90.0}, {179.0, 179.0}, {181.0, -179.0}, {370.0, 10.0}, {725.0, 5.0},
        {-90.0, -90.0}, {-181.0, 179.0}, {-370.0, -10.0}, {-725.0, -5.0},
    };
    for (const auto& [degrees, wrapped] : cases)
        EXPECT_NEAR(wrapDegrees(degrees), wrapped, 1e-9) << degrees;
}

TEST(SessionReadouts, ValuesComeFromTheNamedMetrics)
{
    // The metrics are keyed by name and value id. The reading function gives NaN for a missing
    // pair, and the readouts show NaN as "?".
    std::map<std::pair<std::string, int>, float> metrics = {
        {{"DIST_INSERT", 10062}, 123.9f},  {{"DIST_INSERT", 10061}, 456.2f}, {{"DIST_ROTATE", 10062}, 370.0f},
        {{"DIST_ROTATE", 10061}, 1080.5f}, {{"DIR_CHANGE_INSERT", 10121}, 4.0f},
        {{"SPEED_FORWARD", 10041}, 31.7f},  {{"COL_SEV_NOBACK_SA", 10166}, 2.0f},
    };
    SessionReadings readings;
    readings.clockZero = false;
    readings.sessionSeconds = 75.4;
    readings.metric = [&metrics](const std::string& name, int id) {
        const auto it = metrics.find({name, id});
        return it == metrics.end() ? std::nanf("") : it->second;
    };
    readings.goalEarned = 3.0f;
    readings.goalPenalties = 0.0f;

    // The second argument is the total that can be reached, which appears after the slash. 75.4 s
    // gives 1:15. Distances are cut to whole millimetres (123.9 gives 123mm). The first rotation
    // value is wrapped (370 gives 10°), but the second is not (1080.5 gives 1080°).
    SessionReadoutTexts texts = sessionReadoutTexts(readings, 7.0f);
    EXPECT_EQ(texts.time, "1:15");
    const char* expected[] = {"123mm", "456mm", "10\xC2\xB0", "1080\xC2\xB0", "4", "31mm/s", "2"};
    for (std::size_t i = 0; i < kPerformanceValueCount; ++i)
        EXPECT_EQ(texts.performance[i], expected[i]) << "value " << i;
    EXPECT_EQ(texts.reached, "3/7");
    // Penalties of zero show as a dash, not as 0.
    EXPECT_EQ(texts.penalty, "-") << "no penalty shows a dash";

    // A lesson without the speed metric, a value that is not a number, a rotation backwards, a penalty.
    metrics.erase({"SPEED_FORWARD", 10041});
    // Infinity counts as unknown like NaN and shows "?". A rotation of -200 wraps by one turn to
    // 160°.
    metrics[{"DIST_INSERT", 10062}] = std::numeric_limits<float>::infinity();
    metrics[{"DIST_ROTATE", 10062}] = -200.0f;
    readings.goalPenalties = 2.0f;
    readings.goalEarned = 2.5f;
    texts = sessionReadoutTexts(readings, 7.0f);
    EXPECT_EQ(texts.performance[5], "?");
    EXPECT_EQ(texts.performance[0], "?");
    EXPECT_EQ(texts.performance[2], "160\xC2\xB0");
    // A fractional total earned keeps its decimal, while the reachable total of 7 shows without
    // one.
    EXPECT_EQ(texts.reached, "2.5/7");
    EXPECT_EQ(texts.penalty, "2");

    // With no metric function at all, every performance value falls back to "?", even with a
    // reachable total of zero.
    readings.metric = nullptr;
    texts = sessionReadoutTexts(readings, 0.0f);
    for (const std::string& text : texts.performance)
        EXPECT_EQ(text, "?") << "without metrics every value is unknown";
}

// The gui texts are seeded with layout defaults first, so that the teardown's restore can be seen.
TEST(SessionReadouts, DisplayWritesThemAndTearDownRestoresTheLayoutTexts)
{
    test::FakeGui gui;
    test::FakeHudWindows hudWindows;
    gui.texts[paths::kSessionTimeText] = "0:00";
    for (const char* path : paths::kPerformanceValues)
        gui.texts[path] = "0";
    gui.texts[paths::kGoalsReachedValue] = "0/0";
    LessonDefinition lesson;
    lesson.goalRoot = std::make_unique<GoalDefinition>();
    auto goal = std::make_unique<GoalDefinition>();
    goal->id = 1;
    goal->score = 5;
    goal->parent = lesson.goalRoot.get();
    lesson.goalRoot->children.push_back(std::move(goal));

    Hud hud(gui, hudWindows);
    SessionReadings readings;
    // Before any lesson is loaded, an update leaves every text as it was.
    hud.updateSessionReadouts(readings);
    EXPECT_EQ(gui.texts[paths::kSessionTimeText], "0:00") << "nothing is written before a lesson";
    // The reachable total of 5 comes from the one goal of score 5 under the lesson's goal root.
    hud.onLessonLoaded(planHud(lesson, ScopeDefinition{}, {}));
    readings.clockZero = false;
    readings.sessionSeconds = 61.0;
    // Value index 4 is the direction-change count, so 6 must land there; every other metric reads
    // 1.
    readings.metric = [](const std::string& name, int) { return name == "DIR_CHANGE_INSERT" ? 6.0f : 1.0f; };
    readings.goalEarned = 5.0f;
    hud.updateSessionReadouts(readings);
    EXPECT_EQ(gui.texts[paths::kSessionTimeText], "1:01");
    EXPECT_EQ(gui.texts[paths::kPerformanceValues[4]], "6");
    EXPECT_EQ(gui.texts[paths::kGoalsReachedValue], "5/5") << "the goal tree makes 5 possible";

    // Teardown writes back the layout texts that were in place before the Hud wrote its readouts.
    hud.teardownHud();
    EXPECT_EQ(gui.texts[paths::kSessionTimeText], "0:00");
    EXPECT_EQ(gui.texts[paths::kPerformanceValues[4]], "0");
    EXPECT_EQ(gui.texts[paths::kGoalsReachedValue], "0/0");
}

} // namespace
} // namespace zemora
