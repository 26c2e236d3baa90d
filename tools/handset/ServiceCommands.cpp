/*
 * Implements the service tool's three commands. listHandsets only enumerates the hidraw nodes that
 * match the handset's vendor and product. showHandsetInfo opens a Bronchoscope directly on one
 * transport from the factory, connects once, and prints its identity and decoded calibration, with
 * a DeviceLog set up on InfoCallbacks under a DeviceLogScope for the call. printLiveReadings
 * instead runs a HandsetThread that feeds PrintingCallbacks, while the calling thread polls the
 * thread's status until the caller's stop flag is set. Each command returns a process exit code.
 */
#include "ServiceCommands.h"

#include "device/Bronchoscope.h"
#include "device/Calibration.h"
#include "device/DeviceLog.h"
#include "device/HandsetCallbacks.h"
#include "device/HandsetThread.h"
#include "device/HidrawTransport.h"
#include "device/USBException.h"
#include "platform/DataFolders.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <thread>

namespace zemora {

namespace {

// Prints readings as they come; the HID thread calls these, so output is serialised.
class PrintingCallbacks : public HandsetCallbacks {
public:
    explicit PrintingCallbacks(std::ostream& out) : mOut(out) {}
    void moved(float i, float r, float a) override { print("moved insertion=%.4f rotation=%.4f angle=%.0f", i, r, a); }
    void buttonPressed(int b) override { print("button %d pressed", b); }
    void buttonReleased(int b) override { print("button %d released", b); }
    void pressure(float v) override { print("pressure %.3f", v); }
    void lever(float v) override { print("lever %.3f", v); }
    void inserted(bool v) override { print("tube %s", v ? "inserted" : "removed"); }
    void errorLog(int s, int c, const std::string& m) override
    {
        // Severities up to 3 are printed; higher numbers are dropped.
        if (s <= 3)
            print("log severity=%d code=%d %s", s, c, m.c_str());
    }
    void signal(int c, const std::string&) override { print("signal %d", c); }

private:
    template <class... Args>
    void print(const char* format, Args... args)
    {
        // The line is formatted into a fixed 512-byte buffer before the lock is taken, so only the
        // stream write is serialised. snprintf truncates longer lines.
        char line[512];
        std::snprintf(line, sizeof line, format, args...);
        std::lock_guard<std::mutex> lock(mMutex);
        mOut << line << std::endl;
    }
    std::ostream& mOut;
    std::mutex mMutex;
};

// Severity 1 and 2 messages of the one-shot info command go to the output too.
class InfoCallbacks : public DefaultCallbacks {
public:
    explicit InfoCallbacks(std::ostream& out) : mOut(out) {}
    void errorLog(int s, int, const std::string& m) override
    {
        if (s == 1 || s == 2)
            mOut << "error: " << m << "\n";
    }
    bool echoesLogLines() const override { return false; }

private:
    std::ostream& mOut;
};

} // namespace

int listHandsets(std::ostream& out)
{
    const auto devices = listHidrawDevices(kHandsetVendor, kHandsetProduct, 0);
    if (devices.empty()) {
        out << "No handset attached (vendor 0x10c4, product 0x83f2).\n";
        return 1;
    }
    for (const HidrawDeviceInfo& d : devices) {
        char line[256];
        // The version is printed in hex, with the high byte as major and the low byte as two-digit
        // minor, so 0x0102 prints as 1.02.
        std::snprintf(line, sizeof line, "%s  %04x:%04x  version %x.%02x  %s", d.node.c_str(), d.vendor, d.product,
                      d.version >> 8, d.version & 0xff, d.name.c_str());
        out << line << "\n";
    }
    return 0;
}

int showHandsetInfo(const TransportFactory& factory, std::ostream& out)
{
    InfoCallbacks callbacks(out);
    DeviceLog log;
    log.setCallbacks(&callbacks);
    DeviceLogScope scope(log);
    // The stop flag stays false for the whole call, because this command ends on its own after one
    // connect.
    std::atomic<bool> stop{false};
    try {
        // The transport is created inside the try, so a USBException thrown from here on becomes
        // exit status 1 instead of escaping.
        auto transport = factory();
        Bronchoscope device(*transport, stop);
        device.open();
        out << "Product:      " << device.productString() << "\n";
        const HidCapabilities& caps = device.capabilities();
        out << "Reports:      input " << caps.inputReportByteLength << " bytes, output "
            << caps.outputReportByteLength << " bytes\n";
        // A failed connect is reported as exit status 1 without an exception.
        if (!device.connect()) {
            out << "The handset did not answer the connect.\n";
            return 1;
        }
        out << "Version:      " << device.deviceInfo() << "\n";
        const CalibrationRecord cal = decodeCalibration(*device.readCalibration());
        char text[512];
        std::snprintf(text, sizeof text,
                      "Calibration:  ver=%d in=%f out=%f right=%f left=%f angle=%f threshold=%d top=%d center=%d "
                      "bottom=%d\n",
                      cal.ver, cal.in, cal.out, cal.right, cal.left, cal.angle, cal.threshold, cal.top, cal.center,
                      cal.bottom);
        out << text;
        out << "Usable:       " << (isCalibrationUsable(cal) ? "yes" : "no (motion and lever are ignored)") << "\n";
        return 0;
    } catch (const USBException& e) {
        out << "error: " << e.what() << "\n";
        return 1;
    }
}

int printLiveReadings(const TransportFactory& factory, std::ostream& out, const std::atomic<bool>& stop,
                      const std::function<void()>& onConnected)
{
    PrintingCallbacks callbacks(out);
    HandsetThread thread(factory, callbacks, getTempFolder());
    thread.start();
    bool announced = false;
    // Polls every 20 ms. The connection is announced, and onConnected run, at most once, on the
    // first poll that sees the handset connected.
    while (!stop.load()) {
        if (!announced && thread.status().connected.load()) {
            announced = true;
            out << "Connected: " << thread.status().info().deviceInfo << std::endl;
            if (onConnected)
                onConnected();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The HID thread is stopped and joined before returning, because it calls into callbacks, a
    // local that is destroyed on return.
    thread.stop();
    thread.join();
    // Exit status is 0 only if a connection was seen at some point before stop was set.
    return announced ? 0 : 1;
}

} // namespace zemora
