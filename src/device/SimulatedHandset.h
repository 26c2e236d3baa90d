#pragma once
// A software scope handset behind the same transport interface as the real one, for tests, benchmarks and
// service demonstrations on machines without the hardware (and without /dev/uhid). It has a report
// descriptor and a flash image with a calibration block, answers every request of the protocol, sends the
// reports of a scripted motion (insertion, twist, lever, pressure, buttons), keeps a bounded input queue
// like the kernel's, and has switches for the faults a real handset or cable shows.
#include "device/Calibration.h"
#include "device/HidTransport.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zemora {

struct SimulatedHandsetConfig {
    int hardwareMajor = 10, hardwareMinor = 2;
    int firmwareMajor = 1, firmwareMinor = 3;
    int firmwareBuildField = 2210; // field 105 as sent: bit 15 marks an "M" build
    int sensorHardware = 0x30, sensorFirmware = 0x04;
    CalibrationRecord calibration = defaultCalibration();
    std::string product = "Scope Handset (simulated)";
    size_t queueCapacity = 64;
    // Surface quality with the tube out: base + perStep for every 256 of the sensor setting.
    int qualityBase = 5, qualityPerStep = 2;

    static CalibrationRecord defaultCalibration();
};

enum class SimulatedFault {
    ShortReports,     // scripted XY reports arrive one byte short
    UnknownIds,       // every scripted report is preceded by one with the unknown ID 5
    MismatchedVerify, // XY verification copies differ from the values
    ErasedFlash,      // flash reads give 0xFF everywhere
    StatusOverflow,   // the status input counter claims more reports than were sent
    Silent,           // requests are taken but never answered
    FlashSilent,      // flash requests are never answered
};

class SimulatedHandset {
public:
    explicit SimulatedHandset(SimulatedHandsetConfig config = {});
    SimulatedHandset(const SimulatedHandset&) = delete;
    SimulatedHandset& operator=(const SimulatedHandset&) = delete;

    // Transports that open this handset; the handset must outlive them.
    std::unique_ptr<HidTransport> makeTransport();
    TransportFactory transportFactory();
    std::vector<uint8_t> reportDescriptor() const;
    const SimulatedHandsetConfig& config() const { return mConfig; }

    // The scripted handset. Each call sends one report at once.
    void insertTube(int angleDegrees);
    void removeTube();
    void setAngleField(int value); // raw field 120, e.g. the signal state -4244
    void moveRaw(int x, int y);
    // Raw counts for an insertion and rotation in calibrated units, as the calibrated sensor would see them.
    void move(float insertion, float rotation);
    void setLever(int raw);
    void setPressure(int raw);
    void setButtons(int bits);
    void sendBytes(std::vector<uint8_t> bytes);

    void setFault(SimulatedFault fault, bool on);
    void unplug();
    void plug();

    // Observations for tests.
    int requestCount(int outputId) const;
    // Waits until at least count requests with this output ID arrived; false on time-out.
    bool waitForRequests(int outputId, int count, int timeoutMs) const;
    // Waits until the input queue has room for headroom more reports than one; used to send as fast as
    // the host reads while leaving space for the answers to its requests.
    bool waitForRoom(int timeoutMs, size_t headroom = 0) const;
    int sensorSetting() const;
    int resetCount() const;
    int droppedReports() const;
    std::vector<std::pair<int, int>> outputLevels() const;

    // The device side of a transport; generation identifies one plug-in.
    bool hostOpen(uint64_t& generation);
    int hostWrite(uint64_t generation, const uint8_t* data, int length);
    int hostRead(uint64_t generation, uint8_t* data, int capacity, int timeoutMs);
    void hostFlush(uint64_t generation);

private:
    void answerRequest(const std::vector<uint8_t>& bytes);
    void enqueue(std::vector<uint8_t> bytes);
    void enqueueScripted(std::vector<uint8_t> bytes);
    std::vector<uint8_t> xyReport(int x, int y) const;
    std::vector<uint8_t> statusReport();
    std::vector<uint8_t> versionReport() const;
    bool fault(SimulatedFault f) const { return mFaults.count(f) != 0 && mFaults.at(f); }
    bool alive(uint64_t generation) const { return mPlugged && generation == mGeneration; }
    int quality() const;

    SimulatedHandsetConfig mConfig;
    std::vector<uint8_t> mFlash;
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::deque<std::vector<uint8_t>> mQueue;
    std::map<SimulatedFault, bool> mFaults;
    std::map<int, int> mRequests;
    std::vector<std::pair<int, int>> mOutputLevels;
    bool mPlugged = true;
    uint64_t mGeneration = 1;
    int mAngle = -4242;
    int mSensorSetting = 0;
    int mResets = 0;
    int mDropped = 0;
    int mInputsSinceStatus = 0;
    int mOutputsSinceStatus = 0;
};

} // namespace zemora
