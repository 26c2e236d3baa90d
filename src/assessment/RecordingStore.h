// Where recordings are saved and how they are found again. A recording's file name carries what the session
// list needs without opening the file:
//
//     <label>~<kind>~<course>~<lesson>~<lesson id>~<user>.sn2
//
// label: the name given when saving, or the session's start time as "YYYYMMDD-HHMMSS" when none was given;
// kind: "lab" (lesson kind 1) or "freestyle"; course and lesson: the last components of the course and lesson
// folder paths; lesson id: the `id` of the lesson's "tutorial.dat"; user: the user's display name. In each text
// field every byte other than ASCII letters, digits and " +,-.@_()" is written as "%XX" (two upper-case hex
// digits), so "~", "%" and "/" never appear unescaped. Example: "20261212-141059~lab~Basics~Trachea~L01~Ann.sn2".
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "assessment/RecordingTypes.h"

namespace zemora {

class MetricsManager;
class SessionRecording;

struct RecordingFileName {
    std::string label;
    int lessonKind = 1;  // 1 lab, 0 freestyle
    std::string courseFolder;
    std::string lessonFolder;
    std::string lessonId;
    std::string userName;
};

// "YYYYMMDD-HHMMSS" of a wall-clock time in local time.
std::string startTimeLabel(std::time_t time);

// The file name for a recording saved under `name` (trimmed; empty gives the start-time label).
std::string recordingFileName(const SessionInfo& info, const std::string& name);
// The fields of a file name of the form above; none for any other name.
std::optional<RecordingFileName> parseRecordingFileName(const std::string& fileName);

// The recordings in a sessions folder for a lesson id and user (every user's when `userName` is empty), as full
// paths, oldest label first. A missing folder lists nothing.
std::vector<std::string> findRecordings(const std::string& sessionsFolder, const std::string& lessonId,
                                        const std::string& userName);

// Where a saved recording is entered: the user database's session row (`setRecording`).
class RecordingRegistrar {
public:
    virtual ~RecordingRegistrar() = default;
    virtual bool registerRecording(const std::string& fileName) = 0;
};

struct RecordingSaveResult {
    bool saved = false;       // the complete file is in place
    bool registered = false;  // and the registrar accepted it
    std::string path;
    std::string fileName;
    std::string error;
};

// Writes the recording (under its lock) to a temporary file in `sessionsFolder`, flushes it to disk and renames it
// to its final name; only then is it registered and does the recording take the file's name. A failed write
// leaves no file behind and is reported, with a log line.
RecordingSaveResult saveRecording(SessionRecording& recording, const MetricsManager& metrics,
                                  const std::string& sessionsFolder, const std::string& name,
                                  RecordingRegistrar* registrar);

}  // namespace zemora
