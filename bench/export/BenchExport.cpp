// A staff report over 10,000 stored sessions with scoring components on a real user.db in a temporary data
// folder: building the rows (queries, best-score grouping off, catalogue order, components) and writing the
// comma-separated file.
#include "records/SessionDataCsv.h"
#include "records/SessionDataRows.h"
#include "support/TemporaryDataRoot.h"

#include <cstdio>
#include <filesystem>

int main()
{
    using namespace zemora;
    using namespace zemora::bench;
    // Everything that follows needs the temporary data folder, so the run stops when it is not ok.
    const TemporaryDataRoot root;
    if (!root.ok())
        return 1;

    // 50 users, 40 lessons in 2 kinds, 10,000 sessions with 8 components each.
    const int sessions = 10000;
    SessionCatalogue catalogue;
    // 40 lessons in 8 courses of 5 (course i / 5); the first 20 are lab lessons and the last 20
    // freestyle.
    for (int i = 0; i < 40; ++i) {
        CatalogueLesson lesson {"Course " + std::to_string(i / 5), "Lesson " + std::to_string(i), "lesson-" + std::to_string(i)};
        (i < 20 ? catalogue.lab : catalogue.freestyle).push_back(lesson);
    }
    {
        UserDatabase db;
        std::vector<int> users;
        for (int i = 0; i < 50; ++i)
            users.push_back(db.addUser("user " + std::to_string(i)));
        // One transaction wraps all 10,000 session inserts and their 80,000 component inserts.
        db.exec("BEGIN;");
        for (int i = 0; i < sessions; ++i) {
            // Session i goes to user i % 50 and to lesson-(i % 40), so each user has 200 sessions
            // and each lesson 250.
            const int id = db.addSession({users[i % 50], "lesson-" + std::to_string(i % 40), 100.0 + i % 300, i % 101});
            for (int c = 0; c < 8; ++c)
                db.addScoringComponent(id, {0, id, "Component " + std::to_string(c), "", (i + c) % 101, false, false});
        }
        db.exec("COMMIT;");
    }

    SessionDataOptions options;
    options.withComponents = true;
    std::vector<SessionDataRow> rows;
    const auto rowsStart = Clock::now();
    {
        // A separate database object in its own scope, opened after the writing one has closed;
        // its opening is part of the timed figure.
        UserDatabase db;
        buildSessionDataRows(db, catalogue, options, rows);
    }
    std::printf("rows_10000_ms: %.1f ms\n", millisecondsSince(rowsStart));
    // One row per stored session is expected.
    if (rows.size() != static_cast<size_t>(sessions)) {
        std::fprintf(stderr, "expected %d rows, built %zu\n", sessions, rows.size());
        return 1;
    }

    const std::string path = root.path() + "/SessionData.csv";
    const auto csvStart = Clock::now();
    const bool written = writeSessionDataCsv(rows, path, false, true);
    std::printf("csv_10000_ms: %.1f ms\n", millisecondsSince(csvStart));
    // The file size is cast to double to suit the %.0f format.
    std::printf("csv_10000_bytes: %.0f bytes\n", static_cast<double>(std::filesystem::file_size(path)));
    // The exit status reflects the write only after all figures have been printed.
    return written ? 0 : 1;
}
