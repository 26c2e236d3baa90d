// "HIDBackEnd.csv": line format, calibration header, size limit across runs.
#include "../platform/TempFolder.h"
#include "RecordingCallbacks.h"
#include "device/DeviceLog.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace zemora {
namespace {

// Reads the file line by line without line feeds; a missing file gives no lines.
std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(DeviceLog, LinesCarryTimeStampAndElapsedMilliseconds)
{
    test::TempFolder folder;
    const std::string path = folder.str() + "HIDBackEnd.csv";
    DeviceLog log;
    // The start point lies 1500 ms in the past, so the elapsed field must be at least 1500; the
    // 60000 bound only catches a wrong unit or start point.
    log.setPath(path, std::chrono::steady_clock::now() - std::chrono::milliseconds(1500));
    log.line("hello, world");
    const auto lines = readLines(path);
    ASSERT_EQ(lines.size(), 1u);
    std::smatch m;
    // A line holds the time stamp YYMMDD-HHMMSS, then the elapsed milliseconds, then the message
    // unchanged, commas included.
    ASSERT_TRUE(std::regex_match(lines[0], m, std::regex(R"((\d{6}-\d{6}),(\d+),hello, world)"))) << lines[0];
    EXPECT_GE(std::stoi(m[2]), 1500);
    EXPECT_LT(std::stoi(m[2]), 60000);
}

TEST(DeviceLog, ErrorsOfSeverityOneAndTwoAlsoGoToTheFile)
{
    test::TempFolder folder;
    const std::string path = folder.str() + "HIDBackEnd.csv";
    test::RecordingCallbacks callbacks;
    DeviceLog log;
    log.setCallbacks(&callbacks);
    log.setPath(path, std::chrono::steady_clock::now());
    {
        // The free functions reach log through this scope, which ends before the file is read.
        DeviceLogScope scope(log);
        deviceLogError(1, 7, "fatal");
        deviceLogError(2, 0, "warning");
        // Severity 3 stays out of the file, so the file holds three lines: the two errors and the
        // plain line.
        deviceLogError(3, 0, "information");
        deviceLogLine("plain");
    }
    const auto lines = readLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(",ErrorLog: severity=1 code=7 message=fatal"), std::string::npos);
    EXPECT_NE(lines[1].find(",ErrorLog: severity=2 code=0 message=warning"), std::string::npos);
    EXPECT_NE(lines[2].find(",plain"), std::string::npos);
    EXPECT_EQ(callbacks.mLogs.size(), 3u);
}

TEST(DeviceLog, HeaderPrecedesTheFirstDataRowAfterConnect)
{
    test::TempFolder folder;
    const std::string path = folder.str() + "HIDBackEnd.csv";
    DeviceLog log;
    log.setPath(path, std::chrono::steady_clock::now());
    CalibrationRecord cal;
    cal.ver = 3;
    cal.in = 0.5f;
    cal.top = 900;
    DecodingState state;
    state.lastAngle = 42;
    state.leds = "0_2___6";
    state.rawX = -12;
    state.buttons[2] = true;
    // The first row writes the calibration header ahead of itself, and setHeaderPending makes the
    // next row write it again.
    log.dataRow("XY", state, cal);
    log.dataRow("L ", state, cal);
    log.setHeaderPending();
    log.dataRow("S ", state, cal);
    const auto lines = readLines(path);
    // Two header blocks of four lines each, the last of them empty, plus three rows make 11 lines.
    ASSERT_EQ(lines.size(), 11u);
    // The search starts after the 13-character time stamp and its comma, so it finds the comma
    // after the elapsed field, and the message is everything past it.
    auto message = [&](size_t i) { return lines[i].substr(lines[i].find(',', 14) + 1); };
    EXPECT_EQ(message(0), "ver, in, out, right, left, angle, threshold, top, center, bottom");
    // Floats print with six decimals and integers as they are, in the order of the names line.
    EXPECT_EQ(message(1), "3, 0.500000, 0.000000, 0.000000, 0.000000, 0.000000, 0, 900, 0, 0");
    EXPECT_EQ(message(3), "");
    // Columns are padded to fixed widths, and the angle, LED string and raw X from the state
    // appear in their places.
    EXPECT_EQ(message(4),
              "XY, 0,   0,   42,0_2___6,   -12,     0,  0.0000,  0.0000,  0.0000,  0.0000,    0, 0, 0, 1, 0,    0");
    EXPECT_EQ(message(5).substr(0, 3), "L ,");
    EXPECT_EQ(message(6), message(0));
    EXPECT_EQ(message(10).substr(0, 3), "S ,");
}

TEST(DeviceLog, EmptyPathWritesNothing)
{
    DeviceLog log;
    log.setPath("", std::chrono::steady_clock::now());
    log.line("nowhere");
    // An empty path disables the file, so the byte count stays 0.
    EXPECT_EQ(log.bytesWritten(), 0);
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(DeviceLog, SizeLimitRestartsTheFileAndHoldsAcrossRuns)
{
    test::TempFolder folder;
    const std::string path = folder.str() + "HIDBackEnd.csv";
    { std::ofstream(path) << "x"; }
    // The file is sized so that the next 40-byte line crosses the limit.
    std::filesystem::resize_file(path, 49999990); // an earlier run left the file this large
    DeviceLog log;
    log.setPath(path, std::chrono::steady_clock::now());
    // setPath starts its count from the size of the existing file.
    EXPECT_EQ(log.bytesWritten(), 49999990);
    const std::string message(23, 'm'); // "YYMMDD-HHMMSS,0," plus the line feed make a 40-byte line
    log.line(message);
    const std::string restart = DeviceLog::kRestartText;
    std::string content = readAll(path);
    // The file starts over with kRestartText, followed by the line that crossed the limit.
    ASSERT_EQ(content.rfind(restart, 0), 0u);
    const std::string firstLine = content.substr(restart.size());
    // At least 40 bytes, because the elapsed field may take more than one digit.
    EXPECT_GE(firstLine.size(), 40u);
    EXPECT_EQ(firstLine.substr(firstLine.size() - message.size() - 1), message + "\n");
    // The byte count is reset to match the new file.
    EXPECT_EQ(log.bytesWritten(), static_cast<long long>(content.size()));

    log.line("next");
    content = readAll(path);
    EXPECT_EQ(content.rfind(restart + firstLine, 0), 0u) << "later lines are appended";
    EXPECT_NE(content.find(",next\n"), std::string::npos);

    DeviceLog nextRun;
    nextRun.setPath(path, std::chrono::steady_clock::now());
    // A new run picks up the size that the previous run left.
    EXPECT_EQ(nextRun.bytesWritten(), static_cast<long long>(content.size()));
}

TEST(DeviceLog, OversizedLogFromAnEarlierRunIsRestarted)
{
    test::TempFolder folder;
    const std::string path = folder.str() + "HIDBackEnd.csv";
    { std::ofstream(path) << "x"; }
    // The file is already over the limit at the start, so the first line restarts it.
    std::filesystem::resize_file(path, DeviceLog::kSizeLimit + 10);
    DeviceLog log;
    log.setPath(path, std::chrono::steady_clock::now());
    log.line("fresh");
    const std::string content = readAll(path);
    EXPECT_EQ(content.rfind(DeviceLog::kRestartText, 0), 0u);
    EXPECT_NE(content.find(",fresh\n"), std::string::npos);
    EXPECT_LT(content.size(), 200u);
}

// The restart at the size limit replaces the file whole: when the disk is full the old log survives, and the
// restart happens at the next line that can be written.
TEST(DeviceLog, RestartOnAFullDiskKeepsTheOldLog)
{
    test::TempFolder folder;
    const std::string path = folder.str() + "HIDBackEnd.csv";
    { std::ofstream(path) << "x"; }
    // Five bytes below the limit, so any line crosses it.
    std::filesystem::resize_file(path, DeviceLog::kSizeLimit - 5);
    DeviceLog log;
    log.setPath(path, std::chrono::steady_clock::now());
    {
        // While the 16-byte file-size limit holds, the replacement file cannot be written, so the
        // line is dropped and the old file keeps its size.
        test::FileSizeLimit limit(16);
        log.line("lost");
    }
    EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(DeviceLog::kSizeLimit - 5));
    // Once the limit is lifted, the next line carries out the delayed restart.
    log.line("kept");
    const std::string content = readAll(path);
    EXPECT_EQ(content.rfind(DeviceLog::kRestartText, 0), 0u);
    EXPECT_NE(content.find(",kept\n"), std::string::npos);
}

} // namespace
} // namespace zemora
