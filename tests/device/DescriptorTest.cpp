// Report descriptor parsing for the capabilities, and finding hidraw devices through sysfs.
#include "../platform/TempFolder.h"
#include "RecordingCallbacks.h"
#include "device/DeviceLog.h"
#include "device/HidDescriptor.h"
#include "device/HandsetThread.h"
#include "device/HidrawTransport.h"
#include "device/SimulatedHandset.h"
#include "device/USBException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zemora {
namespace {

// Parses and expects success, adding the parser's error text to the failure message; the
// capabilities are returned either way.
HidCapabilities parse(const std::vector<uint8_t>& d)
{
    HidCapabilities caps;
    std::string error;
    EXPECT_TRUE(parseReportDescriptor(d.data(), d.size(), caps, error)) << error;
    return caps;
}

TEST(HidDescriptor, SimulatedHandsetDescriptorGivesTheReportLengths)
{
    // This is the simulated handset's own descriptor, so its lengths must match the reports the
    // handset sends.
    SimulatedHandset handset;
    const HidCapabilities caps = parse(handset.reportDescriptor());
    EXPECT_EQ(caps.usagePage, 0xFF00);
    EXPECT_EQ(caps.usage, 1);
    EXPECT_EQ(caps.inputReportByteLength, 22);  // the XY report
    EXPECT_EQ(caps.outputReportByteLength, 22); // the flash request
    EXPECT_EQ(caps.featureReportByteLength, 0);
    EXPECT_EQ(caps.numberLinkCollectionNodes, 1);
    EXPECT_EQ(caps.numberInputValueCaps, 16);
    EXPECT_EQ(caps.numberOutputValueCaps, 5) << "the reset request carries no data";
}

TEST(HidDescriptor, StandardMouseDescriptor)
{
    const std::vector<uint8_t> mouse = {
        0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x03,
        0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05, 0x81, 0x03,
        0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06,
        0xC0, 0xC0};
    // A standard descriptor checks the parser on a layout other than the handset's own.
    const HidCapabilities caps = parse(mouse);
    EXPECT_EQ(caps.usagePage, 1);
    EXPECT_EQ(caps.usage, 2);
    EXPECT_EQ(caps.inputReportByteLength, 4); // 3 data bytes and the report-ID byte
    EXPECT_EQ(caps.outputReportByteLength, 0);
    EXPECT_EQ(caps.numberLinkCollectionNodes, 2);
    EXPECT_EQ(caps.numberInputButtonCaps, 1);
    EXPECT_EQ(caps.numberInputValueCaps, 1);
    EXPECT_EQ(caps.numberInputDataIndices, 5);
}

TEST(HidDescriptor, MalformedDescriptorsAreRejected)
{
    // Each case is named for the fault its bytes carry, and each must be refused with a non-empty
    // error message.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated item", {0x06, 0x00}},
        {"unclosed collection", {0xA1, 0x01}},
        {"end without collection", {0xC0}},
        {"pop without push", {0xB4}},
        {"report ID 0", {0x85, 0x00}},
        {"huge report", {0x75, 0x20, 0x96, 0xFF, 0xFF, 0x81, 0x02}},
        {"truncated long item", {0xFE, 0x10, 0x00, 0x01}},
    };
    for (const auto& c : cases) {
        HidCapabilities caps;
        std::string error;
        EXPECT_FALSE(parseReportDescriptor(c.bytes.data(), c.bytes.size(), caps, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Seventeen pushes with no pop must be refused for their depth; only the result is checked for
    // this one.
    std::vector<uint8_t> deepPush(17, 0xA4);
    HidCapabilities caps;
    std::string error;
    EXPECT_FALSE(parseReportDescriptor(deepPush.data(), deepPush.size(), caps, error));
}

TEST(Hidraw, UeventGivesVendorProductAndName)
{
    HidrawDeviceInfo info;
    // HID_ID holds bus, vendor and product as colon-separated hexadecimal fields; the vendor and
    // product come from the second and third.
    EXPECT_TRUE(parseHidUevent("DRIVER=hid-generic\nHID_ID=0003:000010C4:000083F2\nHID_NAME=Maker Scope\n", info));
    EXPECT_EQ(info.vendor, 0x10C4);
    EXPECT_EQ(info.product, 0x83F2);
    EXPECT_EQ(info.name, "Maker Scope");
    HidrawDeviceInfo none;
    // An unparseable HID_ID makes the parse fail even though a name is present.
    EXPECT_FALSE(parseHidUevent("HID_NAME=x\nHID_ID=garbage\n", none));
}

TEST(Hidraw, ListsOnlyMatchingDevicesOfASysfsTree)
{
    test::TempFolder sysfs;
    // Builds node/device/uevent under the temporary root, the layout that listHidrawDevices walks.
    auto addDevice = [&](const std::string& node, const std::string& uevent) {
        const auto dir = sysfs.path() / node / "device";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "uevent") << uevent;
    };
    // The nodes are added out of order: one belongs to another vendor and one has no HID_ID.
    addDevice("hidraw0", "HID_ID=0003:0000046D:0000C077\nHID_NAME=Mouse\n");
    addDevice("hidraw3", "HID_ID=0003:000010C4:000083F2\nHID_NAME=Handset B\n");
    addDevice("hidraw1", "HID_ID=0003:000010C4:000083F2\nHID_NAME=Handset A\n");
    addDevice("hidraw2", "no id here\n");
    const auto found = listHidrawDevices(kHandsetVendor, kHandsetProduct, 0, sysfs.path().string());
    ASSERT_EQ(found.size(), 2u);
    // Results are ordered by node name rather than by creation order, and each names its device
    // file under /dev.
    EXPECT_EQ(found[0].node, "/dev/hidraw1");
    EXPECT_EQ(found[0].name, "Handset A");
    EXPECT_EQ(found[1].node, "/dev/hidraw3");
    // A zero vendor and product match any device with a readable id, so only the node without an
    // id is left out.
    EXPECT_EQ(listHidrawDevices(0, 0, 0, sysfs.path().string()).size(), 3u);
    // A missing sysfs folder gives an empty list rather than an error.
    EXPECT_TRUE(listHidrawDevices(kHandsetVendor, kHandsetProduct, 0, "/nonexistent/folder").empty());
}

TEST(Hidraw, NoHandsetAttachedRaisesDeviceNotFound)
{
    HidrawTransport transport(0x10C4, 0x83F2, 0xFFFF); // no real handset has this version
    EXPECT_THROW(transport.open(), DeviceNotFound);
    EXPECT_FALSE(transport.isOpen());
    EXPECT_EQ(transport.productString(), "-Unknown-");
}

TEST(Hidraw, MovesBytesThroughTheDeviceNodeWithBoundedReads)
{
    test::TempFolder root;
    // The sysfs tree and the device folder both live under the temporary root and are passed to
    // the transport's constructor.
    const auto sysfs = root.path() / "sys";
    const auto dev = root.path() / "dev";
    std::filesystem::create_directories(sysfs / "hidraw7" / "device");
    std::filesystem::create_directories(dev);
    std::ofstream(sysfs / "hidraw7" / "device" / "uevent") << "HID_ID=0003:000010C4:000083F2\nHID_NAME=Handset\n";
    // A FIFO opened for reading and writing stands in for the node: what is written comes back as input.
    ASSERT_EQ(mkfifo((dev / "hidraw7").c_str(), 0600), 0);

    test::RecordingCallbacks callbacks;
    DeviceLog log;
    log.setCallbacks(&callbacks);
    DeviceLogScope scope(log);
    HidrawTransport transport(kHandsetVendor, kHandsetProduct, 0, sysfs.string(), dev.string());
    transport.open();
    ASSERT_TRUE(transport.isOpen());

    uint8_t buffer[64];
    // With nothing queued, a 20 ms bound returns 0 instead of blocking.
    EXPECT_EQ(transport.read(buffer, sizeof buffer, 20), 0) << "nothing waiting: the poll bound ends the read";
    const uint8_t request[3] = {130, 2, 0};
    EXPECT_EQ(transport.write(request, 3), 3);
    // The FIFO hands back the written bytes, so the read sees exactly the request.
    ASSERT_EQ(transport.read(buffer, sizeof buffer, 1000), 3);
    EXPECT_EQ(std::memcmp(buffer, request, 3), 0);

    transport.write(request, 3);
    transport.flush();
    // A zero timeout makes the read return at once, and nothing is left after flush.
    EXPECT_EQ(transport.read(buffer, sizeof buffer, 0), 0) << "flush drains waiting input";

    // A node that is no hidraw device has no descriptor or name: logged, not thrown.
    EXPECT_TRUE(transport.reportDescriptor().empty());
    EXPECT_TRUE(callbacks.hasLog("Problem calling HIDIOCGRDESCSIZE"));
    EXPECT_EQ(transport.productString(), "-Unknown-");

    transport.close();
    EXPECT_FALSE(transport.isOpen());
    // After close, reads and writes return 0 rather than failing.
    EXPECT_EQ(transport.read(buffer, sizeof buffer, 0), 0);
    EXPECT_EQ(transport.write(request, 3), 0);
}

// A handset whose node this user may not open is not "no handset": the run ends with its own error, naming the
// udev rule, and the status tells the application so. Run as an unprivileged user (a child process drops root).
TEST(Hidraw, PermissionDeniedIsReportedAsSuch)
{
    // Builds the same tree as above, but the node is a plain file with no permission bits.
    test::TempFolder root;
    const auto sysfs = root.path() / "sys";
    const auto dev = root.path() / "dev";
    std::filesystem::create_directories(sysfs / "hidraw4" / "device");
    std::filesystem::create_directories(dev);
    std::ofstream(sysfs / "hidraw4" / "device" / "uevent") << "HID_ID=0003:000010C4:000083F2\nHID_NAME=Handset\n";
    std::ofstream(dev / "hidraw4") << "";
    ASSERT_EQ(::chmod((dev / "hidraw4").c_str(), 0), 0);
    // The root is opened to others so that only the node's own mode denies the unprivileged child.
    ASSERT_EQ(::chmod(root.path().c_str(), 0755), 0);

    // The check runs in a child process, so dropping root leaves the test process unchanged; the
    // child reports through its exit code and calls _exit so the parent's handlers are skipped.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only a root run must drop to the unprivileged ids, since a non-root run already lacks
        // access; exit 10 means the drop failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        HidrawTransport transport(kHandsetVendor, kHandsetProduct, 0, sysfs.string(), dev.string());
        try {
            // Opening must throw DeviceAccessDenied with a message that names the udev rule file;
            // every other outcome exits with its own code.
            transport.open();
            _exit(11);
        } catch (const DeviceAccessDenied& e) {
            if (std::string(e.what()).find(kUdevRuleFile) == std::string::npos)
                _exit(12);
        } catch (...) {
            _exit(13);
        }
        test::RecordingCallbacks callbacks;
        // The same transport is then driven by HandsetThread: the denial must appear as a
        // severity-1 log entry with kAccessDeniedCode and must set the accessDenied status.
        HandsetThread thread(
            [&] { return std::make_unique<HidrawTransport>(kHandsetVendor, kHandsetProduct, 0, sysfs.string(),
                                                           dev.string()); },
            callbacks, "");
        thread.start();
        // Waits up to 3000 ms for that log entry.
        const bool reported = callbacks.waitFor(
            [](const test::RecordingCallbacks& c) {
                for (const test::LogEntry& entry : c.mLogs)
                    if (entry.severity == 1 && entry.code == kAccessDeniedCode)
                        return true;
                return false;
            },
            3000);
        // The status flag may be set after the log entry, so it is polled 100 times at 10 ms
        // intervals.
        for (int i = 0; i < 100 && !thread.status().accessDenied.load(); ++i)
            usleep(10000);
        const bool flagged = thread.status().accessDenied.load();
        thread.stop();
        thread.join();
        // The thread is stopped and joined before exit; the child exits with 0 only when both the
        // log entry and the flag were seen.
        _exit(!reported ? 14 : !flagged ? 15 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 cannot drop root, 11 opened, 12 no fix named, 13 other error, "
                                         "14 not logged as denied, 15 status not set";
}

} // namespace
} // namespace zemora
