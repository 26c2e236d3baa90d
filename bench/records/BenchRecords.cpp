// Storing one finished session with every metric value, and the best-score look-up over 1,000 sessions, on a
// real user.db in a temporary data folder.
#include "records/UserDatabase.h"
#include "support/TemporaryDataRoot.h"

#include <cstdio>

int main()
{
    using namespace zemora;
    using namespace zemora::bench;
    const TemporaryDataRoot root;
    if (!root.ok())
        return 1;
    const int guest = UserDatabase::findUser(kGuestUserName).id;

    // A session stores about 150 metric values (every value of every metric) and a handful of components.
    std::vector<MetricMeasurement> metrics;
    for (int i = 0; i < 147; ++i)
        metrics.push_back({"METRIC_" + std::to_string(i / 6), "VALUE_" + std::to_string(i % 6), i * 1.5});
    std::vector<ScoringComponentRow> components(6, ScoringComponentRow {0, 0, "Time", "Total time", 75, false, true});

    const int stores = 50;
    const auto storeStart = Clock::now();
    for (int i = 0; i < stores; ++i)
        UserDatabase().storeSession({guest, "lesson-" + std::to_string(i % 10), 120.0, i % 100}, components, metrics);
    std::printf("store_session_ms: %.3f ms\n", millisecondsSince(storeStart) / stores);

    {
        UserDatabase db;
        db.exec("BEGIN;");
        for (int i = stores; i < 1000; ++i)
            db.addSession({guest, "lesson-" + std::to_string(i % 10), 120.0, i % 100});
        db.exec("COMMIT;");
    }
    const int lookups = 200;
    int sum = 0;
    const auto bestStart = Clock::now();
    for (int i = 0; i < lookups; ++i) {
        bool found = false;
        sum += UserDatabase().bestScore(guest, "lesson-" + std::to_string(i % 10), found);
    }
    std::printf("best_score_1000_ms: %.3f ms\n", millisecondsSince(bestStart) / lookups);
    return sum > 0 ? 0 : 1;
}
