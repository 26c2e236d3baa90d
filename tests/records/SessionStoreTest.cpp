/*
 * Tests session storage in UserDatabase on a migrated database that holds only the guest.
 * storeSession takes the session fields, scoring components and metrics and returns the new
 * session id. It returns 0 when any part fails, and then nothing it wrote stays. Other tests check
 * bestScore's maximum per user and lesson. A last test kills a forked writer with SIGKILL at
 * random moments, after which the file must pass SQLite's integrity check and hold only complete
 * sessions.
 */
#include "RecordsFixture.h"

#include "platform/LogCapture.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

namespace zemora::test {
namespace {

// Metrics per stored session in the crash test; every surviving session must have exactly this
// many.
constexpr int kMetricsPerSession = 150;

// Four values per type: i = 5 gives METRIC_1, VALUE_1 and 2.5.
std::vector<MetricMeasurement> someMetrics(int count)
{
    std::vector<MetricMeasurement> metrics;
    for (int i = 0; i < count; ++i)
        metrics.push_back({"METRIC_" + std::to_string(i / 4), "VALUE_" + std::to_string(i % 4), i * 0.5});
    return metrics;
}

// Fields follow ScoringComponent1's column order; the checks below read name, percent, hide and
// singleStar back.
const std::vector<ScoringComponentRow> kComponents = {
    {0, 0, "Time", "Total time", 80, false, true},
    {0, 0, "Collisions", "Wall contacts", 40, true, false},
};

class SessionStoreTest : public RecordsFixture {
protected:
    void SetUp() override
    {
        RecordsFixture::SetUp();
        UserDatabase db;
        ASSERT_TRUE(db.migrate());
        db.ensureGuestUser();
        mGuest = UserDatabase::findUser(kGuestUserName).id;
    }
    int mGuest = 0;
};

TEST_F(SessionStoreTest, StoresSessionComponentsAndMetricsInOrder)
{
    UserDatabase db;
    // The session braces hold user, lesson, duration and score, as the checks below read them
    // back.
    const int id = db.storeSession({mGuest, "lesson-a", 93.25, 71}, kComponents, someMetrics(6));
    ASSERT_GT(id, 0);

    std::vector<SessionRow> sessions;
    ASSERT_TRUE(db.selectSessions("WHERE id = " + std::to_string(id), sessions));
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].userID, mGuest);
    EXPECT_EQ(sessions[0].tutorialID, "lesson-a");
    EXPECT_EQ(sessions[0].score, 71);
    EXPECT_DOUBLE_EQ(sessions[0].duration, 93.25);
    // The build is not part of the call, so storeSession records it itself.
    EXPECT_EQ(sessions[0].build, "2.1.2.220923");
    EXPECT_EQ(sessions[0].recording, "");
    // ISO time with a T at index 10: 19 characters, or 26 with microseconds, as in
    // 2026-11-30T23:59:59.500000.
    EXPECT_EQ(sessions[0].timeStamp.size() == 19 || sessions[0].timeStamp.size() == 26, true)
        << sessions[0].timeStamp;
    EXPECT_EQ(sessions[0].timeStamp[10], 'T');

    std::vector<ScoringComponentRow> components;
    ASSERT_TRUE(db.selectScoringComponents("ORDER BY id", components));
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0].name, "Time");
    EXPECT_EQ(components[0].percent, 80);
    EXPECT_TRUE(components[0].singleStar);
    EXPECT_TRUE(components[1].hide);
    // Metrics keep their input order, and measurement 0 reads back as the real 0.0.
    EXPECT_EQ(rows("SELECT metricType, metricValue, measurement FROM Metric1 ORDER BY id LIMIT 2;"),
        (std::vector<std::string>{"METRIC_0|VALUE_0|0.0", "METRIC_0|VALUE_1|0.5"}));

    EXPECT_TRUE(db.setRecording(id, "session.sn2"));
    EXPECT_EQ(rows("SELECT recording FROM Session1;"), std::vector<std::string>{"session.sn2"});
}

TEST_F(SessionStoreTest, BestScoreIsTheHighestOfThatUserAndLesson)
{
    UserDatabase db;
    bool found = false;
    // With no sessions the result is 0 and found is false, which tells it apart from a real score
    // of 0.
    EXPECT_EQ(db.bestScore(mGuest, "lesson-a", found), 0);
    EXPECT_FALSE(found);
    const int other = db.addUser("anna");
    // anna's 90 and the guest's 99 in lesson-b must not count, leaving max(40, 65).
    for (const auto& [user, lesson, score] : std::vector<std::tuple<int, std::string, int>> {
             {mGuest, "lesson-a", 40}, {mGuest, "lesson-a", 65}, {mGuest, "lesson-b", 99}, {other, "lesson-a", 90}})
        ASSERT_GT(db.storeSession({user, lesson, 10.0, score}, {}, {}), 0);
    EXPECT_EQ(db.bestScore(mGuest, "lesson-a", found), 65);
    EXPECT_TRUE(found);
}

// A failure part-way (here the metric table is gone) undoes the session row as well.
TEST_F(SessionStoreTest, FailureLeavesNothingBehind)
{
    // With Metric1 gone the metric inserts fail, and the session and component rows must not
    // survive.
    rawSql("DROP TABLE Metric1;");
    LogCapture log;
    UserDatabase db;
    EXPECT_EQ(db.storeSession({mGuest, "lesson-a", 5.0, 50}, kComponents, someMetrics(3)), 0);
    EXPECT_TRUE(log.contains("SQLError:"));
    EXPECT_EQ(rows("SELECT count(*) FROM Session1;"), std::vector<std::string>{"0"});
    EXPECT_EQ(rows("SELECT count(*) FROM ScoringComponent1;"), std::vector<std::string>{"0"});
    // addMetric on its own also reports the failure.
    EXPECT_FALSE(db.addMetric(0, "TIME_TOTAL", "TOTAL", 1.0));
}

// A process killed at any moment while storing sessions leaves each session either complete or absent.
TEST_F(SessionStoreTest, KilledWriterLeavesSessionsCompleteOrAbsent)
{
    // Fixed seed, so the kill delays repeat from run to run.
    std::mt19937 rng(7);
    for (int round = 0; round < 12; ++round) {
        // The child writes one byte once its first session is stored, and the parent blocks on
        // that byte before starting the delay.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never returns into the test: it stores sessions until it is killed, and calls
        // _exit if the pipe write fails.
        if (child == 0) {
            close(ready[0]);
            // One complete session first, so every round has something to keep; the kill lands in a later one.
            UserDatabase db;
            db.storeSession({mGuest, "lesson-a", 1.0, 50}, kComponents, someMetrics(kMetricsPerSession));
            const char go = 1;
            if (write(ready[1], &go, 1) != 1)
                _exit(1);
            for (;;)
                db.storeSession({mGuest, "lesson-a", 1.0, 50}, kComponents, someMetrics(kMetricsPerSession));
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        // Kill after 2 to 32 ms, somewhere inside the endless stores.
        usleep(2000 + rng() % 30000);
        // SIGKILL cannot be caught, so the writer gets no chance to finish or clean up.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Confirms the child died by the signal and did not exit on its own.
        ASSERT_TRUE(WIFSIGNALED(status));

        SCOPED_TRACE("round " + std::to_string(round));
        // SQLite's check returns the single row ok for an intact file.
        EXPECT_EQ(rows("PRAGMA integrity_check;"), std::vector<std::string>{"ok"});
        // LEFT JOIN, so a session with no metrics counts 0 and is reported.
        EXPECT_TRUE(rows("SELECT Session1.id FROM Session1 LEFT JOIN Metric1 ON Metric1.sessionID = Session1.id "
                         "GROUP BY Session1.id HAVING count(Metric1.id) != "
                         + std::to_string(kMetricsPerSession) + ";")
                        .empty());
        EXPECT_TRUE(rows("SELECT Session1.id FROM Session1 LEFT JOIN ScoringComponent1 ON "
                         "ScoringComponent1.sessionID = Session1.id GROUP BY Session1.id "
                         "HAVING count(ScoringComponent1.id) != 2;")
                        .empty());
        // No metric may point at a session that is not there.
        EXPECT_TRUE(rows("SELECT id FROM Metric1 WHERE sessionID NOT IN (SELECT id FROM Session1);").empty());
    }
    // Sessions accumulate across rounds, and at least each child's first session must survive.
    EXPECT_FALSE(rows("SELECT id FROM Session1;").empty());
}

} // namespace
} // namespace zemora::test
