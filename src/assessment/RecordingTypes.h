// What a session recording holds: captured scope frames, recorded events with their typed payloads, and the
// session information of the file header. Plain data, free of the scope model and the event queue, so that the
// simulation and interaction layers can fill it and read it back.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "assessment/GoalEvents.h"
#include "content/EventCodes.h"
#include "content/MathTypes.h"
#include "content/Version.h"

namespace zemora {

// Double-precision orientation (w, x, y, z), as the file stores it.
struct RecordedQuaternion {
    double w = 1.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct RecordedVector {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// One capture of the scope tube's published state.
struct RecordedFrame {
    static constexpr int kNoState = -1;

    uint32_t time = 0;  // ms since session start
    std::vector<uint16_t> marks;
    RecordedQuaternion entryOrientation;
    float insertion = 0.0f;
    float length = 0.0f;
    float bend = 0.0f;
    float rotation = 0.0f;
    RecordedVector tipPosition;
    RecordedQuaternion tipOrientation;
    // 0 for a captured frame (the whole shape); kNoState for a frame without scope state. Frames read back from a
    // file always hold the whole shape (points before a stored index are taken from the previous frame).
    int firstPointIndex = 0;
    std::vector<Vector3> points;

    bool hasState() const { return firstPointIndex >= 0; }
};

// The handset's error log line (10003).
struct RecordedHandsetLog {
    uint16_t severity = 0;
    uint16_t code = 0;
    std::string message;
};

// An integer with a text: the handset signal (10007); in older files a single-choice answer (10005, 10006: the
// goal id and the chosen answer's text), which reading turns into a 10008.
struct RecordedCodeText {
    uint32_t code = 0;
    std::string text;
};

inline bool operator==(const RecordedHandsetLog& a, const RecordedHandsetLog& b)
{
    return a.severity == b.severity && a.code == b.code && a.message == b.message;
}
inline bool operator==(const RecordedCodeText& a, const RecordedCodeText& b)
{
    return a.code == b.code && a.text == b.text;
}
inline bool operator==(const ChosenAnswer& a, const ChosenAnswer& b) { return a.id == b.id && a.text == b.text; }
inline bool operator==(const QuestionAnswer& a, const QuestionAnswer& b)
{
    return a.goalId == b.goalId && a.fraction == b.fraction && a.answers == b.answers;
}

// The payload of a recorded event; which alternative an event carries is fixed by its code (see
// `payloadKindOf`).
using RecordedPayload = std::variant<std::monostate,
                                     uint8_t,                  // flag (1008–2010)
                                     uint16_t,                 // 2011–3004
                                     uint32_t,                 // 3005–4007: goal id, session ms, entry index
                                     float,                    // 4008–5008
                                     std::array<uint8_t, 8>,   // 5009–6000
                                     std::string,              // 6001–7001
                                     std::array<float, 3>,     // 7002–8002
                                     std::vector<uint32_t>,    // 10001: idle times, ms
                                     RecordedHandsetLog,        // 10003
                                     RecordedCodeText,          // 10005, 10006 (older files), 10007
                                     QuestionAnswer>;          // 10008

struct RecordedEvent {
    uint32_t time = 0;  // ms since session start
    uint16_t code = 0;
    uint8_t source = 0;  // 1 handset, 2 keyboard/mouse/GUI, 3 simulation
    RecordedPayload payload;
};

// Events of these codes are kept in a recording; all others are only applied.
bool isRecordedCode(int code);
// Events of these codes are fed back during playback.
bool isReplayedCode(int code);

// The payload alternative a code carries in memory (index into RecordedPayload).
size_t payloadKindOf(int code);

// A new block is started when the current one holds more than this many frames.
constexpr size_t kFramesPerBlock = 20;

struct RecordingBlock {
    std::vector<RecordedEvent> events;
    std::vector<RecordedFrame> frames;
};

// A goal's area chosen from its random area set at session start.
struct AreaChoice {
    std::string area;
    Colour colour;
};

// The header of a recording: who recorded which lesson, when, and with which file version.
struct SessionInfo {
    std::time_t startTime = 0;
    std::string startTimeText;  // "%04d-%02d-%02d %02d:%02d:%02d", local time
    std::string name = "Current Session";
    std::string userName;
    int lessonKind = 1;  // 1 lab courses, anything else freestyle
    std::string courseFolder;
    std::string lessonFolder;
    std::string lessonId;
    int goalsDisabled = 0;
    uint32_t reserved = 0;
    Version version;  // 4.6.0.0 for new recordings; the file's for loaded ones
};

// The version new recordings are written with.
Version currentRecordingVersion();

// The header of a new live session; the course and lesson folder names are the last components of their paths.
SessionInfo liveSessionInfo(const std::string& userName, int lessonKind, const std::string& coursePath,
                            const std::string& lessonPath, const std::string& lessonId, bool goalsDisabled,
                            std::time_t start);

// "%04d-%02d-%02d %02d:%02d:%02d" of a wall-clock time in local time.
std::string formatStartTime(std::time_t time);
// The reverse; false (time untouched) for text of another form.
bool parseStartTime(const std::string& text, std::time_t& time);

}  // namespace zemora
