/*
 * Writes the device log and routes the device layer's reports to it. setPath fixes the file and
 * seeds the byte count from the file's current size. line echoes to standard output when the
 * callbacks ask, then appends a timestamped row, restarting the file at the size limit; error and
 * dataRow both end in line. A thread-local pointer set by DeviceLogScope lets deviceLogError and
 * deviceLogLine reach the current thread's log without passing it around.
 */
#include "device/DeviceLog.h"

#include "device/Format.h"
#include "device/HandsetCallbacks.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace zemora {

namespace {

// Kept per thread, so a scope redirects only its own thread's reports, and nested scopes restore
// the outer log when they end.
thread_local DeviceLog* tCurrentLog = nullptr;

std::string localTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // localtime_r fills the caller's struct, so concurrent threads never share one static result.
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%y%m%d-%H%M%S", &parts);
    return text;
}

} // namespace

void DeviceLog::setPath(const std::string& path, std::chrono::steady_clock::time_point start)
{
    mPath = path;
    mStart = start;
    std::error_code ec;
    const auto size = path.empty() ? 0 : std::filesystem::file_size(path, ec);
    // A missing or unreadable file sets ec and starts the count at 0; an empty path never touches
    // the filesystem.
    mLogBytes = ec ? 0 : static_cast<long long>(size);
}

void DeviceLog::error(int severity, int code, const std::string& message)
{
    // Only fatal and error-or-warning lines reach the file, while the callbacks still see every
    // severity.
    if (severity == 1 || severity == 2)
        line(formatText("ErrorLog: severity=%d code=%d message=%s", severity, code, message.c_str()));
    if (mCallbacks)
        mCallbacks->errorLog(severity, code, message);
}

void DeviceLog::line(const std::string& message)
{
    if (mCallbacks && mCallbacks->echoesLogLines()) {
        std::fprintf(stdout, "%s\n", message.c_str());
        std::fflush(stdout);
        std::fflush(stderr);
    }
    if (mPath.empty())
        return;
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart).count();
    const std::string text =
        formatText("%s,%d,%s\n", localTimeStamp().c_str(), static_cast<int>(elapsed), message.c_str());
    const auto length = static_cast<long long>(text.size());
    // Also restarts a file that an earlier run (or another program) left at or beyond the limit. The restart
    // replaces the file whole, so a failure keeps the old log (and the restart is tried again at the next line).
    if (mLogBytes + length >= kSizeLimit && replaceFileContents(mPath, kRestartText))
        mLogBytes = static_cast<long long>(std::char_traits<char>::length(kRestartText));
    // With 49,999,990 bytes counted, a 30-byte line reaches the limit: the file becomes the
    // restart text, the count drops to that text's length, and the line is added after it.
    mLogBytes += length;
    append(text);
}

void DeviceLog::append(const std::string& text)
{
    std::FILE* file = std::fopen(mPath.c_str(), "ab");
    if (!file)
        return; // a log that cannot be written loses the line; nothing depends on it
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void DeviceLog::dataRow(const char* tag, const DecodingState& s, const CalibrationRecord& cal)
{
    // The calibration header is written once, then again only after setHeaderPending is called.
    if (mHeaderPending) {
        line("ver, in, out, right, left, angle, threshold, top, center, bottom");
        line(formatText("%d, %f, %f, %f, %f, %f, %d, %d, %d, %d", cal.ver, cal.in, cal.out, cal.right, cal.left,
                        cal.angle, cal.threshold, cal.top, cal.center, cal.bottom));
        line("src, inserted, quality, angle, leds, rawx, rawy, calIns, calRot, calInsTot, calRotTot, lever, but0, "
             "but1, but2, but3, pressure");
        line("");
        mHeaderPending = false;
    }
    line(formatText("%s, %d, %3d, % 4d,%s, % 5d, % 5d, % 3.4f, % 3.4f, % 4.4f, % 4.4f, %4d, %d, %d, %d, %d, %4d", tag,
                    s.inserted ? 1 : 0, s.quality, s.lastAngle, s.leds.c_str(), s.rawX, s.rawY, s.insertionStep,
                    s.rotationStep, s.insertionTotal, s.rotationTotal, s.lastLever, s.buttons[0] ? 1 : 0,
                    s.buttons[1] ? 1 : 0, s.buttons[2] ? 1 : 0, s.buttons[3] ? 1 : 0, s.lastPressure));
}

DeviceLogScope::DeviceLogScope(DeviceLog& log) : mPrevious(tCurrentLog) { tCurrentLog = &log; }

DeviceLogScope::~DeviceLogScope() { tCurrentLog = mPrevious; }

void deviceLogError(int severity, int code, const std::string& message)
{
    if (tCurrentLog)
        tCurrentLog->error(severity, code, message);
    else
        logFormat("HID: severity=%d code=%d %s", severity, code, message.c_str());
}

void deviceLogLine(const std::string& message)
{
    if (tCurrentLog)
        tCurrentLog->line(message);
    else
        logFormat("HID: %s", message.c_str());
}

} // namespace zemora
