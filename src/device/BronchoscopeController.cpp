/*
 * Runs one connection session for a caller: it builds a Bronchoscope, opens and connects it, loads
 * calibration, optionally tunes the sensor, then polls until the stop flag is set. Incoming
 * reports are dispatched by ID to the decoder or to the log. The poll loop alternates two report
 * requests each interval and lets the output evaluator send level requests. Writes go through one
 * mutex, which also guards creating and releasing mDevice, so any writer sees either a live device
 * or none. run catches every failure, turns it into a result code and a log entry, and then closes
 * the transport.
 */
#include "device/BronchoscopeController.h"

#include "device/Bronchoscope.h"
#include "device/Format.h"
#include "device/ReportCatalogue.h"
#include "device/SensorTuning.h"
#include "device/USBException.h"

#include <algorithm>
#include <vector>

namespace zemora {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

BronchoscopeController::BronchoscopeController(HidTransport& transport, HandsetCallbacks* callbacks,
                                               DecodingState& state, HandsetStatus& status,
                                               const std::atomic<bool>& stop, float outputMinimum,
                                               float outputMaximum)
    : mTransport(transport), mCallbacks(callbacks ? *callbacks : mDefaults), mState(state), mStatus(status),
      mStop(stop), mDecoder(state, mCallbacks, mLog), mOutput(outputMinimum, outputMaximum)
{
    mLog.setCallbacks(&mCallbacks);
    // The angle is reset to unknown so a new session does not continue from an earlier one.
    mState.lastAngle = kAngleUnknown;
    if (!callbacks) {
        // The default-callbacks notice is logged with this controller's log in scope.
        DeviceLogScope scope(mLog);
        deviceLogError(4, 0, "Default callbacks set");
    }
}

BronchoscopeController::~BronchoscopeController() = default;

// Returns false when there is no device, which is before runSteps creates one or after run
// releases it. A write shorter than the report, including the 0 returned on time-out, throws
// RequirementFailure.
bool BronchoscopeController::write(OutputReport& report, int timeoutMs, bool honourStop)
{
    std::lock_guard<std::mutex> lock(mWriteMutex);
    if (!mDevice)
        return false;
    const int written = mDevice->write(report, timeoutMs, honourStop);
    if (written < report.length())
        throw RequirementFailure(formatText("Wrote insufficient bytes (%d-of-%d) for report; ID=%02d", written,
                                            report.length(), report.reportId()));
    return true;
}

void BronchoscopeController::sendStop()
{
    try {
        // Bounded and deaf to the stop flag: it must go out at shutdown, but never hold shutdown up.
        auto request = makeOutputLevelRequest(0, 0);
        write(*request, kStopWriteTimeoutMs, false);
    } catch (...) {
        // The handset may already be gone; stopping its output is best effort.
    }
}

int BronchoscopeController::run(const std::string& logFilePath, Clock::time_point start)
{
    DeviceLogScope scope(mLog);
    mLog.setPath(logFilePath, start);
    // Each session starts with an empty calibration, so nothing from an earlier run is decoded.
    mDecoder.setCalibration(CalibrationRecord{});
    int result = 0;
    bool gone = false;
    try {
        result = runSteps();
    } catch (const ConnectionStopped&) {
        result = 0;
    } catch (const DeviceNotFound& e) {
        deviceLogError(1, kNoHandsetCode, e.message());
        result = 1;
    } catch (const DeviceAccessDenied& e) {
        deviceLogError(1, kAccessDeniedCode, e.message());
        mAccessDenied = true;
        result = 1;
    } catch (const DeviceDisconnected& e) {
        deviceLogError(1, 0, e.message() + " -- Exiting!");
        result = 1;
        gone = true;
    } catch (const USBException& e) {
        deviceLogError(1, 0, e.message());
        result = 1;
    } catch (const std::exception& e) {
        deviceLogError(1, 0, std::string("Fatal error; unexpected exception: ") + e.what());
        result = 1;
    } catch (...) {
        deviceLogError(1, 0, "Unknown error during HID communication!");
        result = 1;
    }
    // No stop is sent after a disconnect. Otherwise zero output goes out before mDevice is
    // released under the write lock and the transport is closed.
    if (mTransport.isOpen() && !gone)
        sendStop();
    {
        std::lock_guard<std::mutex> lock(mWriteMutex);
        mDevice.reset();
    }
    mTransport.close();
    return result;
}

int BronchoscopeController::runSteps()
{
    {
        std::lock_guard<std::mutex> lock(mWriteMutex);
        mDevice = std::make_unique<Bronchoscope>(mTransport, mStop);
    }
    mDevice->open();
    deviceLogError(3, 0, "Found " + mDevice->productString());
    mDevice->printCapabilities();
    deviceLogError(-1, 0, "Connecting to Bronchoscope:");
    // A false return from connect ends the session with 0 and no exception.
    if (!mDevice->connect())
        return 0;
    mLog.setHeaderPending();
    connected();
    // Tuning runs only on the tuning firmware, and only when the calibration has no positive
    // sensor setting. The tuned record replaces the decoder's record and is republished with the
    // handset info.
    if (mDevice->firmwareVersion() == kTuningFirmware && mDecoder.calibration().sensorSetting <= 0) {
        CalibrationRecord cal = mDecoder.calibration();
        runSensorTuning(*mDevice, cal, &mStatus);
        mDecoder.setCalibration(cal);
        HandsetInfo info = mStatus.info();
        info.calibration = cal;
        mStatus.publish(info);
    }
    poll();
    return 0;
}

void BronchoscopeController::connected()
{
    auto block = mDevice->readCalibration();
    CalibrationRecord cal = decodeCalibration(*block);
    mDecoder.setCalibration(cal);
    deviceLogError(-1, 0, ">>>Connection successful!");
    if (!mDecoder.calibrationUsable())
        deviceLogError(2, 0,
                       formatText("Calibration not usable (ver=%d); motion and lever readings are ignored", cal.ver));
    HandsetInfo info;
    info.product = mDevice->productString();
    info.deviceInfo = mDevice->deviceInfo();
    info.firmware = mDevice->firmwareVersion();
    info.hardware = mDevice->hardwareVersion();
    info.calibration = cal;
    mStatus.publish(info);
    mStatus.calibrated = mDecoder.calibrationUsable();
    mStatus.connected = true;
    mWasConnected = true;
}

void BronchoscopeController::poll()
{
    // Two request IDs alternate: after each send, rotate moves the front ID to the back, so
    // successive intervals request them in turn.
    std::vector<int> pollIds = {getIDFromType(101), getIDFromType(106)};
    require(!pollIds.empty(), "need at least one item in the vector!");
    Clock::time_point requestTime = Clock::now();
    Clock::time_point tickTime = requestTime;
    const auto interval = std::chrono::milliseconds(kPollIntervalMs);
    while (!mStop.load()) {
        processOneReport();
        if (mResetRequested.exchange(false))
            mDevice->reset();
        Clock::time_point now = Clock::now();
        // requestTime advances by a fixed interval rather than from now, so a late loop catches up
        // with back-to-back requests instead of drifting.
        if (now > requestTime) {
            auto request = makeReportRequest(pollIds.front());
            write(*request, 2000);
            std::rotate(pollIds.begin(), pollIds.begin() + 1, pollIds.end());
            requestTime += interval;
        }
        now = Clock::now();
        // tick is true at most once per interval step. The evaluator's callback turns each level
        // and duration into an output-level request.
        const bool tick = now > tickTime;
        if (tick)
            tickTime += interval;
        mOutput.evaluate(tick, now, [this](uint16_t level, uint16_t duration) {
            auto request = makeOutputLevelRequest(level, duration);
            write(*request, 0);
        });
    }
}

void BronchoscopeController::processOneReport()
{
    // The ID list is built once, on the first call, and shared by every instance. The 0.1 s wait
    // keeps poll's loop handling resets, requests and output even when nothing arrives.
    static const std::vector<int> all = Bronchoscope::allInputIds();
    auto report = mDevice->readReport(all, 0.1);
    if (!report)
        return;
    switch (report->reportId()) {
    case report::kStatus: onStatus(*report); break;
    case report::kPrintNumber: deviceLogLine(formatText("PRINTN:[%d]", report->get_cshort(115))); break;
    case report::kPrintHex: deviceLogLine(formatText("PRINTX:[%04x]", report->get_cushort(115))); break;
    case report::kPrintChar: {
        // Field 116 holds one character, which is made into a two-character C string for %s.
        const char text[2] = {report->get_cchar(116), 0};
        deviceLogLine(formatText("PRINTC:[%s]", text));
        break;
    }
    case report::kXy:
        mDecoder.onXy(*report);
        // XY reports are decoded first, and their verify copies are compared afterwards.
        onXyVerify(*report);
        break;
    case report::kLever: mDecoder.onLever(*report); break;
    case report::kPressure: mDecoder.onPressure(*report); break;
    case report::kButtons: mDecoder.onButtons(*report); break;
    case report::kIo: deviceLogLine(formatText("IO, io=0x%0x", report->get_cubyte(136))); break;
    default: deviceLogError(2, 0, formatText("Received unexpected report with ID:%2d", report->reportId()));
    }
}

void BronchoscopeController::onStatus(const InputReport& status)
{
    // When fewer reports have been read than field 110 holds, the overflow warning is logged. The
    // count then restarts at 0 for the next status.
    if (mDevice->reportsRead() < status.get_cushort(110))
        deviceLogError(2, 0, "Windows HID buffer overflow: you need to service packets faster!");
    mDevice->setReportsRead(0);
    const int errorId = status.get_cubyte(108), errorBits = status.get_cushort(109);
    // A status with no error ID and no error bits ends here. Otherwise the bits and the full
    // details are logged and mStatusErrors is latched.
    if (errorId == 0 && errorBits == 0)
        return;
    logStatusErrorBits(errorId, errorBits);
    deviceLogLine(formatText("StatusReport:, errorId, 0x%02x, errors, 0x%04x, inputs, 0x%04x, outputs, 0x%04x, "
                             "deatil1, 0x%04x, deatil2, 0x%04x",
                             errorId, errorBits, status.get_cushort(110), status.get_cushort(111),
                             static_cast<uint16_t>(status.get_cshort(112)),
                             static_cast<uint16_t>(status.get_cshort(113))));
    mStatusErrors = true;
}

void BronchoscopeController::onXyVerify(const InputReport& xy)
{
    // Fields 128 and 129 repeat x and y. A mismatch is logged as 16-bit hex, so -1 shows as
    // 0xffff, and the report has already been decoded either way.
    const int x = xy.get_cshort(117), y = xy.get_cshort(118);
    const int xVerify = xy.get_cshort(128), yVerify = xy.get_cshort(129);
    if (x != xVerify)
        deviceLogLine(formatText("XyReport:, error: [x != xVerify], 0x%04x, 0x%04x", static_cast<uint16_t>(x),
                                 static_cast<uint16_t>(xVerify)));
    if (y != yVerify)
        deviceLogLine(formatText("XyReport:, error: [y != yVerify], 0x%04x, 0x%04x", static_cast<uint16_t>(y),
                                 static_cast<uint16_t>(yVerify)));
}

} // namespace zemora
