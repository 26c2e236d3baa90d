/*
 * Builds a user.db for each older schema version with raw SQL, then checks that
 * UserDatabase::migrate brings it to version 6 with the expected columns, converted session data,
 * user list and user folders. A second test runs a fresh install twice and checks that the guest
 * row and folders are made only once. A third feeds in files whose tables lack the columns a step
 * copies. It checks that migrate returns false, logs an SQL error, keeps the old table, row and
 * version, and leaves no table starting with new_ behind. Each case first deletes the database
 * file so only its own SQL is present.
 */
#include "RecordsFixture.h"

#include "platform/LogCapture.h"

#include <filesystem>

namespace zemora::test {
namespace {

namespace fs = std::filesystem;

// Users and metrics common to every old schema: session 1 has a score and a total time, session 2 has a NULL
// score, session 3 has no TIME_TOTAL/TOTAL metric (step 3 to 4 drops it).
const char* const kV1Schema =
    "CREATE TABLE Migration1 (id INTEGER PRIMARY KEY AUTOINCREMENT, version INTEGER);"
    "CREATE TABLE User1 (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE Session1 (id INTEGER PRIMARY KEY AUTOINCREMENT, userID INTEGER, tutorialID TEXT, "
    "timeStamp TEXT, score FLOAT, build TEXT, FOREIGN KEY(userID) REFERENCES User1(id));"
    "CREATE TABLE Metric1 (id INTEGER PRIMARY KEY AUTOINCREMENT, sessionID INTEGER, metricType TEXT, "
    "metricValue TEXT, measurement FLOAT, FOREIGN KEY(sessionID) REFERENCES Session1(id));";
// From version 2 on, User1 gains archived and loses UNIQUE on name; Session1 is left out so each
// file adds its own variant.
const char* const kV2Users =
    "CREATE TABLE Migration1 (id INTEGER PRIMARY KEY AUTOINCREMENT, version INTEGER);"
    "CREATE TABLE User1 (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, archived INTEGER DEFAULT 0);"
    "CREATE TABLE Metric1 (id INTEGER PRIMARY KEY AUTOINCREMENT, sessionID INTEGER, metricType TEXT, "
    "metricValue TEXT, measurement FLOAT, FOREIGN KEY(sessionID) REFERENCES Session1(id));";
// Sessions as versions 2 and 3 store them: score is a fraction, and the migrated check expects
// 0.75 back as 75 and NULL as -1.
const char* const kFloatScoreSessions =
    "CREATE TABLE Session1 (id INTEGER PRIMARY KEY AUTOINCREMENT, userID INTEGER, tutorialID TEXT, "
    "timeStamp TEXT, score FLOAT, build TEXT, FOREIGN KEY(userID) REFERENCES User1(id));"
    "INSERT INTO Session1 VALUES (1, 2, 'lesson-a', '2020-01-01T10:00:00', 0.75, '2.0');"
    "INSERT INTO Session1 VALUES (2, 2, 'lesson-a', '2020-01-02T10:00:00', NULL, '2.0');"
    "INSERT INTO Session1 VALUES (3, 2, 'lesson-b', '2020-01-03T10:00:00', 0.5, '2.0');";
// Sessions as versions 4 and 5 store them: integer score, a duration column, and session 3 already
// gone.
const char* const kIntScoreSessions =
    "CREATE TABLE Session1 (id INTEGER PRIMARY KEY AUTOINCREMENT, userID INTEGER, tutorialID TEXT, "
    "timeStamp TEXT, score INTEGER, duration FLOAT, build TEXT, FOREIGN KEY(userID) REFERENCES User1(id));"
    "INSERT INTO Session1 VALUES (1, 2, 'lesson-a', '2020-01-01T10:00:00', 75, 120.5, '2.0');"
    "INSERT INTO Session1 VALUES (2, 2, 'lesson-a', '2020-01-02T10:00:00', -1, 60, '2.0');";
// User 1 is the guest and user 2 is anna, so a migrated folder for anna is named 2_anna; durations
// 120.5 and 60 match these TIME_TOTAL rows for files whose sessions have no duration column.
const char* const kUsersAndMetrics =
    "INSERT INTO User1 (id, name) VALUES (1, 'Guest User'), (2, 'anna');"
    "INSERT INTO Metric1 (sessionID, metricType, metricValue, measurement) VALUES "
    "(1, 'TIME_TOTAL', 'TOTAL', 120.5), (2, 'TIME_TOTAL', 'TOTAL', 60), (3, 'SPEED', 'MAX', 3);";
// Only the version-5 file has this table, yet every version is expected to end with it, so
// migration must create it for the older ones.
const char* const kScoringComponents =
    "CREATE TABLE ScoringComponent1 (id INTEGER PRIMARY KEY AUTOINCREMENT, sessionID INTEGER, name TEXT, "
    "description TEXT, percent INTEGER, hide INTEGER, singleStar INTEGER, "
    "FOREIGN KEY(sessionID) REFERENCES Session1(id));"
    "INSERT INTO ScoringComponent1 VALUES (1, 1, 'Time', 'Total time', 80, 0, 1);";

// One old file: the version written to Migration1 and the SQL that builds it.
struct OldFile {
    int version;
    std::string sql;
};

// The version row that getVersion reports for a file that has not been migrated.
std::string versionRow(int v) { return "INSERT INTO Migration1 (version) VALUES (" + std::to_string(v) + ");"; }

const std::vector<OldFile>& oldFiles()
{
    // Static, so the SQL strings are built once for the whole run.
    static const std::vector<OldFile> files = {
        {1, std::string(kV1Schema) + kUsersAndMetrics + versionRow(1)
                + "INSERT INTO Session1 VALUES (1, 2, 'lesson-a', '2020-01-01T10:00:00', 0.75, '2.0');"
                  "INSERT INTO Session1 VALUES (2, 2, 'lesson-a', '2020-01-02T10:00:00', NULL, '2.0');"
                  "INSERT INTO Session1 VALUES (3, 2, 'lesson-b', '2020-01-03T10:00:00', 0.5, '2.0');"},
        {2, std::string(kV2Users) + kFloatScoreSessions + kUsersAndMetrics + versionRow(2)},
        {3, std::string(kV2Users) + kFloatScoreSessions + kUsersAndMetrics + versionRow(3)},
        {4, std::string(kV2Users) + kIntScoreSessions + kUsersAndMetrics + versionRow(4)},
        {5, std::string(kV2Users) + kIntScoreSessions + kUsersAndMetrics + kScoringComponents + versionRow(5)},
    };
    return files;
}

class MigrationTest : public RecordsFixture {};

TEST_F(MigrationTest, EveryOlderVersionReachesVersion6WithItsData)
{
    // Every pass reuses the same data root, so each one must clear what the previous pass left.
    for (const OldFile& file : oldFiles()) {
        SCOPED_TRACE("version " + std::to_string(file.version));
        // Reset the file and both folder names, then recreate the folder an old file would have
        // for anna.
        fs::remove(dbPath());
        fs::remove_all(getUsersFolder() + "anna");
        fs::remove_all(getUsersFolder() + "2_anna");
        fs::create_directories(getUsersFolder() + "anna");
        // rawSql creates user.db before UserDatabase opens it, so migrate sees the old schema.
        rawSql(file.sql);

        UserDatabase db;
        EXPECT_TRUE(db.migrate());
        EXPECT_EQ(db.getVersion(), 6);
        // Exactly one version row must remain, and it must hold 6.
        EXPECT_EQ(rows("SELECT version FROM Migration1;"), std::vector<std::string>{"6"});
        EXPECT_EQ(columns("User1"), (std::vector<std::string>{"id", "name", "archived"}));
        EXPECT_EQ(columns("Session1"), (std::vector<std::string>{"id", "userID", "tutorialID", "timeStamp",
                                           "score", "duration", "build", "recording"}));
        EXPECT_EQ(columns("ScoringComponent1"), (std::vector<std::string>{"id", "sessionID", "name",
                                                    "description", "percent", "hide", "singleStar"}));
        // The empty last field is an empty string rather than SQL NULL, since rows() prints NULL
        // as NULL; 60.0 shows the duration is stored as a real.
        EXPECT_EQ(rows("SELECT id, score, duration, recording FROM Session1 ORDER BY id;"),
            (std::vector<std::string>{"1|75|120.5|", "2|-1|60.0|"}));
        EXPECT_EQ(rows("SELECT id, name, archived FROM User1 ORDER BY id;"),
            (std::vector<std::string>{"1|Guest User|0", "2|anna|0"}));
        // migrate also fills the global user list, with the guest first.
        ASSERT_EQ(gUsers.size(), 2u);
        EXPECT_EQ(gUsers[0].name, kGuestUserName);
        // Only a version-2 file still has folders named after their users.
        EXPECT_EQ(fs::is_directory(getUsersFolder() + "2_anna"), file.version <= 2);
        // From version 3 on, the folder created above keeps its plain name.
        EXPECT_EQ(fs::is_directory(getUsersFolder() + "anna"), file.version > 2);
    }
}

// The fixture's temporary root has no user.db, so the first migrate builds version 6 from nothing.
TEST_F(MigrationTest, FreshInstallCreatesVersion6AndTheGuestOnceOnly)
{
    {
        // Scoped so this instance is gone before the second run opens the database.
        UserDatabase db;
        EXPECT_TRUE(db.migrate());
        db.ensureGuestUser();
    }
    // The guest, as user 1, gets an id-prefixed folder with snapshots and sessions subfolders.
    const std::string guestFolder = getUsersFolder() + "1_GuestUser/";
    EXPECT_TRUE(fs::is_directory(guestFolder + "snapshots"));
    EXPECT_TRUE(fs::is_directory(guestFolder + "sessions"));
    // Snapshot of the user rows; a second ensureGuestUser must neither add nor change a row.
    const auto before = rows("SELECT * FROM User1;");

    UserDatabase again;
    // Running migrate on a version-6 file must succeed and leave the single version row.
    EXPECT_TRUE(again.migrate());
    again.ensureGuestUser();
    EXPECT_EQ(rows("SELECT * FROM User1;"), before);
    EXPECT_EQ(rows("SELECT version FROM Migration1;"), std::vector<std::string>{"6"});
    // Only the guest is loaded, with no duplicate after the rerun.
    ASSERT_EQ(gUsers.size(), 1u);
    EXPECT_EQ(gUsers[0].name, kGuestUserName);
}

// A file whose tables do not have the columns a step copies: the copy fails, and the step must leave the old
// table and the old version in place instead of dropping the table.
TEST_F(MigrationTest, FailedCopyKeepsTheOldTableAndVersion)
{
    // table and keptRow name the table the failing step copies and its only row, as rows() prints
    // it.
    struct Case {
        int version;
        std::string sql;
        std::string table;
        std::string keptRow;
    };
    // Version 1's User1 has username instead of name; the Session1 tables of versions 3 and 5 lack
    // most of the columns later steps copy, so each case stops at its stored version.
    const std::vector<Case> cases = {
        {1,
            "CREATE TABLE Migration1 (id INTEGER PRIMARY KEY AUTOINCREMENT, version INTEGER);"
            "CREATE TABLE User1 (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT);"
            "INSERT INTO User1 VALUES (1, 'anna');"
                + versionRow(1),
            "User1", "1|anna"},
        {3,
            std::string(kV2Users) + versionRow(3)
                + "CREATE TABLE Session1 (id INTEGER PRIMARY KEY AUTOINCREMENT, userID INTEGER, tutorialID TEXT);"
                  "INSERT INTO Session1 VALUES (1, 1, 'lesson-a');",
            "Session1", "1|1|lesson-a"},
        {5,
            std::string(kV2Users) + kScoringComponents + versionRow(5)
                + "CREATE TABLE Session1 (id INTEGER PRIMARY KEY AUTOINCREMENT, userID INTEGER, score INTEGER);"
                  "INSERT INTO Session1 VALUES (1, 1, 50);",
            "Session1", "1|1|50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        fs::remove(dbPath());
        rawSql(c.sql);
        // Capture starts before the database is opened, so errors raised by migrate are caught.
        LogCapture log;
        UserDatabase db;
        EXPECT_FALSE(db.migrate());
        // getVersion must still report the file's own version, not one from a step that failed.
        EXPECT_EQ(db.getVersion(), c.version);
        EXPECT_EQ(rows("SELECT * FROM " + c.table + ";"), std::vector<std::string>{c.keptRow});
        // No half-built replacement table may remain.
        EXPECT_TRUE(rows("SELECT name FROM sqlite_master WHERE name LIKE 'new_%';").empty());
        EXPECT_TRUE(log.contains("SQLError:"));
    }
}

} // namespace
} // namespace zemora::test
