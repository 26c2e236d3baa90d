#pragma once
// Which stored sessions a staff report covers and how it is arranged, as chosen in the session-data pop-over.
#include <string>

namespace zemora {

struct SessionDataOptions {
    bool lab = true;
    bool freestyle = true;
    bool recordingsOnly = false;
    bool topScoreOnly = false;
    bool since = false;
    // The chosen day's midnight in the text form of the sessions' time stamps: "YYYY-MM-DDT00:00:00".
    std::string sinceDate;
    bool includeIncomplete = false;
    bool includeDeleted = false;
    bool withComponents = false;
    bool perUser = false;
};

} // namespace zemora
