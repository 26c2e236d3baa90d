/*
 * Finds the handset among the Linux hidraw devices and talks to it through its device node.
 * listHidrawDevices reads each sysfs entry's uevent for the vendor and product, looks up the sysfs
 * tree for the USB bcdDevice, filters on the wanted values and sorts by node path. open tries the
 * candidates in that order and keeps the first one that opens. Reads wait in poll before a
 * non-blocking read, writes return 0 instead of blocking, and errors go through
 * reportTransportError; the descriptor and product text come from hidraw ioctls.
 */
#include "device/HidrawTransport.h"

#include "device/DeviceLog.h"
#include "device/Format.h"
#include "device/USBException.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace zemora {

namespace fs = std::filesystem;

namespace {

// Returns the whole file as text. A missing or unreadable file gives an empty string, which
// callers treat as absent.
std::string readSmallFile(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The USB device's bcdDevice, found above the HID interface in sysfs; 0 when it is not a USB device.
uint16_t usbVersion(const fs::path& hidrawEntry)
{
    std::error_code ec;
    fs::path dir = fs::canonical(hidrawEntry / "device", ec);
    // Checks the resolved device directory and up to three of its parents for bcdDevice, parsing
    // the first one found as hex. canonical resolves the device symlink, so parent_path climbs the
    // real device tree.
    for (int up = 0; !ec && up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        const std::string text = readSmallFile(dir / "bcdDevice");
        if (!text.empty())
            return static_cast<uint16_t>(std::strtoul(text.c_str(), nullptr, 16));
    }
    return 0;
}

// 0 is a wildcard, so a transport built with version 0 accepts any bcdDevice.
bool matches(uint16_t wanted, uint16_t found) { return wanted == 0 || wanted == found; }

} // namespace

bool parseHidUevent(const std::string& text, HidrawDeviceInfo& info)
{
    std::istringstream lines(text);
    std::string line;
    bool haveId = false;
    while (std::getline(lines, line)) {
        // rfind from position 0 can only match at the start, so this is a prefix test.
        if (line.rfind("HID_ID=", 0) == 0) {
            unsigned bus = 0, vendor = 0, product = 0;
            // HID_ID holds bus:vendor:product in hex, so 0003:000010C4:000083F2 gives vendor
            // 0x10C4 and product 0x83F2. A line with fewer than three values, or with a value over
            // 16 bits, is ignored.
            if (std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &vendor, &product) == 3 && vendor <= 0xffff &&
                product <= 0xffff) {
                info.vendor = static_cast<uint16_t>(vendor);
                info.product = static_cast<uint16_t>(product);
                haveId = true;
            }
        } else if (line.rfind("HID_NAME=", 0) == 0) {
            info.name = line.substr(9);
        }
    }
    // Only HID_ID decides success; without a HID_NAME line, name keeps its previous value.
    return haveId;
}

std::vector<HidrawDeviceInfo> listHidrawDevices(uint16_t vendor, uint16_t product, uint16_t version,
                                                const std::string& sysfsRoot, const std::string& devRoot)
{
    std::vector<HidrawDeviceInfo> found;
    std::error_code ec;
    // Because ec is passed, a missing or unreadable sysfs root gives an empty list instead of
    // throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(sysfsRoot, ec)) {
        HidrawDeviceInfo info;
        if (!parseHidUevent(readSmallFile(entry.path() / "device" / "uevent"), info))
            continue;
        info.sysfs = entry.path().string();
        // The node reuses the sysfs entry's name under devRoot, so hidraw3 becomes /dev/hidraw3.
        info.node = (fs::path(devRoot) / entry.path().filename()).string();
        info.version = usbVersion(entry.path());
        if (matches(vendor, info.vendor) && matches(product, info.product) && matches(version, info.version))
            found.push_back(info);
    }
    // Sorting by node path makes the open order repeatable. As a string sort, it puts
    // /dev/hidraw10 before /dev/hidraw2.
    std::sort(found.begin(), found.end(),
              [](const HidrawDeviceInfo& a, const HidrawDeviceInfo& b) { return a.node < b.node; });
    return found;
}

HidrawTransport::HidrawTransport(uint16_t vendor, uint16_t product, uint16_t version, std::string sysfsRoot,
                                 std::string devRoot)
    : mVendor(vendor), mProduct(product), mVersion(version), mSysfsRoot(std::move(sysfsRoot)),
      mDevRoot(std::move(devRoot))
{
}

HidrawTransport::~HidrawTransport() { close(); }

void HidrawTransport::open()
{
    // Closing first means a second open never leaves the earlier descriptor open.
    close();
    // All-zero filters are only logged; the scan then matches every hidraw device with a parsable
    // HID_ID.
    if (mVendor == 0 && mProduct == 0 && mVersion == 0)
        deviceLogError(2, 0, "connect(); Required Vid/Pid/VersionNumber is missing!");
    std::string denied;
    for (const HidrawDeviceInfo& candidate : listHidrawDevices(mVendor, mProduct, mVersion, mSysfsRoot, mDevRoot)) {
        // With O_NONBLOCK, read and write return at once; any waiting happens in read's poll.
        const int fd = ::open(candidate.node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // A candidate in use is skipped; one without permission is remembered, in case no other opens.
            if (errno == EACCES || errno == EPERM)
                denied = candidate.node;
            continue;
        }
        mFd = fd;
        return;
    }
    // Permission trouble is reported only when no candidate opened, and then names the last node
    // that was denied.
    if (!denied.empty())
        throw DeviceAccessDenied(formatText("No permission to open %s; install the handset's udev rule (%s in "
                                            "/etc/udev/rules.d/) and plug the handset in again",
                                            denied.c_str(), kUdevRuleFile));
    throw DeviceNotFound("No matching USB device");
}

void HidrawTransport::close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
}

std::vector<uint8_t> HidrawTransport::reportDescriptor()
{
    require(mFd >= 0, "_getPreparsedData() called before mHandle is valid");
    int size = 0;
    if (ioctl(mFd, HIDIOCGRDESCSIZE, &size) < 0) {
        reportTransportError("Problem calling HIDIOCGRDESCSIZE", errno);
        return {};
    }
    hidraw_report_descriptor descriptor{};
    // Clamps the kernel's size to 0..HID_MAX_DESCRIPTOR_SIZE, the limit for
    // hidraw_report_descriptor's fixed value array, so a bad size cannot run past it.
    descriptor.size = static_cast<__u32>(std::clamp(size, 0, HID_MAX_DESCRIPTOR_SIZE));
    if (ioctl(mFd, HIDIOCGRDESC, &descriptor) < 0) {
        reportTransportError("Problem calling HIDIOCGRDESC", errno);
        return {};
    }
    // Copies only the size that was asked for, not the whole array.
    return std::vector<uint8_t>(descriptor.value, descriptor.value + descriptor.size);
}

std::string HidrawTransport::productString()
{
    if (mFd < 0)
        return "-Unknown-";
    char name[128] = {};
    // Asks for at most 127 bytes into the zeroed 128-byte array, so the text stays terminated;
    // strnlen bounds it again.
    const int length = ioctl(mFd, HIDIOCGRAWNAME(127), name);
    if (length <= 0) {
        reportTransportError("Problem calling HIDIOCGRAWNAME", errno);
        return "-Unknown-";
    }
    return std::string(name, strnlen(name, 127));
}

int HidrawTransport::write(const uint8_t* data, int length)
{
    if (mFd < 0)
        return 0;
    // The byte count is returned as it is, so a short write shows up as a value below length.
    const ssize_t written = ::write(mFd, data, static_cast<size_t>(length));
    if (written >= 0)
        return static_cast<int>(written);
    // EAGAIN, which the non-blocking node gives when it cannot take data now, and EINTR both
    // return 0 without logging.
    if (errno == EAGAIN || errno == EINTR)
        return 0;
    reportTransportError("write(); unknown error", errno);
    return 0;
}

int HidrawTransport::read(uint8_t* data, int capacity, int timeoutMs)
{
    if (mFd < 0)
        return 0;
    pollfd p{mFd, POLLIN, 0};
    // A negative timeout becomes 0, an immediate check, because poll treats a negative timeout as
    // waiting forever.
    const int ready = ::poll(&p, 1, std::max(timeoutMs, 0));
    if (ready < 0) {
        if (errno != EINTR)
            reportTransportError("Problem in _read(), poll failed", errno);
        return 0;
    }
    if (ready == 0)
        return 0;
    // Hang-up or error flags are reported as ENODEV, which raises DeviceDisconnected before any
    // read is tried.
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
        reportTransportError("Problem in _read(), device gone", ENODEV);
    const ssize_t count = ::read(mFd, data, static_cast<size_t>(capacity));
    if (count >= 0)
        return static_cast<int>(count);
    // A non-blocking read can still find nothing; that case and EINTR return 0 quietly.
    if (errno != EAGAIN && errno != EINTR)
        reportTransportError("Problem in _read(), reading failed", errno);
    return 0;
}

void HidrawTransport::flush()
{
    if (mFd < 0) {
        deviceLogError(2, 0, "flush(); mHandle is null!");
        return;
    }
    // Each read takes one waiting report into the scratch buffer. The zero timeout ends the loop
    // as soon as nothing is waiting.
    uint8_t scratch[4096];
    // The kernel keeps at most 64 reports per reader; the bound only guards against a device that floods.
    for (int i = 0; i < 1024 && read(scratch, sizeof scratch, 0) > 0; ++i) {
    }
}

} // namespace zemora
