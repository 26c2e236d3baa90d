/*
 * Wraps one SQLite connection to the user database in the users folder. Statements are prepared,
 * bound and stepped through small helpers that log every failure, and migrate brings older table
 * layouts up one version at a time, keeping the schema version in Migration1. The active users are
 * cached in gUsers, sorted by name with the guest first, and reloaded after each change to User1.
 * findUser, userFolder and the duplicate check in addUser read that cache, so migrate or loadUsers
 * must have filled it first. A session is stored together with its components and metrics in one
 * transaction.
 */
#include "records/UserDatabase.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"

#include <sqlite3.h>

#include <sys/time.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>

namespace zemora {

const char* const kBuildVersion = "2.1.2.220923";

namespace {

namespace fs = std::filesystem;

std::string trim(const std::string& text)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(text.begin(), text.end(), notSpace);
    const auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    // When the text is all whitespace both searches meet, so an empty string is returned. " abc "
    // gives "abc".
    return first < last ? std::string(first, last) : std::string();
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    // Lengths must match first. Each byte is then folded through tolower.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string columnText(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    // A NULL column gives an empty string.
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before the statement
    // is stepped.
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The statement without its trailing comma: the column texts are written with one after every column.
std::string columnList(const std::string& columns)
{
    // "id INTEGER,name TEXT," becomes "id INTEGER,name TEXT".
    return !columns.empty() && columns.back() == ',' ? columns.substr(0, columns.size() - 1) : columns;
}

} // namespace

// Local time to the second. The microseconds are appended only when nonzero, so a stamp has either
// no fraction or six digits, such as ".000042", which parseSessionTime reads past.
std::string isoTimeStamp()
{
    timeval now {};
    gettimeofday(&now, nullptr);
    tm local {};
    localtime_r(&now.tv_sec, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    std::string stamp = text;
    if (now.tv_usec != 0) {
        std::snprintf(text, sizeof text, ".%06ld", static_cast<long>(now.tv_usec));
        stamp += text;
    }
    return stamp;
}

std::string UserDatabase::databasePath()
{
    const std::string users = getUsersFolder();
    // Empty when there is no users folder. The constructor then logs and leaves the connection
    // closed.
    return users.empty() ? std::string() : users + "user.db";
}

UserDatabase::UserDatabase()
    : UserDatabase(databasePath())
{
}

UserDatabase::UserDatabase(const std::string& path)
{
    if (path.empty()) {
        logMessage("SQLError: no data folder for the user database");
        return;
    }
    // A failed open may still allocate a handle, which must be closed. With mDb left null, every
    // later call logs "database not open" and fails.
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        logFormat("SQLError: cannot open %s: %s", path.c_str(), mDb ? sqlite3_errmsg(mDb) : "out of memory");
        sqlite3_close(mDb);
        mDb = nullptr;
        return;
    }
    // Waits up to 5000 ms for a lock held by another connection before a statement gives up as
    // busy.
    sqlite3_busy_timeout(mDb, 5000);
    // SQLite keeps the foreign-key setting per connection, so each new connection turns it on.
    exec("PRAGMA foreign_keys=ON;");
}

UserDatabase::~UserDatabase()
{
    if (mDb)
        sqlite3_close(mDb);
}

void UserDatabase::logError(const std::string& statement)
{
    logMessage(statement);
    logMessage(std::string("SQLError: ") + (mDb ? sqlite3_errmsg(mDb) : "database not open"));
}

// Logs the statement and its outcome and returns the SQLite code, or SQLITE_CANTOPEN when there is
// no connection. sqlite3_free accepts a null error text.
int UserDatabase::exec(const std::string& statement)
{
    logMessage(statement);
    if (!mDb) {
        logMessage("SQLError: database not open");
        return SQLITE_CANTOPEN;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(mDb, statement.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK)
        logMessage(std::string("SQLError: ") + (error ? error : sqlite3_errstr(rc)));
    else
        logMessage("SQLSuccess");
    sqlite3_free(error);
    return rc;
}

int UserDatabase::createTable(const std::string& name, const std::string& columns)
{
    return exec("CREATE TABLE IF NOT EXISTS " + name + " (" + columnList(columns) + ");");
}

// Returns null after logging. Callers skip binding and pass the null on to stepDone, which then
// returns false.
sqlite3_stmt* UserDatabase::prepare(const std::string& statement)
{
    if (!mDb) {
        logError(statement);
        return nullptr;
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(mDb, statement.c_str(), -1, &prepared, nullptr) != SQLITE_OK) {
        logError(statement);
        sqlite3_finalize(prepared);
        return nullptr;
    }
    return prepared;
}

// Always finalizes the statement, so callers must not touch it afterwards. Only SQLITE_DONE counts
// as success, so a statement that yields a row fails here.
bool UserDatabase::stepDone(sqlite3_stmt* statement, const std::string& text)
{
    if (!statement)
        return false;
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE)
        logError(text);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

int UserDatabase::getVersion()
{
    // Creates the table when it is missing and seeds version 1 into an empty table, so a brand-new
    // database starts at 1 and migrate runs every step from there. A 0 result on failure matches
    // no step.
    createTable("Migration1", "id INTEGER PRIMARY KEY AUTOINCREMENT,version INTEGER,");
    const std::string count = "SELECT count(*) FROM Migration1;";
    sqlite3_stmt* statement = prepare(count);
    if (!statement)
        return 0;
    const bool empty = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 0;
    sqlite3_finalize(statement);
    if (empty)
        exec("INSERT INTO Migration1 (version) values (1);");

    const std::string select = "SELECT version FROM Migration1 ORDER BY ROWID ASC LIMIT 1;";
    statement = prepare(select);
    if (!statement)
        return 0;
    int version = 0;
    if (sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    else
        logError(select);
    sqlite3_finalize(statement);
    return version;
}

void UserDatabase::setVersion(int version)
{
    // Without a WHERE clause, every row of Migration1 gets the version.
    const std::string text = "UPDATE Migration1 SET version = ?1;";
    sqlite3_stmt* statement = prepare(text);
    if (statement)
        sqlite3_bind_int(statement, 1, version);
    stepDone(statement, text);
}

bool UserDatabase::runStep(const std::vector<std::string>& statements, int version)
{
    // Every statement must succeed, and so must the version update; otherwise the whole step is undone so the
    // old tables and the old version stay as they were.
    for (const std::string& statement : statements) {
        if (exec(statement) != SQLITE_OK) {
            exec("ROLLBACK;");
            exec("PRAGMA foreign_keys=ON;");
            logFormat("SQLError: migration to version %d failed; the database stays at version %d", version,
                version - 1);
            return false;
        }
    }
    setVersion(version);
    // The version is read back to confirm the update before the commit.
    if (getVersion() != version || exec("COMMIT;") != SQLITE_OK) {
        exec("ROLLBACK;");
        exec("PRAGMA foreign_keys=ON;");
        logFormat("SQLError: migration to version %d failed; the database stays at version %d", version,
            version - 1);
        return false;
    }
    exec("PRAGMA foreign_keys=ON;");
    return true;
}

// Renames each user folder named after the user to the "id_name" form. It runs outside a
// transaction, and a failed rename is only logged before the version moves to 3. The cache is
// loaded first, and it lists only active users, so archived users' folders stay as they are.
bool UserDatabase::renameUserFolders()
{
    loadUsers();
    const std::string users = getUsersFolder();
    for (const UserEntry& user : gUsers) {
        std::error_code ec;
        const fs::path byId = users + folderName(user.id, user.name);
        const fs::path byName = users + user.name;
        // Only a plain folder name can be an old user folder; "..", "." or a name with "/" would leave it.
        const bool plainName = user.name != "." && user.name != ".." && user.name.find('/') == std::string::npos;
        // Folders that already have the new name are skipped, so running the step again renames
        // only the rest.
        if (plainName && !fs::exists(byId, ec) && fs::is_directory(byName, ec)) {
            fs::rename(byName, byId, ec);
            if (ec)
                logFormat("ERROR renaming user folder %s: %s.", byName.c_str(), ec.message().c_str());
        }
    }
    setVersion(3);
    return getVersion() == 3;
}

bool UserDatabase::migrate()
{
    if (!mDb)
        return false;
    // The version-1 layouts are created when missing, so a new database then runs through every
    // step below in order.
    createTable("User1", "id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT NOT NULL UNIQUE,");
    createTable("Session1",
        "id INTEGER PRIMARY KEY AUTOINCREMENT,userID INTEGER,tutorialID TEXT,timeStamp TEXT,score FLOAT,"
        "build TEXT,FOREIGN KEY(userID) REFERENCES User1(id),");
    createTable("Metric1",
        "id INTEGER PRIMARY KEY AUTOINCREMENT,sessionID INTEGER,metricType TEXT,metricValue TEXT,"
        "measurement FLOAT,FOREIGN KEY(sessionID) REFERENCES Session1(id),");

    bool ok = true;
    // Each step is gated on a fresh read of the version, and "ok &&" stops at the first failure,
    // so a database at 4 runs only the last two steps. Version 2 rebuilds User1 without UNIQUE on
    // the name and with an archived flag, keeping the ids so sessions still point at their users.
    if (ok && getVersion() == 1)
        ok = runStep({"PRAGMA foreign_keys=OFF;", "BEGIN TRANSACTION;",
                         "CREATE TABLE IF NOT EXISTS new_User1 (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         "name TEXT NOT NULL,archived INTEGER DEFAULT 0);",
                         "INSERT INTO new_User1 (id, name) SELECT id, name FROM User1;", "DROP TABLE User1;",
                         "ALTER TABLE new_User1 RENAME TO User1;", "PRAGMA foreign_key_check;"},
            2);
    if (ok && getVersion() == 2)
        ok = renameUserFolders();
    // Version 4 turns the fractional score into a truncated integer percent (0.755 becomes 75) and
    // takes the duration from the TIME_TOTAL/TOTAL metric. The inner join carries over only
    // sessions that have that metric. A NULL score becomes -1, which reports treat as incomplete.
    if (ok && getVersion() == 3)
        ok = runStep({"PRAGMA foreign_keys=OFF;", "BEGIN TRANSACTION;",
                         "CREATE TABLE IF NOT EXISTS new_Session1 (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         "userID INTEGER,tutorialID TEXT,timeStamp TEXT,score INTEGER,duration FLOAT,build TEXT,"
                         "FOREIGN KEY(userID) REFERENCES User1(id));",
                         "INSERT INTO new_Session1 (id, userID, tutorialID, timeStamp, score, duration, build) "
                         "SELECT Session1.id, Session1.userID, Session1.tutorialID, Session1.timeStamp, "
                         "CAST((Session1.score*100) AS INTEGER), Metric1.measurement, Session1.build FROM "
                         "Session1 INNER JOIN Metric1 ON Metric1.sessionID = Session1.id WHERE "
                         "Metric1.metricType = 'TIME_TOTAL' AND Metric1.metricValue = 'TOTAL';",
                         "UPDATE new_Session1 SET score = -1 WHERE score IS NULL;", "DROP TABLE Session1;",
                         "ALTER TABLE new_Session1 RENAME TO Session1;", "PRAGMA foreign_key_check;"},
            4);
    // Version 5 only adds a table, so foreign keys stay on during the step.
    if (ok && getVersion() == 4)
        ok = runStep({"BEGIN TRANSACTION;",
                         "CREATE TABLE IF NOT EXISTS ScoringComponent1 (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         "sessionID INTEGER,name TEXT,description TEXT,percent INTEGER,hide INTEGER,"
                         "singleStar INTEGER,FOREIGN KEY(sessionID) REFERENCES Session1(id));"},
            5);
    // Version 6 adds the recording column, with an empty text for existing sessions, which means
    // no recording.
    if (ok && getVersion() == 5)
        ok = runStep({"PRAGMA foreign_keys=OFF;", "BEGIN TRANSACTION;",
                         "CREATE TABLE IF NOT EXISTS new_Session1 (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         "userID INTEGER,tutorialID TEXT,timeStamp TEXT,score INTEGER,duration FLOAT,build TEXT,"
                         "recording TEXT,FOREIGN KEY(userID) REFERENCES User1(id));",
                         "INSERT INTO new_Session1 (id, userID, tutorialID, timeStamp, score, duration, build, "
                         "recording) SELECT Session1.id, Session1.userID, Session1.tutorialID, "
                         "Session1.timeStamp, Session1.score, Session1.duration, Session1.build, '' FROM Session1;",
                         "DROP TABLE Session1;", "ALTER TABLE new_Session1 RENAME TO Session1;",
                         "PRAGMA foreign_key_check;"},
            6);
    loadUsers();
    return getVersion() == kSchemaVersion;
}

void UserDatabase::loadUsers()
{
    // Cleared first, so the cache is empty when the query cannot be prepared.
    gUsers.clear();
    const std::string text = "SELECT * FROM User1 WHERE User1.archived = 0 ORDER BY User1.name;";
    sqlite3_stmt* statement = prepare(text);
    if (!statement)
        return;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // Columns are read by position: 0 is the id and 1 is the name.
        UserEntry user {sqlite3_column_int(statement, 0), columnText(statement, 1)};
        if (user.name == kGuestUserName)
            gUsers.insert(gUsers.begin(), user);
        else
            gUsers.push_back(user);
    }
    if (rc != SQLITE_DONE)
        logError(text);
    sqlite3_finalize(statement);
}

int UserDatabase::addUser(const std::string& rawName)
{
    // Leading and trailing whitespace is trimmed. The duplicate check ignores case but looks only
    // at active users, so an archived user's name can be added again, since version 2 removed the
    // UNIQUE constraint.
    const std::string name = trim(rawName);
    if (name.empty()) {
        logMessage("User not added: the name is empty.");
        return 0;
    }
    for (const UserEntry& user : gUsers) {
        if (equalIgnoringCase(user.name, name)) {
            logFormat("User not added: \"%s\" is already a user.", name.c_str());
            return 0;
        }
    }
    const std::string text = "INSERT INTO User1 (name) values (?1);";
    sqlite3_stmt* statement = prepare(text);
    if (statement)
        bindText(statement, 1, name);
    if (!stepDone(statement, text))
        return 0;
    const int id = static_cast<int>(sqlite3_last_insert_rowid(mDb));
    // The cache is reloaded before the folders are made, so userFolder finds the new user and
    // creates its folder and two subfolders. The new id is returned, or 0 on any refusal.
    loadUsers();
    userFolder(name);
    userFolder(name, "snapshots");
    userFolder(name, "sessions");
    return id;
}

int UserDatabase::archiveUser(const std::string& name)
{
    if (name == kGuestUserName)
        return 0;
    // Only users in the cache can be archived. The id is returned on success and 0 otherwise.
    const UserEntry user = findUser(name);
    if (user.id == 0)
        return 0;
    const std::string text = "UPDATE User1 SET archived = 1 WHERE User1.id = ?1;";
    sqlite3_stmt* statement = prepare(text);
    if (statement)
        sqlite3_bind_int(statement, 1, user.id);
    if (!stepDone(statement, text))
        return 0;
    loadUsers();
    return user.id;
}

UserEntry UserDatabase::findUser(const std::string& name)
{
    // An exact, case-sensitive match against active users; id 0 means not found.
    for (const UserEntry& user : gUsers)
        if (user.name == name)
            return user;
    return UserEntry {0, ""};
}

void UserDatabase::ensureGuestUser()
{
    if (findUser(kGuestUserName).id == 0)
        addUser(kGuestUserName);
}

// Sets found only when the user has a score for the lesson, so the caller must clear it first. The
// maximum includes -1 for incomplete sessions, and 0 is returned when there is none.
int UserDatabase::bestScore(int userID, const std::string& tutorialID, bool& found)
{
    const std::string text = "select max(score) from Session1 where userID=?1 AND tutorialID=?2;";
    sqlite3_stmt* statement = prepare(text);
    if (!statement)
        return 0;
    sqlite3_bind_int(statement, 1, userID);
    bindText(statement, 2, tutorialID);
    int best = 0;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
        best = sqlite3_column_int(statement, 0);
        found = true;
    } else if (rc != SQLITE_ROW) {
        logError(text);
    }
    sqlite3_finalize(statement);
    return best;
}

int UserDatabase::addSession(const NewSession& session)
{
    // The time stamp is taken now, and recording starts empty until setRecording fills it.
    const std::string text = "INSERT INTO Session1 (userID, tutorialID, timeStamp, score, duration, build, "
                             "recording) values (?1, ?2, ?3, ?4, ?5, ?6, '');";
    sqlite3_stmt* statement = prepare(text);
    if (!statement)
        return 0;
    sqlite3_bind_int(statement, 1, session.userID);
    bindText(statement, 2, session.tutorialID);
    bindText(statement, 3, isoTimeStamp());
    sqlite3_bind_int(statement, 4, session.score);
    sqlite3_bind_double(statement, 5, session.durationSeconds);
    bindText(statement, 6, session.build);
    if (!stepDone(statement, text))
        return 0;
    return static_cast<int>(sqlite3_last_insert_rowid(mDb));
}

bool UserDatabase::setRecording(int sessionID, const std::string& fileName)
{
    const std::string text = "UPDATE Session1 SET recording = ?1 WHERE id = ?2;";
    sqlite3_stmt* statement = prepare(text);
    if (statement) {
        bindText(statement, 1, fileName);
        sqlite3_bind_int(statement, 2, sessionID);
    }
    return stepDone(statement, text);
}

bool UserDatabase::addMetric(int sessionID, const std::string& metricType, const std::string& metricValue,
    double measurement)
{
    // Ids below 1 are refused, so the 0 from a failed addSession never gets children.
    if (sessionID < 1)
        return false;
    const std::string text =
        "INSERT INTO Metric1 (sessionID, metricType, metricValue, measurement) values (?1, ?2, ?3, ?4);";
    sqlite3_stmt* statement = prepare(text);
    if (statement) {
        sqlite3_bind_int(statement, 1, sessionID);
        bindText(statement, 2, metricType);
        bindText(statement, 3, metricValue);
        sqlite3_bind_double(statement, 4, measurement);
    }
    return stepDone(statement, text);
}

bool UserDatabase::addScoringComponent(int sessionID, const ScoringComponentRow& component)
{
    if (sessionID < 1)
        return false;
    const std::string text = "INSERT INTO ScoringComponent1 (sessionID, name, description, percent, hide, "
                             "singleStar) values (?1, ?2, ?3, ?4, ?5, ?6);";
    sqlite3_stmt* statement = prepare(text);
    if (statement) {
        sqlite3_bind_int(statement, 1, sessionID);
        bindText(statement, 2, component.name);
        bindText(statement, 3, component.description);
        sqlite3_bind_int(statement, 4, component.percent);
        sqlite3_bind_int(statement, 5, component.hide ? 1 : 0);
        sqlite3_bind_int(statement, 6, component.singleStar ? 1 : 0);
    }
    return stepDone(statement, text);
}

int UserDatabase::storeSession(const NewSession& session, const std::vector<ScoringComponentRow>& components,
    const std::vector<MetricMeasurement>& metrics)
{
    // IMMEDIATE takes the write lock up front, where the busy timeout applies. After the first
    // failed insert, "ok &&" skips the rest, and the rollback removes the session and all its
    // children, returning 0.
    if (exec("BEGIN IMMEDIATE TRANSACTION;") != SQLITE_OK)
        return 0;
    const int id = addSession(session);
    bool ok = id > 0;
    for (const ScoringComponentRow& component : components)
        ok = ok && addScoringComponent(id, component);
    for (const MetricMeasurement& metric : metrics)
        ok = ok && addMetric(id, metric.metricType, metric.metricValue, metric.measurement);
    if (ok && exec("COMMIT;") == SQLITE_OK)
        return id;
    exec("ROLLBACK;");
    logMessage("SQLError: the session was not stored");
    return 0;
}

bool UserDatabase::selectUsers(const std::string& condition, std::vector<UserRow>& rows)
{
    rows.clear();
    // The condition text is appended as given, so it must be valid SQL. SELECT * ties the
    // positions read below to the column order set by the migrations: id, name and archived.
    const std::string text = "SELECT * FROM User1 " + condition + ";";
    sqlite3_stmt* statement = prepare(text);
    if (!statement)
        return false;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int(statement, 0), columnText(statement, 1), sqlite3_column_int(statement, 2)});
    if (rc != SQLITE_DONE)
        logError(text);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

bool UserDatabase::selectSessions(const std::string& condition, std::vector<SessionRow>& rows,
    const std::vector<std::string>& parameters)
{
    rows.clear();
    const std::string text = "SELECT * FROM Session1 " + condition + ";";
    sqlite3_stmt* statement = prepare(text);
    if (!statement)
        return false;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        bindText(statement, static_cast<int>(i + 1), parameters[i]);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        SessionRow row;
        row.id = sqlite3_column_int(statement, 0);
        row.userID = sqlite3_column_int(statement, 1);
        row.tutorialID = columnText(statement, 2);
        row.timeStamp = columnText(statement, 3);
        row.score = sqlite3_column_int(statement, 4);
        row.duration = sqlite3_column_double(statement, 5);
        row.build = columnText(statement, 6);
        // Column 7 exists only in the version-6 layout.
        row.recording = columnText(statement, 7);
        rows.push_back(row);
    }
    if (rc != SQLITE_DONE)
        logError(text);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

bool UserDatabase::selectScoringComponents(const std::string& condition, std::vector<ScoringComponentRow>& rows)
{
    rows.clear();
    const std::string text = "SELECT * FROM ScoringComponent1 " + condition + ";";
    sqlite3_stmt* statement = prepare(text);
    if (!statement)
        return false;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ScoringComponentRow row;
        row.id = sqlite3_column_int(statement, 0);
        row.sessionID = sqlite3_column_int(statement, 1);
        row.name = columnText(statement, 2);
        row.description = columnText(statement, 3);
        row.percent = sqlite3_column_int(statement, 4);
        // Stored integers become flags: nonzero is true.
        row.hide = sqlite3_column_int(statement, 5) != 0;
        row.singleStar = sqlite3_column_int(statement, 6) != 0;
        rows.push_back(row);
    }
    if (rc != SQLITE_DONE)
        logError(text);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

// Keeps only ASCII letters, digits and "-": id 7 with "a b.c" gives "7_abc". The id prefix keeps
// names that reduce to the same text apart.
std::string UserDatabase::folderName(int id, const std::string& name)
{
    std::string kept;
    for (const char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            kept += c;
    return std::to_string(id) + "_" + kept;
}

std::string UserDatabase::userFolder(const std::string& name, const std::string& subfolder)
{
    // An empty name means the current user. An empty path is returned when the user is unknown or
    // there is no users folder.
    const UserEntry user = findUser(name.empty() ? currentUser().name : name);
    const std::string users = getUsersFolder();
    if (user.id == 0 || users.empty())
        return "";
    std::string path = users + folderName(user.id, user.name) + "/";
    if (!subfolder.empty())
        path += subfolder + "/";
    // The path, with its trailing "/", is returned even when creating the folder failed; the
    // failure is only logged.
    if (!ensureFolder(path))
        logFormat("ERROR creating user folder %s.", path.c_str());
    return path;
}

} // namespace zemora
