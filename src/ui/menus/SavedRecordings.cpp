/*
 * Lists the stored recordings of one lesson for the pop-over's film strip by reading the info of
 * each .sn2 file directly in the sessions folder. Unreadable files are logged and skipped. Other
 * lessons are always left out, and other users' recordings too unless anyUser is set. The result
 * is sorted newest first.
 */
#include "ui/menus/SavedRecordings.h"

#include "assessment/RecordingFile.h"
#include "platform/Log.h"

#include <algorithm>
#include <filesystem>

namespace zemora {

namespace fs = std::filesystem;

std::vector<SavedRecording> listRecordings(const std::string& sessionsFolder, const std::string& lessonId,
                                           const std::string& userName, bool anyUser)
{
    std::vector<SavedRecording> found;
    std::error_code ec;
    if (sessionsFolder.empty() || lessonId.empty() || !fs::is_directory(sessionsFolder, ec))
        return found;
    for (fs::directory_iterator it(sessionsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        // The extension comparison is case-sensitive, so a file ending in .SN2 is not listed.
        if (!it->is_regular_file(ec) || it->path().extension() != ".sn2")
            continue;
        SessionInfo info;
        SavedRecording recording;
        std::string message;
        if (!readRecordingInfo(it->path().string(), info, recording.lengthMs, message)) {
            logFormat("Warning: recording \"%s\" is not offered: %s", it->path().string().c_str(), message.c_str());
            continue;
        }
        if (info.lessonId != lessonId || (!anyUser && info.userName != userName))
            continue;
        recording.path = it->path().string();
        recording.startTimeText = info.startTimeText;
        recording.userName = info.userName;
        found.push_back(std::move(recording));
    }
    if (ec)
        logFormat("Warning: the folder \"%s\" cannot be listed: %s", sessionsFolder.c_str(), ec.message().c_str());
    // Newest first; recordings of the same second by file name.
    std::sort(found.begin(), found.end(), [](const SavedRecording& a, const SavedRecording& b) {
        // Start times are compared as text in descending order; equal texts fall back to the path,
        // also descending.
        return a.startTimeText != b.startTimeText ? a.startTimeText > b.startTimeText : a.path > b.path;
    });
    return found;
}

} // namespace zemora
