/*
 * Turns a report table's play button into a PlaybackRequest. The recording's file name is parsed
 * for its lesson kind, course folder and lesson folder. The file is looked for in its user's
 * sessions folder. The lesson paths are then built under the catalogue root of that kind.
 */
#include "ui/sessiondata/RecordingPlayback.h"

#include "assessment/RecordingStore.h"
#include "content/LessonCatalogue.h"
#include "platform/Log.h"
#include "records/UserDatabase.h"

#include <filesystem>

namespace zemora {

bool playbackRequestFor(const TablePlayButton& button, const std::string& usersFolder,
                        const std::string& archivedUsersFolder, PlaybackRequest& request)
{
    const std::optional<RecordingFileName> name = parseRecordingFileName(button.recording);
    if (!name) {
        logFormat("Error: \"%s\" is not a recording's file name; it cannot be played back", button.recording.c_str());
        return false;
    }
    const std::string folder = button.userArchived ? archivedUsersFolder : usersFolder;
    const std::string path =
        folder + UserDatabase::folderName(button.userId, button.userName) + "/sessions/" + button.recording;
    // The error_code overload keeps is_regular_file from throwing, and any error counts as a
    // missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        logFormat("Error: the recording \"%s\" is missing; it cannot be played back", path.c_str());
        return false;
    }
    request.lessonKind = name->lessonKind;
    request.coursePath = catalogueRoot(name->lessonKind) + "/" + name->courseFolder;
    request.lessonPath = request.coursePath + "/" + name->lessonFolder;
    request.recordingPath = path;
    return true;
}

} // namespace zemora
