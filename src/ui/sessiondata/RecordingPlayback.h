#pragma once
// What a play button of the report table asks the application to load: the lesson the recording was made in
// (from its file name) and the recording file in its user's "sessions" folder (under the archived users' folder
// for an archived user).
#include "ui/sessiondata/SessionDataTable.h"

#include <string>

namespace zemora {

struct PlaybackRequest {
    int lessonKind = 0;
    std::string coursePath;
    std::string lessonPath;
    std::string recordingPath;
};

// False, with a log line, when the file name is not a recording's or the file is missing.
bool playbackRequestFor(const TablePlayButton& button, const std::string& usersFolder,
                        const std::string& archivedUsersFolder, PlaybackRequest& request);

} // namespace zemora
