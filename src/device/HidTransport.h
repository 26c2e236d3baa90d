#pragma once
// Raw report bytes to and from one HID device. It knows nothing of report meanings; the report-ID byte
// leads every buffer in both directions. Implementations: the hidraw device node and the in-process
// simulated handset. Calls never block longer than their timeout; a device that went away raises
// DeviceDisconnected.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zemora {

constexpr uint16_t kHandsetVendor = 0x10C4;
constexpr uint16_t kHandsetProduct = 0x83F2;

class HidTransport {
public:
    virtual ~HidTransport() = default;
    // Finds and opens the wanted device; throws DeviceNotFound("No matching USB device") when none matches.
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The device's report descriptor (empty when it cannot be read).
    virtual std::vector<uint8_t> reportDescriptor() = 0;
    // "-Unknown-" when the device has no product text or none is open.
    virtual std::string productString() = 0;
    // Sends the whole buffer; returns the bytes written, or 0 when the device cannot take it now.
    virtual int write(const uint8_t* data, int length) = 0;
    // Waits up to timeoutMs for one input report; returns its byte count, 0 when none arrived.
    virtual int read(uint8_t* data, int capacity, int timeoutMs) = 0;
    // Drops every input report already waiting.
    virtual void flush() = 0;
};

using TransportFactory = std::function<std::unique_ptr<HidTransport>()>;

// Logs "<message>; code: <code>" (severity 1 for a non-zero code, else 2) and raises DeviceDisconnected
// ("USB Device has disconnected") when the code says the device is gone.
void reportTransportError(const std::string& message, int code);
bool isDisconnectError(int code);

} // namespace zemora
