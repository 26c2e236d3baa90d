/*
 * Simulates the handset in memory. Scripted calls and request answers become whole input reports
 * in one bounded queue that a transport reads, and each write from the transport is parsed and
 * answered at once. One mutex guards all state, and one condition variable wakes both blocked
 * reads and test waits when the queue, request counts or plug state change. Each plug-in has a
 * generation number; a transport keeps the one it opened, so after an unplug every later read or
 * write on it fails like a removed device node.
 */
#include "device/SimulatedHandset.h"

#include "device/DecodingState.h"
#include "device/HidDescriptor.h"
#include "device/ReportCatalogue.h"
#include "device/USBException.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

namespace zemora {

namespace {

constexpr int kFlashSize = 0x10000;
// Not among the sixteen input IDs the catalogue knows, so the host has to skip it.
constexpr uint8_t kUnknownId = 5;

// The whole report, ID byte first, as the host reads it from the device.
std::vector<uint8_t> bytesOf(const HidReport& report)
{
    return std::vector<uint8_t>(report.buffer(), report.buffer() + report.length());
}

int16_t clampToShort(double v)
{
    // Rounds to the nearest integer, then saturates, e.g. 40000.4 becomes 32767 and -40000 becomes
    // -32768.
    return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

// Forwards reads, writes and flushes with the generation recorded at open, so it stays dead once
// the handset is unplugged, even after a replug.
class SimulatedTransport : public HidTransport {
public:
    explicit SimulatedTransport(SimulatedHandset& device) : mDevice(device) {}

    void open() override
    {
        // Fails while the handset is unplugged; on success mGeneration holds the current plug-in.
        mOpen = mDevice.hostOpen(mGeneration);
        if (!mOpen)
            throw DeviceNotFound("No matching USB device");
    }
    void close() override { mOpen = false; }
    bool isOpen() const override { return mOpen; }
    std::vector<uint8_t> reportDescriptor() override { return mDevice.reportDescriptor(); }
    std::string productString() override { return mOpen ? mDevice.config().product : "-Unknown-"; }
    int write(const uint8_t* data, int length) override
    {
        return mOpen ? check(mDevice.hostWrite(mGeneration, data, length), "write(); unknown error") : 0;
    }
    int read(uint8_t* data, int capacity, int timeoutMs) override
    {
        return mOpen ? check(mDevice.hostRead(mGeneration, data, capacity, timeoutMs), "Problem in _read(), reading failed")
                     : 0;
    }
    void flush() override
    {
        if (mOpen)
            mDevice.hostFlush(mGeneration);
    }

private:
    // The device answers -1 once it was unplugged, as a removed device node does.
    static int check(int result, const char* what)
    {
        if (result < 0)
            reportTransportError(what, ENODEV);
        return result;
    }

    SimulatedHandset& mDevice;
    uint64_t mGeneration = 0;
    bool mOpen = false;
};

} // namespace

// The config's default calibration, which the constructor encodes into the flash image for the
// host to read back.
CalibrationRecord SimulatedHandsetConfig::defaultCalibration()
{
    CalibrationRecord cal;
    cal.ver = 3;
    cal.in = 0.05f;
    cal.out = 0.055f;
    cal.right = 0.2f;
    cal.left = 0.21f;
    cal.angle = 30.0f;
    cal.threshold = 40;
    cal.top = 900;
    cal.center = 512;
    cal.bottom = 120;
    cal.field312 = 12345;
    return cal;
}

// Flash starts erased (all 0xFF) except for one 512-byte calibration block encoded from the
// config.
SimulatedHandset::SimulatedHandset(SimulatedHandsetConfig config)
    : mConfig(std::move(config)), mFlash(kFlashSize, 0xFF)
{
    CalFormat block;
    const CalibrationRecord& c = mConfig.calibration;
    block.set_cubyte(300, static_cast<uint8_t>(c.ver));
    block.set_cfloat(301, c.in);
    block.set_cfloat(302, c.out);
    block.set_cfloat(303, c.right);
    block.set_cfloat(304, c.left);
    block.set_cfloat(305, c.angle);
    block.set_cubyte(306, static_cast<uint8_t>(c.threshold));
    block.set_cshort(307, static_cast<int16_t>(c.top));
    block.set_cshort(308, static_cast<int16_t>(c.center));
    block.set_cshort(309, static_cast<int16_t>(c.bottom));
    block.set_clong(312, c.field312);
    // The block's address depends on the hardware: 0xF800 from major 11 on, 0x3A00 before.
    const int address = mConfig.hardwareMajor >= 11 ? 0xF800 : 0x3A00;
    std::memcpy(&mFlash[address], block.buffer(), 512);
}

std::unique_ptr<HidTransport> SimulatedHandset::makeTransport() { return std::make_unique<SimulatedTransport>(*this); }

TransportFactory SimulatedHandset::transportFactory()
{
    // Captures this, so the handset must outlive every factory and transport it hands out.
    return [this] { return makeTransport(); };
}

std::vector<uint8_t> SimulatedHandset::reportDescriptor() const
{
    std::vector<DescribedReport> inputs, outputs;
    // Lengths exclude the leading ID byte and come from the same templates the host parses reports
    // with.
    for (const auto& t : inputReportTemplates())
        inputs.push_back({t->reportId(), t->length() - 1});
    for (int id : {report::kResetRequest, report::kReportRequest, report::kFlashRequest, report::kConnectRequest,
                   report::kOutputLevelRequest, report::kSensorSettingRequest})
        outputs.push_back({id, makeOutputReportFromID(id)->length() - 1});
    return buildVendorDescriptor(inputs, outputs);
}

int SimulatedHandset::quality() const
{
    // Rises by qualityPerStep for each whole 256 of the setting; with the defaults 5 and 2,
    // setting 2048 gives 5 + 8 * 2 = 21, the first step the sensor tuning's test of above 20
    // accepts.
    return std::clamp(mConfig.qualityBase + mConfig.qualityPerStep * (mSensorSetting / 256), 0, 255);
}

std::vector<uint8_t> SimulatedHandset::xyReport(int x, int y) const
{
    auto r = makeIntputReportReportFromID(report::kXy);
    // MismatchedVerify flips bit 0 of x and bit 1 of y in the copies at fields 128 and 129, while
    // fields 117 and 118 keep the true values.
    const bool mismatch = fault(SimulatedFault::MismatchedVerify);
    r->set_cshort(117, static_cast<int16_t>(x));
    r->set_cshort(118, static_cast<int16_t>(y));
    r->set_cubyte(119, static_cast<uint8_t>(quality()));
    r->set_cshort(120, static_cast<int16_t>(mAngle));
    // Field 121 is 0x45 for any non-negative angle and 0x01 for the negative signal states.
    r->set_cubyte(121, static_cast<uint8_t>(mAngle >= 0 ? 0x45 : 0x01));
    r->set_cshort(128, static_cast<int16_t>(mismatch ? x ^ 1 : x));
    r->set_cshort(129, static_cast<int16_t>(mismatch ? y ^ 2 : y));
    return bytesOf(*r);
}

std::vector<uint8_t> SimulatedHandset::versionReport() const
{
    auto r = makeIntputReportReportFromID(report::kVersion);
    r->set_cubyte(101, static_cast<uint8_t>(mConfig.hardwareMinor));
    r->set_cubyte(102, static_cast<uint8_t>(mConfig.hardwareMajor));
    r->set_cubyte(103, static_cast<uint8_t>(mConfig.firmwareMinor));
    r->set_cubyte(104, static_cast<uint8_t>(mConfig.firmwareMajor));
    r->set_cushort(105, static_cast<uint16_t>(mConfig.firmwareBuildField));
    r->set_cubyte(106, static_cast<uint8_t>(mConfig.sensorHardware));
    r->set_cubyte(107, static_cast<uint8_t>(mConfig.sensorFirmware));
    return bytesOf(*r);
}

std::vector<uint8_t> SimulatedHandset::statusReport()
{
    auto r = makeIntputReportReportFromID(report::kStatus);
    // The + 1 counts this status report itself; StatusOverflow adds 7 more, e.g. 3 reports since
    // the last status are claimed as 11.
    const int claimed = mInputsSinceStatus + 1 + (fault(SimulatedFault::StatusOverflow) ? 7 : 0);
    r->set_cushort(110, static_cast<uint16_t>(claimed));
    r->set_cushort(111, static_cast<uint16_t>(mOutputsSinceStatus));
    // The output count includes the request that asked for this status, since answerRequest counts
    // it first.
    mOutputsSinceStatus = 0;
    return bytesOf(*r);
}

void SimulatedHandset::enqueue(std::vector<uint8_t> bytes)
{
    // A full queue drops its oldest report and counts it in droppedReports.
    if (mQueue.size() >= mConfig.queueCapacity) {
        mQueue.pop_front();
        ++mDropped;
    }
    mQueue.push_back(std::move(bytes));
    ++mInputsSinceStatus;
    mChanged.notify_all();
}

void SimulatedHandset::enqueueScripted(std::vector<uint8_t> bytes)
{
    if (!mPlugged)
        return;
    if (fault(SimulatedFault::UnknownIds))
        enqueue({kUnknownId, 0});
    // Needs a non-empty report; only XY reports are shortened, by their last byte.
    if (fault(SimulatedFault::ShortReports) && bytes[0] == report::kXy)
        bytes.pop_back();
    enqueue(std::move(bytes));
}

void SimulatedHandset::answerRequest(const std::vector<uint8_t>& bytes)
{
    auto request = makeOutputReportFromID(bytes[0]);
    // Unknown IDs and reports shorter than their layout are dropped uncounted, so neither
    // requestCount nor the status output counter sees them.
    if (!request || static_cast<int>(bytes.size()) < request->length())
        return; // a real handset flags these in its status; the host only sees no answer
    request->copyFrom(bytes.data(), request->length());
    ++mRequests[request->reportId()];
    ++mOutputsSinceStatus;
    mChanged.notify_all();
    // Silent still counts the request and wakes waiters; only the answer is withheld.
    if (fault(SimulatedFault::Silent))
        return;
    switch (request->reportId()) {
    case report::kReportRequest: {
        // Other known input IDs get an empty template as their answer; an unknown wanted ID gets
        // none.
        const int wanted = request->get_cubyte(200);
        if (wanted == report::kVersion)
            enqueue(versionReport());
        else if (wanted == report::kStatus) {
            enqueue(statusReport());
            // Reset after enqueue, because enqueue itself increments the counter for the status
            // report just queued.
            mInputsSinceStatus = 0;
        } else if (wanted == report::kXy)
            enqueue(xyReport(0, 0));
        else if (auto r = makeIntputReportReportFromID(wanted))
            enqueue(bytesOf(*r));
        break;
    }
    case report::kFlashRequest: {
        if (fault(SimulatedFault::FlashSilent) || request->get_cubyte(210) != report::kFlashReadCommand)
            break;
        const uint16_t crc = flashRequestCrc(*request);
        // The checksum's high byte is in field 211 and its low byte in 212; a mismatch gets no
        // answer.
        if (request->get_cubyte(211) != (crc >> 8) || request->get_cubyte(212) != (crc & 0xff))
            break;
        const int address = request->get_cushort(201);
        uint8_t block[16];
        // Sixteen bytes from the field-201 address, wrapping: address 0xFFF8 reads 0xFFF8 to
        // 0xFFFF, then 0x0000 to 0x0007.
        for (int i = 0; i < 16; ++i)
            block[i] = fault(SimulatedFault::ErasedFlash) ? 0xFF : mFlash[(address + i) % kFlashSize];
        auto answer = makeIntputReportReportFromID(report::kFlashData);
        answer->set_cubyte(202, block, 16);
        enqueue(bytesOf(*answer));
        break;
    }
    case report::kOutputLevelRequest:
        mOutputLevels.emplace_back(request->get_cushort(205), request->get_cushort(206));
        break;
    case report::kSensorSettingRequest: mSensorSetting = request->get_cushort(207); break;
    case report::kResetRequest: ++mResets; break;
    default: break;
    }
}

void SimulatedHandset::insertTube(int angleDegrees)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Real angles are clamped to 0 to 359; negative signal states go through setAngleField
    // instead.
    mAngle = std::clamp(angleDegrees, 0, 359);
    enqueueScripted(xyReport(0, 0));
}

void SimulatedHandset::removeTube() { setAngleField(kAngleNoTube); }

void SimulatedHandset::setAngleField(int value)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mAngle = value;
    enqueueScripted(xyReport(0, 0));
}

void SimulatedHandset::moveRaw(int x, int y)
{
    std::lock_guard<std::mutex> lock(mMutex);
    enqueueScripted(xyReport(x, y));
}

void SimulatedHandset::move(float insertion, float rotation)
{
    const CalibrationRecord& c = mConfig.calibration;
    // Calibrated units become raw counts: the in/out and right/left factors are chosen by sign,
    // then the pair is rotated by the calibration angle.
    const double ins = insertion / (insertion < 0 ? c.out : c.in);
    const double rot = rotation / (rotation < 0 ? c.right : c.left);
    const double a = c.angle * 0.017453292519944444;
    // With the default calibration, insertion 1 and rotation 0 give ins = 20 and a = 30 degrees,
    // so x = 20 * 0.5 = 10 and y = -20 * 0.866, rounded to -17.
    moveRaw(clampToShort(rot * std::cos(a) + ins * std::sin(a)), clampToShort(rot * std::sin(a) - ins * std::cos(a)));
}

void SimulatedHandset::setLever(int raw)
{
    auto r = makeIntputReportReportFromID(report::kLever);
    r->set_cushort(131, static_cast<uint16_t>(raw));
    std::lock_guard<std::mutex> lock(mMutex);
    enqueueScripted(bytesOf(*r));
}

void SimulatedHandset::setPressure(int raw)
{
    auto r = makeIntputReportReportFromID(report::kPressure);
    r->set_cushort(134, static_cast<uint16_t>(raw));
    std::lock_guard<std::mutex> lock(mMutex);
    enqueueScripted(bytesOf(*r));
}

void SimulatedHandset::setButtons(int bits)
{
    auto r = makeIntputReportReportFromID(report::kButtons);
    r->set_cubyte(135, static_cast<uint8_t>(bits));
    std::lock_guard<std::mutex> lock(mMutex);
    enqueueScripted(bytesOf(*r));
}

void SimulatedHandset::sendBytes(std::vector<uint8_t> bytes)
{
    // Raw bytes bypass the UnknownIds and ShortReports faults but are still lost while unplugged.
    if (bytes.empty())
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    if (mPlugged)
        enqueue(std::move(bytes));
}

void SimulatedHandset::setFault(SimulatedFault f, bool on)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFaults[f] = on;
}

void SimulatedHandset::unplug()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPlugged = false;
    // Clearing and notifying wakes any blocked hostRead, which then finds its generation dead and
    // returns -1.
    mQueue.clear();
    mChanged.notify_all();
}

void SimulatedHandset::plug()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The generation moves only on a real replug, so transports opened before an unplug stay dead,
    // while plug() on a plugged handset keeps existing ones working.
    if (!mPlugged)
        ++mGeneration;
    mPlugged = true;
    mChanged.notify_all();
}

int SimulatedHandset::requestCount(int outputId) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mRequests.find(outputId);
    return it == mRequests.end() ? 0 : it->second;
}

bool SimulatedHandset::waitForRequests(int outputId, int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        auto it = mRequests.find(outputId);
        return it != mRequests.end() && it->second >= count;
    });
}

bool SimulatedHandset::waitForRoom(int timeoutMs, size_t headroom) const
{
    std::unique_lock<std::mutex> lock(mMutex);
    // E.g. capacity 64 and headroom 2 wait until at most 61 reports are queued; hostRead notifies
    // after each pop.
    return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return mQueue.size() + headroom < mConfig.queueCapacity; });
}

int SimulatedHandset::sensorSetting() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSensorSetting;
}

int SimulatedHandset::resetCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mResets;
}

int SimulatedHandset::droppedReports() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDropped;
}

std::vector<std::pair<int, int>> SimulatedHandset::outputLevels() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mOutputLevels;
}

bool SimulatedHandset::hostOpen(uint64_t& generation)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mPlugged)
        return false;
    generation = mGeneration;
    return true;
}

int SimulatedHandset::hostWrite(uint64_t generation, const uint8_t* data, int length)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!alive(generation))
        return -1;
    // An empty write is accepted without parsing and returns 0.
    if (length > 0)
        answerRequest(std::vector<uint8_t>(data, data + length));
    return length;
}

int SimulatedHandset::hostRead(uint64_t generation, uint8_t* data, int capacity, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // Negative timeouts act as 0, a poll; a dead generation ends the wait as well as new data
    // does.
    mChanged.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                      [&] { return !alive(generation) || !mQueue.empty(); });
    // A dead generation takes precedence over queued data, so a stale transport never reads
    // reports meant for the next plug-in.
    if (!alive(generation))
        return -1;
    if (mQueue.empty())
        return 0;
    std::vector<uint8_t> bytes = std::move(mQueue.front());
    mQueue.pop_front();
    mChanged.notify_all();
    // A report longer than capacity is cut short; its remaining bytes are discarded, not kept for
    // the next read.
    const int count = std::min(capacity, static_cast<int>(bytes.size()));
    std::memcpy(data, bytes.data(), static_cast<size_t>(count));
    return count;
}

void SimulatedHandset::hostFlush(uint64_t generation)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (alive(generation))
        mQueue.clear();
    mChanged.notify_all();
}

} // namespace zemora
