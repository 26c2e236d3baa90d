/*
 * Classifies event codes for recording, replay and payload storage, and builds the header of a
 * live session. liveSessionInfo stamps the current file version and keeps only the last folder
 * component of each path. formatStartTime and parseStartTime convert between a time_t and the same
 * local-time text, so a header's text reads back to its time.
 */
#include "assessment/RecordingTypes.h"

#include <cstdio>

namespace zemora {

bool isRecordedCode(int code)
{
    using namespace event;
    return (code >= kNoAction && code <= kChoiceResultsOk) || (code >= kSuction && code <= kScopeInverted) ||
           (code >= kShowTab && code <= kViewTab) || (code >= kPoseSample && code <= kDeepBreathStart) ||
           (code >= kFocus && code <= kFog) || code == kLidocaine || (code >= kIdle && code <= kQuestionAnswer);
}

bool isReplayedCode(int code)
{
    using namespace event;
    return code == kDeepBreath || code == kChoiceResultsOk || (code >= kSuction && code <= kScopeInverted) ||
           (code >= kShowTab && code <= kViewTab) || (code >= kPoseSample && code <= kDeepBreathStart) ||
           (code >= kFocus && code <= kFog) || code == kLidocaine || code == event::kHandsetLog || code == event::kHandsetSignal || code == event::kQuestionAnswer;
}

// The bounds are checked in ascending order, so each range starts just past the previous one. Code
// 3005 fails the 2010 and 3004 tests, passes the 4007 test and gets 3 (uint32_t); codes below 1008
// carry nothing.
size_t payloadKindOf(int code)
{
    // Older files carry codes outside today's table; the ranges give every code a payload size so that files of
    // every version read alike.
    if (code < 1008)
        return 0;
    if (code <= 2010)
        return 1;
    if (code <= 3004)
        return 2;
    if (code <= 4007)
        return 3;
    if (code <= 5008)
        return 4;
    if (code <= 6000)
        return 5;
    if (code <= 7001)
        return 6;
    if (code <= 8002)
        return 7;
    // Codes past 8002 get a payload only when they match one of these cases; all others carry
    // none.
    switch (code) {
    case event::kIdle: return 8;
    case event::kHandsetLog: return 9;
    case event::kChoiceAchieved:
    case event::kChoiceFailed:
    case event::kHandsetSignal: return 10;
    case event::kQuestionAnswer: return 11;
    default: return 0;
    }
}

Version currentRecordingVersion()
{
    Version v;
    v.major = 4;
    v.minor = 6;
    return v;
}

namespace {

std::string lastComponent(const std::string& path)
{
    // Trailing '/' or '\\' characters are skipped first. "C:\\courses\\Basics\\" gives "Basics", a
    // bare "Basics" gives itself, and a path made only of separators gives an empty name.
    const size_t end = path.find_last_not_of("/\\");
    if (end == std::string::npos)
        return {};
    const size_t slash = path.find_last_of("/\\", end);
    const size_t begin = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(begin, end - begin + 1);
}

}  // namespace

SessionInfo liveSessionInfo(const std::string& userName, int lessonKind, const std::string& coursePath,
                            const std::string& lessonPath, const std::string& lessonId, bool goalsDisabled,
                            std::time_t start)
{
    SessionInfo info;
    info.startTime = start;
    info.startTimeText = formatStartTime(start);
    info.userName = userName;
    info.lessonKind = lessonKind;
    info.courseFolder = lastComponent(coursePath);
    info.lessonFolder = lastComponent(lessonPath);
    info.lessonId = lessonId;
    info.goalsDisabled = goalsDisabled ? 1 : 0;
    info.version = currentRecordingVersion();
    return info;
}

std::string formatStartTime(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool parseStartTime(const std::string& text, std::time_t& time)
{
    std::tm local{};
    int consumed = 0;
    // %n records how many characters were read, so any trailing text makes the parse fail. %n does
    // not count towards the six conversions that are required.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) != 6 ||
        static_cast<size_t>(consumed) != text.size())
        return false;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // A value of -1 lets mktime decide whether daylight saving applies at that local time, which
    // matches how localtime_r produced the text in formatStartTime.
    local.tm_isdst = -1;
    const std::time_t parsed = std::mktime(&local);
    if (parsed == static_cast<std::time_t>(-1))
        return false;
    time = parsed;
    return true;
}

}  // namespace zemora
