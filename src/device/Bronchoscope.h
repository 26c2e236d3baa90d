#pragma once
// The connected handset, one per connection attempt: finds and opens it through its transport, reads its
// capabilities, connects (version and status), reads flash and calibration, and moves whole reports. Every
// wait checks the stop flag at least every 100 ms and throws ConnectionStopped once it is set.
#include "device/HidDescriptor.h"
#include "device/HidReport.h"
#include "device/HidTransport.h"
#include "device/VersionInfo.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace zemora {

class CalFormat;

class Bronchoscope {
public:
    static constexpr int kStopCheckMs = 100;

    Bronchoscope(HidTransport& transport, const std::atomic<bool>& stop);

    // Opens the device and reads its capabilities from the report descriptor.
    void open();
    std::string productString() { return mTransport.productString(); }
    const HidCapabilities& capabilities() const { return mCaps; }
    void printCapabilities() const;

    bool connect();
    // Stores the ID into field 100 and sends the report padded to the device's output length, retrying a
    // busy device until timeoutMs (0: until sent or stopped). Returns the bytes written, 0 on time-out.
    // honourStop false lets a final request out after the stop flag is set; give it a timeout then.
    int write(OutputReport& report, int timeoutMs, bool honourStop = true);
    // One report whose ID is accepted, or nothing after timeoutS seconds (0: no limit).
    std::unique_ptr<InputReport> readReport(const std::vector<int>& acceptedIds, double timeoutS);
    std::unique_ptr<InputReport> requestReport(int expectedId, OutputReport* request, int retries, double timeoutS);
    void requestReportById(int id);
    void setSensorSetting(int value);
    void readFlash(uint16_t address, uint8_t (&target)[512]);
    std::unique_ptr<CalFormat> readCalibration();
    // Sends a ResetRequest; failures are logged, never thrown.
    void reset();
    void flush() { mTransport.flush(); }

    const VersionInfo& firmwareVersion() const { return mFirmware; }
    const VersionInfo& hardwareVersion() const { return mHardware; }
    const std::string& deviceInfo() const { return mDeviceInfo; }
    int reportsRead() const { return mReportsRead; }
    void setReportsRead(int count) { mReportsRead = count; }

    // Every input ID the catalogue knows.
    static std::vector<int> allInputIds();

private:
    void checkStop() const;
    std::unique_ptr<InputReport> receiveOne(const std::vector<int>& acceptedIds, int timeoutMs);

    HidTransport& mTransport;
    const std::atomic<bool>& mStop;
    HidCapabilities mCaps;
    bool mHaveCaps = false;
    VersionInfo mFirmware, mHardware;
    std::string mDeviceInfo;
    int mReportsRead = 0;
    std::vector<uint8_t> mReadBuffer;
};

// Writes each set error bit of a status report's field 109, in bit order, to the device log.
void logStatusErrorBits(int errorId, int errorBits);

} // namespace zemora
