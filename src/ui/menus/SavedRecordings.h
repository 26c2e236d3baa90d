#pragma once
// The film strip's recordings: the ".sn2" files of the user's "sessions" folder made in one lesson, read only as
// far as their session information.
#include <cstdint>
#include <string>
#include <vector>

namespace zemora {

struct SavedRecording {
    std::string path;
    std::string startTimeText; // "YYYY-MM-DD hh:mm:ss", shown under the film strip
    std::string userName;
    std::int64_t lengthMs = 0;
};

// The recordings of lesson `lessonId` in `sessionsFolder` made by `userName` (by anyone when `anyUser`, as for the
// guest), newest first. Files that cannot be read are logged and left out; a missing folder lists nothing.
std::vector<SavedRecording> listRecordings(const std::string& sessionsFolder, const std::string& lessonId,
                                           const std::string& userName, bool anyUser);

} // namespace zemora
