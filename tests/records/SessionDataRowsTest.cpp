// Report rows from a real user.db: users (one archived, names in SQLite's text order), lessons of both kinds,
// incomplete sessions, two equal best scores, a session stored by a build without scoring components and one of a
// lesson the catalogue no longer has. Each option's rows are checked as the session ids in report order.
#include "records/SessionDataRows.h"

#include "RecordsFixture.h"

#include <functional>

namespace zemora::test {
namespace {

class SessionDataRowsTest : public RecordsFixture {
protected:
    void SetUp() override
    {
        RecordsFixture::SetUp();
        UserDatabase db;
        ASSERT_TRUE(db.migrate());
        db.ensureGuestUser();
        mAnna = db.addUser("anna");
        mBob = db.addUser("Bob");
        mCarl = db.addUser("Carl");
        ASSERT_GT(mCarl, 0);
        db.archiveUser("Carl");
        const std::string current = kBuildVersion;
        // id, user, lesson, time, score, duration, build, recording
        addSession(1, mAnna, "lab.trachea", "2026-11-01T09:00:00", 80, 125.7, current, "rec1.sn2");
        addSession(2, mAnna, "lab.trachea", "2026-11-02T09:00:00", 80, 60, current, "");
        addSession(3, mAnna, "lab.trachea", "2026-11-03T09:00:00", -1, 30, current, "");
        addSession(4, mBob, "lab.trachea", "2026-10-01T10:00:00", 70, 90, "2.1.0.5", "");
        addSession(5, mBob, "free.explore", "2026-12-01T08:30:00", 55, 200, current, "rec5.sn2");
        addSession(6, mCarl, "lab.carina", "2026-12-02T10:00:00", 90, 100, current, "");
        addSession(7, mAnna, "gone.lesson", "2026-12-03T10:00:00", 99, 10, current, "");
        addSession(8, mBob, "lab.carina", "2026-12-05T00:00:00", 40, 45, current, "");
        addSession(10, mBob, "free.explore", "2026-11-30T23:59:59.500000", 10, 5, current, "");
        addComponent(db, 1, "Speed", 70);
        addComponent(db, 1, "Collisions", 90);
        addComponent(db, 4, "Speed", 50); // stored by a build that kept none: never reported
        addComponent(db, 5, "Speed", 60);

        mCatalogue.lab = {{"Basics", "Trachea", "lab.trachea"}, {"Basics", "Carina", "lab.carina"}};
        mCatalogue.freestyle = {{"Free", "Explore", "free.explore"}};
    }

    void addSession(int id, int user, const std::string& lesson, const std::string& time, int score, double duration,
                    const std::string& build, const std::string& recording)
    {
        rawSql("INSERT INTO Session1 (id, userID, tutorialID, timeStamp, score, duration, build, recording) VALUES (" +
               std::to_string(id) + "," + std::to_string(user) + ",'" + lesson + "','" + time + "'," +
               std::to_string(score) + "," + std::to_string(duration) + ",'" + build + "','" + recording + "');");
    }

    static void addComponent(UserDatabase& db, int session, const std::string& name, int percent)
    {
        ScoringComponentRow row;
        row.name = name;
        row.percent = percent;
        ASSERT_TRUE(db.addScoringComponent(session, row));
    }

    std::vector<SessionDataRow> build(const SessionDataOptions& options)
    {
        UserDatabase db;
        std::vector<SessionDataRow> rows;
        EXPECT_TRUE(buildSessionDataRows(db, mCatalogue, options, rows));
        return rows;
    }

    static std::vector<int> ids(const std::vector<SessionDataRow>& rows)
    {
        std::vector<int> out;
        for (const SessionDataRow& row : rows)
            out.push_back(row.sessionId);
        return out;
    }

    int mAnna = 0, mBob = 0, mCarl = 0;
    SessionCatalogue mCatalogue;
};

TEST_F(SessionDataRowsTest, EachOptionSelectsAndOrdersTheSessions)
{
    struct Case {
        const char* rule;
        std::function<void(SessionDataOptions&)> set;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        // Lab lessons in catalogue order, then freestyle; within a lesson by user name ("Bob" sorts before
        // "anna" in SQLite's text order), then time. Incomplete (3), archived (6) and uncatalogued (7) are out.
        {"defaults", [](SessionDataOptions&) {}, {4, 1, 2, 8, 10, 5}},
        {"lab only", [](SessionDataOptions& o) { o.freestyle = false; }, {4, 1, 2, 8}},
        {"freestyle only", [](SessionDataOptions& o) { o.lab = false; }, {10, 5}},
        {"incomplete sessions too", [](SessionDataOptions& o) { o.includeIncomplete = true; }, {4, 1, 2, 3, 8, 10, 5}},
        {"archived users too", [](SessionDataOptions& o) { o.includeDeleted = true; }, {4, 1, 2, 8, 6, 10, 5}},
        {"only with a recording", [](SessionDataOptions& o) { o.recordingsOnly = true; }, {1, 5}},
        // anna's two 80s: the earlier stays; Bob's freestyle 55 beats his earlier 10.
        {"best score only", [](SessionDataOptions& o) { o.topScoreOnly = true; }, {4, 1, 8, 5}},
        {"best score only, incomplete too",
         [](SessionDataOptions& o) {
             o.topScoreOnly = true;
             o.includeIncomplete = true;
         },
         {4, 1, 8, 5}},
        // At or after the day's midnight: 8 at exactly 00:00:00 is in, 10 half a second before midnight is out.
        {"since a day",
         [](SessionDataOptions& o) {
             o.since = true;
             o.sinceDate = "2026-12-01T00:00:00";
         },
         {8, 5}},
        // Every user in name order, the archived one listed with its sessions only when asked.
        {"per user", [](SessionDataOptions& o) { o.perUser = true; }, {4, 8, 10, 5, 1, 2}},
        {"per user, archived too",
         [](SessionDataOptions& o) {
             o.perUser = true;
             o.includeDeleted = true;
         },
         {4, 8, 10, 5, 6, 1, 2}},
    };
    for (const Case& c : cases) {
        SessionDataOptions options;
        c.set(options);
        EXPECT_EQ(ids(build(options)), c.expected) << c.rule;
    }
}

TEST_F(SessionDataRowsTest, RowsCarryTheCatalogueNamesAndUserFacts)
{
    SessionDataOptions options;
    options.includeDeleted = true;
    const std::vector<SessionDataRow> rows = build(options);
    ASSERT_EQ(rows.size(), 7u);
    const SessionDataRow& first = rows[1]; // session 1
    EXPECT_EQ(first.sessionId, 1);
    EXPECT_EQ(first.userName, "anna");
    EXPECT_FALSE(first.userArchived);
    EXPECT_EQ(first.trainingMode, "Lab");
    EXPECT_EQ(first.courseName, "Basics");
    EXPECT_EQ(first.lessonName, "Trachea");
    EXPECT_EQ(first.tutorialId, "lab.trachea");
    EXPECT_EQ(first.duration, 125) << "125.7 s is cut to whole seconds";
    EXPECT_EQ(first.score, 80);
    EXPECT_EQ(first.recording, "rec1.sn2");
    EXPECT_EQ(first.timeStamp.year, 2026);
    EXPECT_EQ(first.timeStamp.month, 11);
    EXPECT_EQ(first.timeStamp.hour, 9);
    EXPECT_TRUE(first.components.empty()) << "components only when asked for";
    EXPECT_TRUE(rows[4].userArchived) << "Carl's session";
    EXPECT_EQ(rows[4].userName, "Carl");
    EXPECT_EQ(rows[6].trainingMode, "Freestyle");
}

TEST_F(SessionDataRowsTest, ComponentsOnlyForBuildsThatStoredThem)
{
    SessionDataOptions options;
    options.withComponents = true;
    const std::vector<SessionDataRow> rows = build(options);
    ASSERT_EQ(ids(rows), (std::vector<int>{4, 1, 2, 8, 10, 5}));
    EXPECT_TRUE(rows[0].components.empty()) << "build 2.1.0.5 predates components, though a row exists";
    EXPECT_EQ(rows[1].components, (std::map<std::string, int>{{"Collisions", 90}, {"Speed", 70}}));
    EXPECT_TRUE(rows[2].components.empty());
    EXPECT_EQ(rows[5].components, (std::map<std::string, int>{{"Speed", 60}}));
}

TEST_F(SessionDataRowsTest, TheDateIsABoundValueNeverStatementText)
{
    // Spliced into the statement this would read "timeStamp >= '9' OR '1'='1'" and select every session.
    SessionDataOptions options;
    options.since = true;
    options.sinceDate = "9' OR '1'='1";
    EXPECT_TRUE(build(options).empty());
    options.sinceDate = "2026-12-02'); DROP TABLE Session1; --";
    EXPECT_EQ(ids(build(options)), (std::vector<int>{8}));
    EXPECT_EQ(rows("SELECT count(*) FROM Session1;"), (std::vector<std::string>{"9"}));
}

TEST_F(SessionDataRowsTest, AnUnreadableDatabaseGivesNoRows)
{
    rawSql("DROP TABLE ScoringComponent1; DROP TABLE Session1;");
    SessionDataOptions options;
    options.withComponents = true;
    UserDatabase db;
    std::vector<SessionDataRow> rows(3);
    EXPECT_FALSE(buildSessionDataRows(db, mCatalogue, options, rows));
    EXPECT_TRUE(rows.empty());
}

} // namespace
} // namespace zemora::test
