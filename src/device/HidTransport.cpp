/*
 * Shared error handling for the transports. Every error is logged, and only the errno values
 * listed in isDisconnectError become DeviceDisconnected.
 */
#include "device/HidTransport.h"

#include "device/DeviceLog.h"
#include "device/Format.h"
#include "device/USBException.h"

#include <cerrno>

namespace zemora {

bool isDisconnectError(int code) { return code == ENODEV || code == EIO || code == ESHUTDOWN || code == ENXIO; }

void reportTransportError(const std::string& message, int code)
{
    deviceLogError(code != 0 ? 1 : 2, code, formatText("%s; code: %d", message.c_str(), code));
    if (isDisconnectError(code))
        throw DeviceDisconnected("USB Device has disconnected");
}

} // namespace zemora
