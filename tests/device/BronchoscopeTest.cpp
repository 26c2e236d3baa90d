// The handset connection on its own: writes padded to the device's output length, received reports checked
// against their templates, connect and version decoding, flash and calibration reads, sensor tuning.
#include "../platform/TempFolder.h"
#include "RecordingCallbacks.h"
#include "device/Bronchoscope.h"
#include "device/Calibration.h"
#include "device/DeviceLog.h"
#include "device/ReportCatalogue.h"
#include "device/SensorTuning.h"
#include "device/SimulatedHandset.h"
#include "device/USBException.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <thread>

namespace zemora {
namespace {

// A transport with a chosen descriptor that records writes and replays queued input; enough to test the
// length rules without a device model.
class ScriptedTransport : public HidTransport {
public:
    // Holds the descriptor the Bronchoscope reads back through reportDescriptor, so each test
    // picks the report lengths that the length rules are checked against.
    explicit ScriptedTransport(std::vector<uint8_t> descriptor) : mDescriptor(std::move(descriptor)) {}
    void open() override { mOpen = true; }
    void close() override { mOpen = false; }
    bool isOpen() const override { return mOpen; }
    std::vector<uint8_t> reportDescriptor() override { return mDescriptor; }
    std::string productString() override { return "scripted"; }
    // Keeps a copy of each write exactly as the Bronchoscope handed it over, padding included, and
    // reports the whole length as sent.
    int write(const uint8_t* data, int length) override
    {
        mWrites.emplace_back(data, data + length);
        return length;
    }
    // Always returns 0, so no input ever arrives; the tests on this transport exercise only open
    // and write.
    int read(uint8_t*, int, int) override { return 0; }
    void flush() override {}

    std::vector<std::vector<uint8_t>> mWrites;

private:
    std::vector<uint8_t> mDescriptor;
    bool mOpen = false;
};

// Gives every test a DeviceLog whose entries reach the recording callbacks, and a stop flag shared
// with each Bronchoscope built in the test.
class BronchoscopeTest : public ::testing::Test {
protected:
    // scope is initialised from log, which is declared before it and so already exists; the empty
    // path keeps the log from writing any file, so the callbacks are the only place entries can be
    // checked.
    BronchoscopeTest() : scope(log)
    {
        log.setCallbacks(&callbacks);
        log.setPath("", std::chrono::steady_clock::now());
    }
    test::RecordingCallbacks callbacks;
    DeviceLog log;
    DeviceLogScope scope;
    std::atomic<bool> stop{false};
};

TEST_F(BronchoscopeTest, WritesArePaddedToTheOutputLength)
{
    // The descriptor gives an output report length of 8, and both writes below are held to that
    // length.
    ScriptedTransport transport(buildVendorDescriptor({{1, 8}}, {{147, 7}}));
    Bronchoscope device(transport, stop);
    device.open();
    ASSERT_EQ(device.capabilities().outputReportByteLength, 8);

    auto flash = makeFlashReadRequest(0x3A00);
    // The 8-byte output report cannot carry this request, so it is refused before anything reaches
    // the transport; that is why exactly one write is recorded afterwards.
    EXPECT_THROW(device.write(*flash, 100), RequirementFailure);
    auto level = makeOutputLevelRequest(0x1234, 1000);
    EXPECT_EQ(device.write(*level, 100), 8);
    ASSERT_EQ(transport.mWrites.size(), 1u);
    // Worked bytes: id 147, then 0x1234 low byte first as 0x34 0x12, then 1000 as 0xE8 0x03, then
    // three zeros that pad the id and 4 data bytes to 8; write returns the padded length.
    EXPECT_EQ(transport.mWrites[0], (std::vector<uint8_t>{147, 0x34, 0x12, 0xE8, 0x03, 0, 0, 0}));
}

TEST_F(BronchoscopeTest, UnreadableDescriptorIsLoggedAndWritesRefused)
{
    // These two bytes are the parser's "unclosed collection" case, so open must log the parse
    // error instead of throwing.
    ScriptedTransport transport({0xA1, 0x01});
    Bronchoscope device(transport, stop);
    device.open();
    EXPECT_TRUE(callbacks.hasLog("report descriptor: unclosed collection"));
    // With no capabilities, printing them and writing are both refused.
    EXPECT_THROW(device.printCapabilities(), RequirementFailure);
    auto reset = makeResetRequest();
    EXPECT_THROW(device.write(*reset, 100), RequirementFailure);
}

TEST_F(BronchoscopeTest, ShortAndUnknownReportsAreDroppedButCounted)
{
    SimulatedHandset handset;
    auto transport = handset.makeTransport();
    Bronchoscope device(*transport, stop);
    device.open();
    // A flash-data report one byte shorter than its 17-byte template.
    std::vector<uint8_t> shortFlash(16, 0);
    shortFlash[0] = report::kFlashData;
    handset.sendBytes(shortFlash);
    // Report id 5 is not in the catalogue.
    handset.sendBytes({5, 1});
    handset.setLever(700);
    // readReport skips the short report and the unknown one and returns the first valid report,
    // the lever report queued after them; reportsRead still counts all three.
    auto report = device.readReport(Bronchoscope::allInputIds(), 2.0);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->reportId(), report::kLever);
    EXPECT_EQ(report->get_cushort(131), 700);
    EXPECT_EQ(device.reportsRead(), 3);
    EXPECT_TRUE(callbacks.hasLog("Only read 16 of the 17-bytes of report!"));
    EXPECT_TRUE(callbacks.hasLog("Unknown HID Report ID 0x05 in input stream"));
    // With nothing queued, the 0.05 s timeout ends the wait, and the result is empty rather than
    // an exception.
    EXPECT_FALSE(device.readReport(Bronchoscope::allInputIds(), 0.05)) << "nothing more within the timeout";
}

TEST_F(BronchoscopeTest, ConnectDecodesTheVersionReport)
{
    // Each case pairs the firmware major number and raw build field the handset sends with the
    // build, suffix and info string that connect must derive: major 1 with 0x8005 gives build 5
    // and suffix M, major 2 with 5 gives 70005, and major 1 with 12551 keeps 12551.
    const struct {
        int major, buildField;
        int build;
        const char* suffix;
        const char* info;
    } cases[] = {
        {1, 0x8005, 5, "M", "Firmware 1.3.0.   5M    Hardware v10.2"},
        {2, 5, 70005, "", "Firmware 2.3.0.70005    Hardware v10.2"},
        {1, 12551, 12551, "", "Firmware 1.3.0.12551    Hardware v10.2"},
    };
    for (const auto& c : cases) {
        SimulatedHandsetConfig config;
        config.firmwareMajor = c.major;
        config.firmwareBuildField = c.buildField;
        SimulatedHandset handset(config);
        auto transport = handset.makeTransport();
        Bronchoscope device(*transport, stop);
        device.open();
        ASSERT_TRUE(device.connect());
        EXPECT_EQ(device.firmwareVersion().build, c.build);
        EXPECT_EQ(device.firmwareVersion().suffix, c.suffix);
        EXPECT_EQ(device.hardwareVersion(), (VersionInfo{10, 2, 0, 0, ""}));
        // The info string shows the build right-aligned in five places, followed by the suffix, so
        // "   5M" and "12551" take the same width.
        EXPECT_EQ(device.deviceInfo(), c.info);
        // Each case builds a new handset, so each connect is expected to send exactly one connect
        // request.
        EXPECT_EQ(handset.requestCount(report::kConnectRequest), 1);
    }
}

TEST_F(BronchoscopeTest, CalibrationIsReadFromTheHardwaresFlashAddress)
{
    // Each of the two hardware major numbers must yield the configured record, read from the flash
    // address of that hardware.
    for (int major : {10, 11}) {
        SimulatedHandsetConfig config;
        config.hardwareMajor = major;
        SimulatedHandset handset(config);
        auto transport = handset.makeTransport();
        Bronchoscope device(*transport, stop);
        device.open();
        ASSERT_TRUE(device.connect());
        const CalibrationRecord cal = decodeCalibration(*device.readCalibration());
        const CalibrationRecord& want = config.calibration;
        EXPECT_EQ(cal.ver, want.ver) << major;
        EXPECT_FLOAT_EQ(cal.angle, want.angle) << major;
        EXPECT_EQ(cal.center, want.center) << major;
        EXPECT_EQ(cal.field312, want.field312) << major;
        // The count is taken on this loop pass's new handset: reading the record takes 32 flash
        // requests.
        EXPECT_EQ(handset.requestCount(report::kFlashRequest), 32);
    }
}

TEST_F(BronchoscopeTest, ErasedFlashGivesAnUncalibratedRecordWithoutCrashing)
{
    SimulatedHandset handset;
    // With erased flash the record decodes to version 255, which isCalibrationUsable rejects;
    // connect still succeeds.
    handset.setFault(SimulatedFault::ErasedFlash, true);
    auto transport = handset.makeTransport();
    Bronchoscope device(*transport, stop);
    device.open();
    ASSERT_TRUE(device.connect());
    const CalibrationRecord cal = decodeCalibration(*device.readCalibration());
    EXPECT_EQ(cal.ver, 255);
    EXPECT_FALSE(isCalibrationUsable(cal));
}

TEST_F(BronchoscopeTest, FlashWithoutAnswerRaisesAfterThreeRetries)
{
    SimulatedHandset handset;
    auto transport = handset.makeTransport();
    Bronchoscope device(*transport, stop);
    device.open();
    ASSERT_TRUE(device.connect());
    // The fault is set after connect, so only the calibration read meets the silent flash.
    handset.setFault(SimulatedFault::FlashSilent, true);
    try {
        device.readCalibration();
        FAIL() << "no answer must raise";
    } catch (const USBException& e) {
        EXPECT_STREQ(e.what(), "No response to flash address 0x3a00 after 3 retries");
    }
    // The first request plus three retries makes four, and the message names the address that got
    // no answer.
    EXPECT_EQ(handset.requestCount(report::kFlashRequest), 4);
}

TEST_F(BronchoscopeTest, SilentHandsetFailsTheConnect)
{
    SimulatedHandset handset;
    handset.setFault(SimulatedFault::Silent, true);
    auto transport = handset.makeTransport();
    Bronchoscope device(*transport, stop);
    device.open();
    // The helper sets the stop flag only once the first report request shows that connect is
    // waiting; the 5000 ms bound keeps it from hanging if no request arrives.
    std::thread stopper([&] {
        handset.waitForRequests(report::kReportRequest, 1, 5000);
        stop = true;
    });
    EXPECT_THROW(device.connect(), ConnectionStopped) << "the 100 s wait gives way to the stop flag";
    // The helper is joined before the test ends, because its lambda captures handset and stop by
    // reference.
    stopper.join();
}

TEST_F(BronchoscopeTest, ResetIsSentAndSurvivesAnUnpluggedHandset)
{
    test::TempFolder folder;
    // The log gets a real file here, so the disconnect line written during the second reset can be
    // read back.
    log.setPath(folder.str() + "HIDBackEnd.csv", std::chrono::steady_clock::now());
    SimulatedHandset handset;
    auto transport = handset.makeTransport();
    Bronchoscope device(*transport, stop);
    device.open();
    device.reset();
    EXPECT_EQ(handset.resetCount(), 1);
    handset.unplug();
    // The second reset reaches an unplugged handset and must log the disconnect rather than throw.
    EXPECT_NO_THROW(device.reset());
    std::ifstream in(folder.str() + "HIDBackEnd.csv");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<<< Device disconnected!"), std::string::npos);
}

TEST_F(BronchoscopeTest, SensorTuningFindsTheLowestGoodSetting)
{
    // base and perStep set the simulated quality at each tuning step; setting and threshold are
    // what runSensorTuning must leave in the record.
    const struct {
        int base, perStep;
        int setting, threshold;
    } cases[] = {
        {5, 2, 2048, 31},  // quality passes 20 from the eighth step, measured there as 21
        {15, 0, 12544, 10}, // never passes: the last setting, never measured
    };
    for (const auto& c : cases) {
        SimulatedHandsetConfig config;
        config.qualityBase = c.base;
        config.qualityPerStep = c.perStep;
        SimulatedHandset handset(config);
        auto transport = handset.makeTransport();
        Bronchoscope device(*transport, stop);
        device.open();
        CalibrationRecord cal = config.calibration;
        // runSensorTuning writes its result into cal and sends the chosen setting to the handset,
        // which the last check reads back.
        runSensorTuning(device, cal, nullptr);
        EXPECT_EQ(cal.sensorSetting, c.setting);
        EXPECT_EQ(cal.threshold, c.threshold);
        EXPECT_EQ(handset.sensorSetting(), c.setting);
    }
}

} // namespace
} // namespace zemora
