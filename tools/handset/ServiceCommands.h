#pragma once
// The service tool's commands, each on a transport factory so they run on a real or a simulated handset.
#include "device/HidTransport.h"

#include <atomic>
#include <functional>
#include <iosfwd>

namespace zemora {

// Prints every attached handset; returns the process exit code.
int listHandsets(std::ostream& out);
// Connects once and prints product, versions, capabilities and calibration.
int showHandsetInfo(const TransportFactory& factory, std::ostream& out);
// Runs the HID thread and prints every reading until stop is set; onConnected runs once connected.
int printLiveReadings(const TransportFactory& factory, std::ostream& out, const std::atomic<bool>& stop,
                      const std::function<void()>& onConnected);

} // namespace zemora
