// The HID thread against the simulated handset: connect, calibrate, scripted motion arriving as the
// calibrated steps, lever, pressure and buttons, every fault switch, unplug and re-plug, and stopping in
// every state.
#include "../platform/TempFolder.h"
#include "RecordingCallbacks.h"
#include "device/HandsetDecoder.h"
#include "device/HandsetThread.h"
#include "device/ReportCatalogue.h"
#include "device/SimulatedHandset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zemora {
namespace {

using test::RecordingCallbacks;
using Clock = std::chrono::steady_clock;

// Runs the real HandsetThread against a simulated handset, with the log folder in a temporary
// directory.
class EndToEnd : public ::testing::Test {
protected:
    // The thread is built from folder, handset and callbacks, which are declared before it, so
    // they exist when it is constructed and, since members are destroyed in reverse order, outlive
    // it.
    explicit EndToEnd(SimulatedHandsetConfig config = {})
        : handset(config), thread(handset.transportFactory(), callbacks, folder.str())
    {
    }

    // Checks the condition every 5 ms until it holds or timeoutMs passes, and returns false on
    // timeout.
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!condition()) {
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Starts the thread and fails the test unless the connected flag comes up within 5 s.
    void startConnected()
    {
        thread.start();
        ASSERT_TRUE(waitUntil([&] { return thread.status().connected.load(); })) << "handset never connected";
    }
    // Waits until the decoder has reported a tube state.
    void insert(int angle)
    {
        handset.insertTube(angle);
        ASSERT_TRUE(callbacks.waitFor([](const RecordingCallbacks& c) { return !c.mInserted.empty(); }));
    }
    // Counts a copy of the motions, since the thread keeps appending to the list.
    size_t motions() { return callbacks.copy(&RecordingCallbacks::mMotions).size(); }
    // Seconds from setting the stop flag to the end of the join.
    double stopAndMeasure()
    {
        const Clock::time_point t0 = Clock::now();
        thread.stop();
        thread.join();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
    // Reads the thread's log file from the temporary folder; the tests read it after the thread
    // has stopped.
    std::string logFile()
    {
        std::ifstream in(folder.str() + HandsetThread::kLogFileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::TempFolder folder;
    SimulatedHandset handset;
    RecordingCallbacks callbacks;
    HandsetThread thread;
};

TEST_F(EndToEnd, ConnectsAndPublishesVersionAndCalibration)
{
    startConnected();
    EXPECT_TRUE(thread.status().calibrated.load());
    EXPECT_FALSE(thread.status().unplugged.load());
    // The info snapshot holds the firmware, info string, product and calibration that the thread
    // published on connect.
    const HandsetInfo info = thread.status().info();
    EXPECT_EQ(info.firmware, (VersionInfo{1, 3, 0, 2210, ""}));
    EXPECT_EQ(info.deviceInfo, "Firmware 1.3.0.2210    Hardware v10.2");
    EXPECT_EQ(info.product, "Scope Handset (simulated)");
    EXPECT_FLOAT_EQ(info.calibration.angle, handset.config().calibration.angle);
    EXPECT_TRUE(callbacks.hasLog(">>>Connection successful!"));
    EXPECT_TRUE(callbacks.hasLog("InputReportByteLength: 16"));
    // Polling asks for status and XY reports in turn.
    EXPECT_TRUE(handset.waitForRequests(report::kReportRequest, 6, 3000));
    // The output level starts at zero for a second, then stops.
    EXPECT_TRUE(waitUntil([&] { return handset.outputLevels().size() >= 2; }));
    // Each pair is a level and a duration in ms: zero for 1000 ms first, then zero with duration
    // 0.
    EXPECT_EQ(handset.outputLevels()[0], std::make_pair(0, 1000));
    EXPECT_EQ(handset.outputLevels()[1], std::make_pair(0, 0));
    stopAndMeasure();
    EXPECT_EQ(handset.outputLevels().back(), std::make_pair(0, 0)) << "output stopped at the end";
}

TEST_F(EndToEnd, ScriptedInsertionAndTwistArriveAsCalibratedSteps)
{
    startConnected();
    // Angle 90 is the tube angle that every motion below must carry.
    insert(90);
    const CalibrationRecord& cal = handset.config().calibration;
    const int raw[][2] = {{120, -40}, {-35, 260}, {0, 75}, {-90, -90}, {300, 12}};
    for (const auto& r : raw)
        handset.moveRaw(r[0], r[1]);
    // Waits for exactly the five raw moves.
    ASSERT_TRUE(callbacks.waitFor([&](const RecordingCallbacks& c) { return c.mMotions.size() == 5; }));
    const auto got = callbacks.copy(&RecordingCallbacks::mMotions);
    for (size_t i = 0; i < 5; ++i) {
        // The formula as written for the handset: rotate by the mounting angle, scale by direction.
        const double a = cal.angle * 0.017453292519944444;
        const double rot = raw[i][0] * std::cos(a) + raw[i][1] * std::sin(a);
        const double ins = raw[i][0] * std::sin(a) - raw[i][1] * std::cos(a);
        EXPECT_NEAR(got[i].insertion, ins * (ins < 0 ? cal.out : cal.in), 1e-4) << i;
        EXPECT_NEAR(got[i].rotation, rot * (rot < 0 ? cal.right : cal.left), 1e-4) << i;
        EXPECT_FLOAT_EQ(got[i].angle, 90.0f);
    }

    // A scripted insertion of 30 units and a twist of -12 in steps arrives within the sensor's resolution.
    callbacks.clear();
    const int steps = 20;
    // Each call moves one twentieth of the total.
    for (int i = 0; i < steps; ++i)
        handset.move(30.0f / steps, -12.0f / steps);
    ASSERT_TRUE(callbacks.waitFor([&](const RecordingCallbacks& c) { return c.mMotions.size() == steps; }));
    double insertion = 0, rotation = 0;
    for (const test::Motion& m : callbacks.copy(&RecordingCallbacks::mMotions)) {
        insertion += m.insertion;
        rotation += m.rotation;
    }
    // Each step may be off by up to one count, so the tolerance is twenty times the largest scale.
    const double perCount = std::max({cal.in, cal.out, cal.right, cal.left});
    EXPECT_NEAR(insertion, 30.0, steps * perCount);
    EXPECT_NEAR(rotation, -12.0, steps * perCount);
}

TEST_F(EndToEnd, LeverPressureAndButtonsAreFilteredAndMapped)
{
    startConnected();
    const CalibrationRecord& cal = handset.config().calibration;
    // Lever: 700 is reported, 702 falls within the deadband, 706 is reported, bottom gives -1 and
    // bottom+1 is dropped, which leaves three values.
    for (int raw : {700, 702, 706, cal.bottom, cal.bottom + 1})
        handset.setLever(raw);
    // Pressure: 1020 is within 3 of 1023 and is dropped, and 104 is dropped against 100, yet 105
    // is reported, so changes are measured from the last reported value, not the last raw one.
    for (int raw : {1023, 1020, 100, 104, 105})
        handset.setPressure(raw);
    // Pressing bits 0 and 3 and then releasing both gives 3, 1, -3, -1.
    handset.setButtons(0x9);
    handset.setButtons(0x0);
    // Only the button count is awaited, so the lever and pressure checks assume those reports,
    // sent first, were decoded before the buttons.
    ASSERT_TRUE(callbacks.waitFor([](const RecordingCallbacks& c) { return c.mButtons.size() == 4; }));
    const auto levers = callbacks.copy(&RecordingCallbacks::mLevers);
    ASSERT_EQ(levers.size(), 3u);
    EXPECT_NEAR(levers[0], HandsetDecoder::leverValue(700, cal), 1e-6);
    EXPECT_NEAR(levers[1], (706.0f - cal.center) / (cal.top - cal.center), 1e-6);
    EXPECT_NEAR(levers[2], -1.0f, 1e-6);
    const auto pressures = callbacks.copy(&RecordingCallbacks::mPressures);
    ASSERT_EQ(pressures.size(), 3u);
    EXPECT_NEAR(pressures[0], 1.0f, 1e-6);
    EXPECT_NEAR(pressures[1], 100 / 1023.0f, 1e-6);
    EXPECT_NEAR(pressures[2], 105 / 1023.0f, 1e-6);
    EXPECT_EQ(callbacks.copy(&RecordingCallbacks::mButtons), (std::vector<int>{3, 1, -3, -1}));

    stopAndMeasure();
    // The file is read after the thread has stopped; rows of each kind follow the calibration
    // header.
    const std::string log = logFile();
    EXPECT_NE(log.find("ver, in, out, right, left, angle, threshold, top, center, bottom"), std::string::npos);
    EXPECT_NE(log.find(",L , 0,"), std::string::npos);
    EXPECT_NE(log.find(",T , 0,"), std::string::npos);
    EXPECT_NE(log.find(",S , 0,"), std::string::npos);
}

TEST_F(EndToEnd, SignalsAndResetGoThroughTheHidThread)
{
    startConnected();
    // Setting the raw angle field to the signal value must raise signal 1.
    handset.setAngleField(kAngleSignal);
    ASSERT_TRUE(callbacks.waitFor([](const RecordingCallbacks& c) {
        return std::find(c.mSignals.begin(), c.mSignals.end(), 1) != c.mSignals.end();
    }));
    // The reset request goes to the HID thread, which sends it to the handset.
    thread.requestReset();
    EXPECT_TRUE(waitUntil([&] { return handset.resetCount() == 1; }));
}

// Names a fault switch and the text its effect must leave behind.
struct FaultCase {
    const char* name;
    SimulatedFault fault;
    const char* logText; // in the callbacks' log, or in the log file when fileOnly
    bool fileOnly;
};

class FaultSwitch : public EndToEnd, public ::testing::WithParamInterface<FaultCase> {};

// Each fault is on from before connect; a tube insertion, a move and a pressure change must still
// arrive afterwards, which shows that the connection survived.
TEST_P(FaultSwitch, EndsInALogLineAndAWorkingConnection)
{
    const FaultCase& c = GetParam();
    handset.setFault(c.fault, true);
    startConnected();
    insert(45);
    handset.moveRaw(50, -20);
    handset.setPressure(600);
    ASSERT_TRUE(callbacks.waitFor([](const RecordingCallbacks& c) { return !c.mPressures.empty(); }))
        << "reports after the fault still arrive";
    // File-only texts are checked after the thread has been stopped and joined; the others are
    // checked in the callbacks while the thread is still connected.
    if (c.fileOnly) {
        stopAndMeasure();
        EXPECT_NE(logFile().find(c.logText), std::string::npos) << c.name;
    } else {
        EXPECT_TRUE(callbacks.waitForLog(c.logText)) << c.name;
        EXPECT_TRUE(thread.status().connected.load()) << c.name;
    }
    EXPECT_FALSE(thread.status().unplugged.load()) << c.name;
}

// Each test is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Handset, FaultSwitch,
    ::testing::Values(FaultCase{"ShortReports", SimulatedFault::ShortReports, "Only read 21 of the 22-bytes", false},
                      FaultCase{"UnknownIds", SimulatedFault::UnknownIds, "Unknown HID Report ID 0x05", false},
                      FaultCase{"MismatchedVerify", SimulatedFault::MismatchedVerify,
                                "XyReport:, error: [x != xVerify], 0x0032, 0x0033", true},
                      FaultCase{"StatusOverflow", SimulatedFault::StatusOverflow,
                                "Windows HID buffer overflow: you need to service packets faster!", false},
                      FaultCase{"ErasedFlash", SimulatedFault::ErasedFlash,
                                "Calibration not usable (ver=255); motion and lever readings are ignored", false}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, ErasedCalibrationConnectsUncalibratedAndDecodesNoMotion)
{
    // With the erased record the thread still connects but reports itself uncalibrated; buttons
    // are still decoded, and waiting for them means the move and lever reports sent before them
    // went undecoded.
    handset.setFault(SimulatedFault::ErasedFlash, true);
    startConnected();
    EXPECT_FALSE(thread.status().calibrated.load());
    insert(10);
    handset.moveRaw(100, 100);
    handset.setLever(800);
    handset.setButtons(1);
    ASSERT_TRUE(callbacks.waitFor([](const RecordingCallbacks& c) { return !c.mButtons.empty(); }));
    EXPECT_EQ(motions(), 0u);
    EXPECT_TRUE(callbacks.copy(&RecordingCallbacks::mLevers).empty());
}

TEST_F(EndToEnd, UnplugAndReplugDuringStreamingReconnects)
{
    startConnected();
    insert(30);
    handset.moveRaw(10, 10);
    ASSERT_TRUE(callbacks.waitFor([](const RecordingCallbacks& c) { return c.mMotions.size() == 1; }));
    // Unplugging mid-stream must log the disconnect, set unplugged and clear connected.
    handset.unplug();
    ASSERT_TRUE(callbacks.waitForLog("USB Device has disconnected -- Exiting!"));
    EXPECT_TRUE(waitUntil([&] { return thread.status().unplugged.load(); }));
    EXPECT_TRUE(waitUntil([&] { return !thread.status().connected.load(); }));
    // The count is captured so that the next wait proves at least one more connection attempt
    // after the unplug.
    const int attempts = thread.attempts();
    // While unplugged the thread keeps trying and logs each miss.
    ASSERT_TRUE(waitUntil([&] { return thread.attempts() > attempts; }));
    EXPECT_TRUE(callbacks.waitForLog("No matching USB device"));

    const Clock::time_point plugged = Clock::now();
    // Re-plugging must reconnect within 10 s, and the time taken is printed.
    handset.plug();
    ASSERT_TRUE(waitUntil([&] { return thread.status().connected.load(); }, 10000));
    const double seconds = std::chrono::duration<double>(Clock::now() - plugged).count();
    std::cout << "reconnect_after_replug: " << seconds << " s\n";
    handset.moveRaw(10, 10);
    // A second motion shows that streaming has resumed, and unplugged is cleared again.
    EXPECT_TRUE(callbacks.waitFor([](const RecordingCallbacks& c) { return c.mMotions.size() == 2; }));
    EXPECT_FALSE(thread.status().unplugged.load());
}

TEST(HandsetThreadSetup, TransportThatCannotBeCreatedIsReportedAndEndsTheThread)
{
    RecordingCallbacks callbacks;
    // A factory that throws leaves nothing to retry: there is one entry with severity 999, code 0
    // and the exception text, no attempts are counted, and the thread ends without stop.
    HandsetThread thread([]() -> std::unique_ptr<HidTransport> { throw std::runtime_error("no hidraw support"); },
                         callbacks, "");
    thread.start();
    thread.join(); // ends by itself: there is nothing to retry
    const auto logs = callbacks.copy(&RecordingCallbacks::mLogs);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].severity, 999);
    EXPECT_EQ(logs[0].code, 0);
    EXPECT_EQ(logs[0].message, "no hidraw support");
    EXPECT_EQ(thread.attempts(), 0);
}

TEST(HandsetThreadSetup, NoHandsetIsRetriedWithCodeMinusOne)
{
    SimulatedHandset handset;
    // The handset is unplugged before start, so every attempt misses: the first log entry has
    // severity 1 and code -1, and the status shows unplugged and not connected.
    handset.unplug();
    RecordingCallbacks callbacks;
    HandsetThread thread(handset.transportFactory(), callbacks, "");
    thread.start();
    // Waits for at least two log entries before stopping.
    ASSERT_TRUE(callbacks.waitFor([](const RecordingCallbacks& c) { return c.mLogs.size() >= 2; }));
    thread.stop();
    thread.join();
    const auto logs = callbacks.copy(&RecordingCallbacks::mLogs);
    EXPECT_EQ(logs[0].severity, 1);
    EXPECT_EQ(logs[0].code, -1);
    EXPECT_EQ(logs[0].message, "No matching USB device");
    EXPECT_TRUE(thread.status().unplugged.load());
    EXPECT_FALSE(thread.status().connected.load());
}

// Stopping in each state the thread can wait in.
class StopWhile : public ::testing::Test {
protected:
    // Starts a thread, waits up to 10 s for inState, lets 30 ms pass so the thread is inside its
    // wait, then returns the seconds that stop and join take.
    double stopAfter(SimulatedHandset& handset, const std::function<bool(HandsetThread&)>& inState)
    {
        // Each call has its own folder, callbacks and thread, and the thread is joined before they
        // are destroyed.
        test::TempFolder folder;
        RecordingCallbacks callbacks;
        HandsetThread thread(handset.transportFactory(), callbacks, folder.str());
        thread.start();
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        while (!inState(thread) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(inState(thread)) << "never reached the state";
        std::this_thread::sleep_for(std::chrono::milliseconds(30)); // well inside the wait
        const Clock::time_point t0 = Clock::now();
        thread.stop();
        thread.join();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
    void report(const char* state, double seconds)
    {
        std::cout << "stop_latency_" << state << ": " << seconds * 1000.0 << " ms\n";
        // Generous: the thread checks every 100 ms; only a hang (a wait of seconds) fails this.
        EXPECT_LT(seconds, 2.0) << state;
    }
};

TEST_F(StopWhile, Connecting)
{
    SimulatedHandset handset;
    // A silent handset keeps connect waiting after its first report request.
    handset.setFault(SimulatedFault::Silent, true);
    report("connecting",
           stopAfter(handset, [&](HandsetThread&) { return handset.requestCount(report::kReportRequest) >= 1; }));
}

TEST_F(StopWhile, ReadingFlash)
{
    SimulatedHandset handset;
    // Silent flash keeps the calibration read waiting after the first flash request.
    handset.setFault(SimulatedFault::FlashSilent, true);
    report("reading_flash",
           stopAfter(handset, [&](HandsetThread&) { return handset.requestCount(report::kFlashRequest) >= 1; }));
}

TEST_F(StopWhile, Tuning)
{
    SimulatedHandsetConfig config;
    // With this firmware version and build field, the thread goes on to sensor tuning after
    // connect.
    config.firmwareMajor = 1;
    config.firmwareMinor = 2;
    config.firmwareBuildField = 12551;
    SimulatedHandset handset(config);
    handset.insertTube(20); // tuning needs the tube out, so it keeps retrying
    report("tuning", stopAfter(handset, [](HandsetThread& t) { return t.status().needsTubeRemoved(); }));
    // At least one sensor setting request shows that tuning had begun before the stop.
    EXPECT_GE(handset.requestCount(report::kSensorSettingRequest), 1);
}

TEST_F(StopWhile, Streaming)
{
    SimulatedHandset handset;
    // The stop comes while the thread is streaming after connect.
    report("streaming", stopAfter(handset, [](HandsetThread& t) { return t.status().connected.load(); }));
}

TEST_F(StopWhile, WaitingToRetry)
{
    SimulatedHandset handset;
    handset.unplug();
    // The handset is unplugged, so once two attempts have been made the thread is waiting between
    // attempts.
    report("retry_wait", stopAfter(handset, [](HandsetThread& t) { return t.attempts() >= 2; }));
}

} // namespace
} // namespace zemora
