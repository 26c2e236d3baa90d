#pragma once
// The handset through Linux hidraw: the device is found through sysfs by vendor and product, opened
// non-blocking, read with poll-bounded waits and written whole. The udev rule shipped in the installation
// gives the logged-in user access to the node.
#include "device/HidTransport.h"

#include <string>
#include <vector>

namespace zemora {

struct HidrawDeviceInfo {
    std::string node;     // "/dev/hidrawN"
    std::string sysfs;    // "/sys/class/hidraw/hidrawN"
    std::string name;     // HID_NAME from the device's uevent
    uint16_t vendor = 0, product = 0, version = 0;
};

// Every hidraw device that matches; a wanted value of 0 matches anything. sysfsRoot is for tests.
// devRoot holds the device nodes named like the sysfs entries.
std::vector<HidrawDeviceInfo> listHidrawDevices(uint16_t vendor, uint16_t product, uint16_t version,
                                                const std::string& sysfsRoot = "/sys/class/hidraw",
                                                const std::string& devRoot = "/dev");
// Parses a uevent text ("HID_ID=0003:000010C4:000083F2", "HID_NAME=..."); false when it has no HID_ID.
bool parseHidUevent(const std::string& text, HidrawDeviceInfo& info);

class HidrawTransport : public HidTransport {
public:
    HidrawTransport(uint16_t vendor = kHandsetVendor, uint16_t product = kHandsetProduct, uint16_t version = 0,
                    std::string sysfsRoot = "/sys/class/hidraw", std::string devRoot = "/dev");
    ~HidrawTransport() override;
    HidrawTransport(const HidrawTransport&) = delete;
    HidrawTransport& operator=(const HidrawTransport&) = delete;

    void open() override;
    void close() override;
    bool isOpen() const override { return mFd >= 0; }
    std::vector<uint8_t> reportDescriptor() override;
    std::string productString() override;
    int write(const uint8_t* data, int length) override;
    int read(uint8_t* data, int capacity, int timeoutMs) override;
    void flush() override;

private:
    uint16_t mVendor, mProduct, mVersion;
    std::string mSysfsRoot, mDevRoot;
    int mFd = -1;
};

} // namespace zemora
