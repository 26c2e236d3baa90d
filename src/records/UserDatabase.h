#pragma once
// The user database "user.db" in the Users data folder: users, their sessions, the metrics and scoring
// components of each session, and the migrations that bring an older file to schema version 6. Each object is
// one short-lived connection. Nothing here throws: statement failures are logged as "SQLError: " lines and
// reported through the return values.
#include "records/Users.h"

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zemora {

extern const char* const kBuildVersion; // "2.1.2.220923"

struct UserRow {
    int id = 0;
    std::string name;
    int archived = 0;
};

struct SessionRow {
    int id = 0;
    int userID = 0;
    std::string tutorialID;
    std::string timeStamp;
    int score = 0;
    double duration = 0.0;
    std::string build;
    std::string recording;
};

struct ScoringComponentRow {
    int id = 0;
    int sessionID = 0;
    std::string name;
    std::string description;
    int percent = 0;
    bool hide = false;
    bool singleStar = false;
};

// What the session end hands over for one finished session.
struct NewSession {
    int userID = 0;
    std::string tutorialID;
    double durationSeconds = 0.0;
    int score = 0;
    std::string build = kBuildVersion;
};

struct MetricMeasurement {
    std::string metricType;  // e.g. "TIME_TOTAL"
    std::string metricValue; // e.g. "TOTAL"
    double measurement = 0.0;
};

class UserDatabase {
public:
    static constexpr int kSchemaVersion = 6;

    // Opens (creating) the Users folder's "user.db".
    UserDatabase();
    // Opens the given file; tests and tools use it.
    explicit UserDatabase(const std::string& path);
    ~UserDatabase();
    UserDatabase(const UserDatabase&) = delete;
    UserDatabase& operator=(const UserDatabase&) = delete;

    bool isOpen() const { return mDb != nullptr; }
    static std::string databasePath();

    int exec(const std::string& statement);
    int createTable(const std::string& name, const std::string& columns);

    // Walks the schema to version 6; a step that fails is rolled back and stops the walk. Returns whether the
    // file is at version 6 afterwards. Ends with loadUsers.
    bool migrate();
    int getVersion();
    void setVersion(int version);

    void loadUsers();
    // Trims the name; refuses an empty name or one already active (letter case ignored) with 0.
    int addUser(const std::string& name);
    int archiveUser(const std::string& name);
    static UserEntry findUser(const std::string& name);
    // After migrating: the "Guest User" row exists (with its folders) and is listed first.
    void ensureGuestUser();

    int bestScore(int userID, const std::string& tutorialID, bool& found);
    int addSession(const NewSession& session);
    bool setRecording(int sessionID, const std::string& fileName);
    bool addMetric(int sessionID, const std::string& metricType, const std::string& metricValue, double measurement);
    bool addScoringComponent(int sessionID, const ScoringComponentRow& component);

    // Stores a finished session with its scoring components (in their order) and metrics as one transaction:
    // either all of it is in the file afterwards or none of it. Returns the session id, or 0.
    int storeSession(const NewSession& session, const std::vector<ScoringComponentRow>& components,
        const std::vector<MetricMeasurement>& metrics);

    bool selectUsers(const std::string& condition, std::vector<UserRow>& rows);
    // `parameters` are bound as texts to ?1, ?2, ... of the condition, so values never become statement text.
    bool selectSessions(const std::string& condition, std::vector<SessionRow>& rows,
        const std::vector<std::string>& parameters = {});
    bool selectScoringComponents(const std::string& condition, std::vector<ScoringComponentRow>& rows);

    // The user's folder (created), with a sub-folder when one is given; "" when the name is not an active
    // user. An empty name means the current user.
    static std::string userFolder(const std::string& name = "", const std::string& subfolder = "");
    static std::string folderName(int id, const std::string& name);

private:
    sqlite3_stmt* prepare(const std::string& statement);
    bool stepDone(sqlite3_stmt* statement, const std::string& text);
    void logError(const std::string& statement);
    bool runStep(const std::vector<std::string>& statements, int version);
    bool renameUserFolders();

    sqlite3* mDb = nullptr;
};

// The local time as "YYYY-MM-DDTHH:MM:SS" with ".ffffff" when the microseconds are not zero.
std::string isoTimeStamp();

} // namespace zemora
