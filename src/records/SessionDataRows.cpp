/*
 * Builds the staff report rows. The options become a WHERE clause over sessions joined to their
 * users, and users, sessions and (when asked) scoring components are each read in one query.
 * Sessions are then matched to catalogue lessons by binary search on the lesson id, and to their
 * components by binary search on the session id. The per-user layout repeats the whole lesson walk
 * once per user and filters by id, so users come in name order and each user's lessons follow the
 * catalogue. A failed query only turns the result false; rows are still built from whatever was
 * read.
 */
#include "records/SessionDataRows.h"

#include "assessment/VersionOrder.h"
#include "records/UserDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <unordered_map>

namespace zemora {

const Version kFirstBuildWithComponents {2, 1, 1, 0, ""};

bool parseSessionTime(const std::string& text, SessionDateTime& time)
{
    // The result goes into a local first, so a text that fails to parse leaves the caller's value
    // as it was.
    SessionDateTime t;
    char separator = 0;
    int consumed = 0;
    // Whatever follows the seconds, such as the fraction, is not read, and the separator must be
    // "T" or a blank.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &separator, &t.hour,
                    &t.minute, &t.second, &consumed) != 7
        || (separator != 'T' && separator != ' '))
        return false;
    // Only upper bounds are checked for the time fields. Any month accepts day 31, and a second of
    // 60 passes.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 60)
        return false;
    time = t;
    return true;
}

namespace {

// Of each run of sessions of one user and lesson (the list is ordered by lesson, user, time) only the one with
// the highest score stays; among equal scores the earliest.
std::vector<SessionRow> bestOfEachRun(const std::vector<SessionRow>& sessions)
{
    std::vector<SessionRow> kept;
    for (const SessionRow& session : sessions) {
        // A run ends when the user or the lesson changes. A later session replaces the kept one
        // only with a strictly higher score, so scores 80, 90, 90 keep the first 90.
        if (!kept.empty() && kept.back().userID == session.userID && kept.back().tutorialID == session.tutorialID) {
            if (session.score > kept.back().score)
                kept.back() = session;
        } else {
            kept.push_back(session);
        }
    }
    return kept;
}

struct UserFacts {
    std::string name;
    bool archived = false;
};

} // namespace

bool buildSessionDataRows(UserDatabase& database, const SessionCatalogue& catalogue,
                          const SessionDataOptions& options, std::vector<SessionDataRow>& rows)
{
    rows.clear();
    std::vector<std::string> conditions;
    std::vector<std::string> parameters;
    if (options.recordingsOnly)
        conditions.push_back("recording != ''");
    if (!options.includeIncomplete)
        conditions.push_back("score >= 0");
    if (!options.includeDeleted)
        conditions.push_back("User1.archived = 0");
    // The date is bound as a numbered parameter. Comparing texts works because every stamp starts
    // "YYYY-MM-DDT", so the chosen midnight sorts before any time on that day.
    if (options.since) {
        parameters.push_back(options.sinceDate);
        conditions.push_back("timeStamp >= ?" + std::to_string(parameters.size()));
    }
    std::string where;
    for (const std::string& condition : conditions)
        where += (where.empty() ? "WHERE " : " AND ") + condition;

    std::vector<UserRow> users;
    std::vector<SessionRow> sessions;
    std::vector<ScoringComponentRow> components;
    // Each result is combined with "&& ok" after the call, so later queries still run after an
    // earlier one failed.
    bool ok = database.selectUsers("ORDER BY name", users);
    // The user id after the name keeps two users of one name (an archived one and a new one) apart.
    ok = database.selectSessions("INNER JOIN User1 ON User1.id = Session1.userID " + where
                                     + " ORDER BY tutorialID, User1.name, Session1.userID, timeStamp",
                                 sessions, parameters)
        && ok;
    if (options.withComponents)
        ok = database.selectScoringComponents("ORDER BY sessionID", components) && ok;

    std::unordered_map<int, UserFacts> userFacts;
    for (const UserRow& user : users)
        userFacts[user.id] = {user.name, user.archived != 0};
    // This must run before the re-sort below, while the SQL order still keeps each user's sessions
    // of a lesson together.
    if (options.topScoreOnly)
        sessions = bestOfEachRun(sessions);
    // The binary searches below need exactly the order they search by.
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const SessionRow& a, const SessionRow& b) { return a.tutorialID < b.tutorialID; });
    std::stable_sort(components.begin(), components.end(),
                     [](const ScoringComponentRow& a, const ScoringComponentRow& b) { return a.sessionID < b.sessionID; });

    // For each catalogue lesson, equal_range finds its block of sessions. The comparator is called
    // with its arguments in either order, and the compile-time type test picks the matching
    // comparison.
    const auto addRows = [&](const std::vector<CatalogueLesson>& lessons, const char* mode, const UserRow* only) {
        for (const CatalogueLesson& lesson : lessons) {
            const auto [first, last] = std::equal_range(
                sessions.begin(), sessions.end(), lesson.tutorialId, [](const auto& a, const auto& b) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, SessionRow>)
                        return a.tutorialID < b;
                    else
                        return a < b.tutorialID;
                });
            for (auto session = first; session != last; ++session) {
                // In the per-user layout, sessions of other users in the lesson's block are
                // skipped.
                if (only && session->userID != only->id)
                    continue;
                SessionDataRow row;
                row.sessionId = session->id;
                // The parse result is not checked, so a stamp that cannot be parsed leaves the
                // zeroed date.
                parseSessionTime(session->timeStamp, row.timeStamp);
                // Fractions are dropped: 95.8 seconds becomes 95.
                row.duration = static_cast<int>(std::trunc(session->duration));
                row.build = parseVersion(session->build);
                row.userId = session->userID;
                // For a session whose user was not read, operator[] inserts an empty entry, giving
                // an empty name that is not archived.
                const UserFacts& user = userFacts[session->userID];
                row.userName = user.name;
                row.userArchived = user.archived;
                row.tutorialId = session->tutorialID;
                row.trainingMode = mode;
                row.courseName = lesson.courseName;
                row.lessonName = lesson.lessonName;
                row.score = session->score;
                row.recording = session->recording;
                // Components are looked up only for builds at or after kFirstBuildWithComponents,
                // so older sessions show none.
                if (options.withComponents && compareVersions(row.build, kFirstBuildWithComponents) >= 0) {
                    const auto [from, to] = std::equal_range(
                        components.begin(), components.end(), session->id, [](const auto& a, const auto& b) {
                            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, ScoringComponentRow>)
                                return a.sessionID < b;
                            else
                                return a < b.sessionID;
                        });
                    for (auto c = from; c != to; ++c)
                        row.components[c->name] = c->percent;
                }
                rows.push_back(std::move(row));
            }
        }
    };
    const auto addUserRows = [&](const UserRow* only) {
        if (options.lab)
            addRows(catalogue.lab, "Lab", only);
        if (options.freestyle)
            addRows(catalogue.freestyle, "Freestyle", only);
    };
    // The users come from the query without a condition, so archived users are walked too. Their
    // sessions reach the rows only when the WHERE clause kept them.
    if (options.perUser)
        for (const UserRow& user : users)
            addUserRows(&user);
    else
        addUserRows(nullptr);
    return ok;
}

} // namespace zemora
