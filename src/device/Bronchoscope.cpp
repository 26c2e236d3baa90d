/*
 * Drives one handset over a HID transport. open reads the report descriptor into capabilities,
 * connect exchanges a version request and a status request, and the read and write methods move
 * whole reports in and out. Writes pad each report to the device's output length and retry every
 * millisecond while the transport writes nothing. Reads go through one reusable buffer and are
 * checked against the catalogue's input templates before a fresh report is built. Every wait is
 * cut into slices of at most kStopCheckMs so the stop flag is checked between them. connect must
 * follow open, because write takes its output length from the capabilities that open fills in.
 */
#include "device/Bronchoscope.h"

#include "device/DeviceLog.h"
#include "device/Format.h"
#include "device/ReportCatalogue.h"
#include "device/USBException.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace zemora {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds until the deadline, negative once it has passed. The value is truncated toward
// zero, so 0.9 ms left reads as 0 and callers treat it as expired.
int msLeft(Clock::time_point deadline)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

// The deadline has microsecond resolution: 0.25 s gives 250000 µs from now. A zero or negative
// timeout gives a deadline already reached.
Clock::time_point deadlineAfter(double seconds)
{
    return Clock::now() + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

// Keeps the order of all and drops every ID found in ignore, so {1,2,3} without {2} gives {1,3}.
std::vector<int> withoutIds(const std::vector<int>& all, const std::vector<int>& ignore)
{
    std::vector<int> kept;
    for (int id : all)
        if (std::find(ignore.begin(), ignore.end(), id) == ignore.end())
            kept.push_back(id);
    return kept;
}

} // namespace

Bronchoscope::Bronchoscope(HidTransport& transport, const std::atomic<bool>& stop)
    : mTransport(transport), mStop(stop), mReadBuffer(HidReport::kBufferSize)
{
}

// IDs appear in the order that inputReportTemplates lists them.
std::vector<int> Bronchoscope::allInputIds()
{
    std::vector<int> ids;
    for (const auto& t : inputReportTemplates())
        ids.push_back(t->reportId());
    return ids;
}

// Called at the top of each wait loop. Throwing ConnectionStopped ends the current read or write
// immediately.
void Bronchoscope::checkStop() const
{
    if (mStop.load())
        throw ConnectionStopped();
}

void Bronchoscope::open()
{
    mTransport.open();
    const std::vector<uint8_t> descriptor = mTransport.reportDescriptor();
    std::string error;
    // An empty descriptor skips parsing. With mHaveCaps false, printCapabilities fails its
    // requirement and write treats the output length as 0.
    mHaveCaps = !descriptor.empty() && parseReportDescriptor(descriptor.data(), descriptor.size(), mCaps, error);
    if (!mHaveCaps)
        deviceLogError(2, 0,
                       formatText("Problem calling HidD_GetCaps(); report descriptor: %s",
                                  descriptor.empty() ? "unreadable" : error.c_str()));
}

void Bronchoscope::printCapabilities() const
{
    require(mHaveCaps, "need to call getCapabilities() before printCapabilities()");
    const HidCapabilities& c = mCaps;
    // Each pair holds a format and a field value; all of them are printed in hexadecimal at log
    // level 3.
    const std::pair<const char*, int> lines[] = {
        {"Usage: %x", c.usage},
        {"UsagePage: %x", c.usagePage},
        {"InputReportByteLength: %x", c.inputReportByteLength},
        {"OutputReportByteLength: %x", c.outputReportByteLength},
        {"FeatureReportByteLength: %x", c.featureReportByteLength},
        {"NumberLinkCollectionNodes: %x", c.numberLinkCollectionNodes},
        {"NumberInputButtonCaps: %x", c.numberInputButtonCaps},
        {"NumberInputValueCaps: %x", c.numberInputValueCaps},
        {"NumberInputDataIndices: %x", c.numberInputDataIndices},
        {"NumberOutputButtonCaps: %x", c.numberOutputButtonCaps},
        {"NumberOutputValueCaps: %x", c.numberOutputValueCaps},
        {"NumberOutputDataIndices: %x", c.numberOutputDataIndices},
        {"NumberFeatureButtonCaps: %x", c.numberFeatureButtonCaps},
        {"NumberFeatureValueCaps: %x", c.numberFeatureValueCaps},
        {"NumberFeatureDataIndices: %x", c.numberFeatureDataIndices},
    };
    for (const auto& line : lines)
        deviceLogError(3, 0, formatText(line.first, line.second));
}

int Bronchoscope::write(OutputReport& report, int timeoutMs, bool honourStop)
{
    // The ID goes into field 100 on every call, so the sent buffer carries reportId() whatever the
    // caller left in that field.
    report.set_cubyte(100, static_cast<uint8_t>(report.reportId()));
    int maxLength = mCaps.outputReportByteLength;
    // Without capabilities the maximum becomes 0, so any report with a nonzero length fails the
    // requirement below after this error is reported.
    if (!mHaveCaps) {
        reportTransportError("Problem in getOutputReportByteLength(); getCapabilities() failed!", 0);
        maxLength = 0;
    }
    require(report.length() <= maxLength,
            "Tried to write a report that was larger than the largest report allowed by the device");
    // The buffer is zero-filled to the device's full output length: a 5-byte report on a 64-byte
    // device is sent with 59 trailing zeros. The require above guarantees the memcpy fits.
    std::vector<uint8_t> padded(static_cast<size_t>(maxLength), 0);
    std::memcpy(padded.data(), report.buffer(), static_cast<size_t>(report.length()));

    // With timeoutMs 0 the deadline is never consulted, so only a successful write or a stop ends
    // the loop. With honourStop false as well, only a successful write ends it.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (honourStop)
            checkStop();
        const int written = mTransport.write(padded.data(), maxLength);
        // A partial write is logged but still returned, so callers must compare the count with the
        // report length themselves.
        if (written > 0) {
            if (written < report.length())
                reportTransportError(formatText("_write() only wrote %d of %d bytes", written, report.length()), 0);
            return written;
        }
        if (timeoutMs > 0 && Clock::now() >= deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::unique_ptr<InputReport> Bronchoscope::receiveOne(const std::vector<int>& acceptedIds, int timeoutMs)
{
    // Byte 0 of the packet is the report ID. An ID outside acceptedIds, or one without a template,
    // is logged as unknown and dropped, as is a packet shorter than its template.
    const int count = mTransport.read(mReadBuffer.data(), static_cast<int>(mReadBuffer.size()), timeoutMs);
    if (count <= 0)
        return nullptr;
    // Counted before validation, so dropped packets also count toward the total that the status
    // check compares.
    ++mReportsRead;
    const int id = mReadBuffer[0];
    const InputReport* pattern = nullptr;
    if (std::find(acceptedIds.begin(), acceptedIds.end(), id) != acceptedIds.end())
        pattern = findInputTemplate(id);
    if (!pattern) {
        reportTransportError(formatText("Unknown HID Report ID 0x%02x in input stream", id), 0);
        return nullptr;
    }
    if (count < pattern->length()) {
        reportTransportError(formatText("Only read %d of the %d-bytes of report!", count, pattern->length()), 0);
        return nullptr;
    }
    auto report = makeIntputReportReportFromID(id);
    // Only the template's length is copied, so any extra bytes that were read are discarded.
    report->copyFrom(mReadBuffer.data(), pattern->length());
    return report;
}

// Each pass waits at most kStopCheckMs and then rechecks stop: with timeoutS 0.25 the waits are
// 100 ms, 100 ms, then about 50 ms. Empty or rejected reads just loop until the deadline.
std::unique_ptr<InputReport> Bronchoscope::readReport(const std::vector<int>& acceptedIds, double timeoutS)
{
    const bool limited = timeoutS > 0;
    const Clock::time_point deadline = deadlineAfter(timeoutS);
    for (;;) {
        checkStop();
        const int left = limited ? msLeft(deadline) : kStopCheckMs;
        if (limited && left <= 0)
            return nullptr;
        if (auto report = receiveOne(acceptedIds, std::min(left, kStopCheckMs)))
            return report;
    }
}

std::unique_ptr<InputReport> Bronchoscope::requestReport(int expectedId, OutputReport* request, int retries,
                                                         double timeoutS)
{
    // Pending input is flushed first so an older reply cannot be taken as the answer. Each attempt
    // sends the request, then reads any catalogue report until expectedId arrives or timeoutS
    // passes; other reports are discarded. A retries value of 3 means up to four sends.
    mTransport.flush();
    std::unique_ptr<OutputReport> own;
    if (!request) {
        own = makeReportRequest(expectedId);
        request = own.get();
    }
    const std::vector<int> all = allInputIds();
    for (int attempt = 0; attempt <= retries; ++attempt) {
        if (write(*request, 0) == 0)
            throw USBException(formatText("Could not send request %d to simulator", request->reportId()));
        const Clock::time_point deadline = deadlineAfter(timeoutS);
        for (int left = msLeft(deadline); left > 0; left = msLeft(deadline)) {
            // Each read gets only the time left in this attempt, converted to seconds.
            auto report = readReport(all, left / 1000.0);
            if (report && report->reportId() == expectedId)
                return report;
        }
    }
    return nullptr;
}

// The reply, if any, is left for a later read to pick up.
void Bronchoscope::requestReportById(int id)
{
    auto request = makeReportRequest(id);
    write(*request, 0);
}

void Bronchoscope::setSensorSetting(int value)
{
    auto request = makeSensorSettingRequest(static_cast<uint16_t>(value));
    write(*request, 0);
}

bool Bronchoscope::connect()
{
    mTransport.flush();
    // Identity from an earlier connection is cleared, so a failed connect leaves none behind.
    mDeviceInfo.clear();
    mFirmware = VersionInfo{};
    mHardware = VersionInfo{};

    auto connectRequest = makeConnectRequest(20);
    // The connect request must go out in full within 5 s; a short or timed-out write ends the
    // attempt.
    if (write(*connectRequest, 5000) < connectRequest->length())
        return false;

    // readReport rejects these streaming IDs while waiting, so only a non-streaming report can end
    // the 100 s wait. The first such report must be the version reply.
    std::vector<int> ignore = {report::kXy, report::kLever, report::kButtons, report::kPressure, report::kStatus};
    requestReportById(report::kVersion);
    std::vector<int> accepted = withoutIds(allInputIds(), ignore);
    if (accepted.empty())
        deviceLogError(2, 0, "No InputReports copied. There will be no 'wanted' reports to read!!");
    auto version = readReport(accepted, 100.0);
    if (!version) {
        deviceLogError(3, 0, "Could not connect to simulator device!");
        return false;
    }
    if (version->reportId() != report::kVersion) {
        deviceLogError(2, 0,
                       formatText("Instead of a VersionReport, the simulator device issued the following report: %d\n",
                                  version->reportId()));
        return false;
    }

    int build = version->get_cushort(105);
    std::string suffix;
    // When the top bit of field 105 is set, it is stripped and marked with suffix "M": 0x8005
    // becomes build 5M.
    if (build >= 0x8000) {
        build -= 0x8000;
        suffix = "M";
    }
    const int hwMinor = version->get_cubyte(101), hwMajor = version->get_cubyte(102);
    const int fwMinor = version->get_cubyte(103), fwMajor = version->get_cubyte(104);
    // From firmware major 2 onward the build is offset by 70000, so a raw build of 12 on firmware
    // 2.x reads as 70012.
    if (fwMajor >= 2)
        build += 70000;
    mFirmware = VersionInfo{fwMajor, fwMinor, 0, build, suffix};
    mHardware = VersionInfo{hwMajor, hwMinor, 0, 0, ""};
    // %4d pads to at least four characters, so build 5 with the flag prints as "   5M".
    const std::string buildText = formatText("%4d", build) + suffix;
    deviceLogLine(formatText("Connected to simulator device version %x.%x running firmware %d.%d build %s; ADNS: "
                             "Hw=0x%x Fw=0x%x",
                             hwMajor, hwMinor, fwMajor, fwMinor, buildText.c_str(), version->get_cubyte(106),
                             version->get_cubyte(107)));
    mDeviceInfo =
        formatText("Firmware %d.%d.0.%s    Hardware v%d.%d", fwMajor, fwMinor, buildText.c_str(), hwMajor, hwMinor);

    requestReportById(report::kStatus);
    // Status is allowed back in for the second wait, which still rejects the other streaming
    // reports.
    ignore.erase(std::remove(ignore.begin(), ignore.end(), report::kStatus), ignore.end());
    auto status = readReport(withoutIds(allInputIds(), ignore), 100.0);
    if (!status) {
        deviceLogError(2, 0, "Could not get status from simulator device");
        return false;
    }
    if (status->reportId() != report::kStatus) {
        deviceLogError(2, 0,
                       formatText("Instead of a StatusReport, the simulator device issued the following report: %d\n",
                                  status->reportId()));
        return false;
    }
    // The read counter restarts from the device's own count in field 110.
    mReportsRead = status->get_cushort(110);
    if (status->get_cushort(109) != 0)
        logStatusErrorBits(status->get_cubyte(108), status->get_cushort(109));
    return true;
}

void Bronchoscope::readFlash(uint16_t address, uint8_t (&target)[512])
{
    // Reads 512 bytes as 32 consecutive 16-byte blocks, one flash-read request each, with three
    // retries of 1 s. Address 0x3A00 covers blocks 0x3A00 through 0x3BF0. A block that never
    // answers throws and leaves target partly filled.
    for (int k = 0; k < 32; ++k) {
        const auto blockAddress = static_cast<uint16_t>(address + 16 * k);
        auto request = makeFlashReadRequest(blockAddress);
        auto answer = requestReport(report::kFlashData, request.get(), 3, 1.0);
        if (!answer)
            throw USBException(formatText("No response to flash address 0x%04x after 3 retries", blockAddress));
        uint8_t block[16];
        answer->get_cubyte(202, block);
        std::memcpy(target + 16 * k, block, 16);
    }
}

std::unique_ptr<CalFormat> Bronchoscope::readCalibration()
{
    // Hardware major 11 and later read calibration from 0xF800; earlier hardware reads from
    // 0x3A00. Both reads are 512 bytes.
    const uint16_t address = mHardware.major >= 11 ? 0xF800 : 0x3A00;
    uint8_t bytes[512];
    readFlash(address, bytes);
    auto block = std::make_unique<CalFormat>();
    block->copyFrom(bytes, 512);
    return block;
}

void Bronchoscope::reset()
{
    try {
        auto request = makeResetRequest();
        write(*request, 0);
    } catch (const ConnectionStopped&) {
        throw;
    } catch (const DeviceDisconnected&) {
        deviceLogLine("<<< Device disconnected!");
    } catch (const USBException& e) {
        deviceLogError(1, 0, formatText("1-Unexpected USBException in reset(); %s", e.what()));
    } catch (const std::exception& e) {
        deviceLogError(1, 0, formatText("1-Unexpected exception in reset(); %s", e.what()));
    }
}

void logStatusErrorBits(int errorId, int errorBits)
{
    static const char* const kTexts[] = {"ADNS not found", "ADNS overflow", "Laser fault", "Unknown report"};
    deviceLogError(3, 0, formatText("ErrorID=%02x; Errors=%04x: ", errorId, errorBits));
    // Only the low four bits have texts. Higher bits appear only in the hexadecimal summary line
    // above.
    for (int bit = 0; bit < 4; ++bit)
        if (errorBits & (1 << bit))
            deviceLogLine(kTexts[bit]);
}

} // namespace zemora
