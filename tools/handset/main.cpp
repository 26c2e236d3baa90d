// zemora-handset: lists attached scope handsets, shows a handset's version and calibration, and prints its
// live readings, for service staff. "--simulated" runs the same commands on the built-in simulated handset.
#include "ServiceCommands.h"

#include "device/HidrawTransport.h"
#include "device/SimulatedHandset.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace {

// Set by the signal handler, the duration timer and main. Read by the demo loop, the timer and
// printLiveReadings, which stops when it becomes true.
std::atomic<bool> gStop{false};

// Only stores to the atomic flag; the polling loops notice it.
void onSignal(int) { gStop = true; }

int usage()
{
    std::cerr << "usage: zemora-handset [--simulated] list | info | live [seconds]\n"
                 "  list     attached handsets (vendor 0x10c4, product 0x83f2)\n"
                 "  info     product, firmware and hardware version, calibration\n"
                 "  live     readings as they arrive, until Ctrl-C or the given seconds\n";
    return 2;
}

// Moves the simulated handset in a small loop so that "live" has something to show.
void scriptDemo(zemora::SimulatedHandset& handset)
{
    // Each 50 ms step moves by 0.5 and flips the rotation sign every 10 steps. It switches the
    // lever between 512 and 812 every 10 steps, steps pressure by 37 modulo 1024, and switches
    // buttons between 0 and 1 every 15 steps. For example, i=10 gives rotation -0.3 and lever 812.
    handset.insertTube(90);
    for (int i = 0; !gStop.load(); ++i) {
        handset.move(0.5f, (i % 20 < 10) ? 0.3f : -0.3f);
        handset.setLever(512 + 300 * ((i / 10) % 2));
        handset.setPressure((i * 37) % 1024);
        handset.setButtons((i / 15) % 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace

int main(int argc, char** argv)
{
    using namespace zemora;
    int arg = 1;
    // --simulated is recognised only as the first argument.
    const bool simulated = arg < argc && std::string(argv[arg]) == "--simulated";
    if (simulated)
        ++arg;
    if (arg >= argc)
        return usage();
    const std::string command = argv[arg++];

    SimulatedHandset handset;
    // The hidraw factory builds a fresh HidrawTransport on each call.
    const TransportFactory factory = simulated ? handset.transportFactory()
                                               : TransportFactory([] { return std::make_unique<HidrawTransport>(); });
    if (command == "list") {
        if (simulated) {
            // In simulated mode, list prints one fixed line and never enumerates devices.
            std::cout << "simulated  10c4:83f2  " << handset.config().product << "\n";
            return 0;
        }
        return listHandsets(std::cout);
    }
    if (command == "info")
        return showHandsetInfo(factory, std::cout);
    if (command == "live") {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::thread timer;
        if (arg < argc) {
            // atoi returns 0 for non-numeric text, so that case also ends in usage.
            const int seconds = std::atoi(argv[arg]);
            if (seconds <= 0)
                return usage();
            // The timer sleeps in 100 ms slices so it also ends soon after Ctrl-C. For example, 3
            // seconds is at most 30 slices before it sets gStop.
            timer = std::thread([seconds] {
                for (int i = 0; i < seconds * 10 && !gStop.load(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                gStop = true;
            });
        }
        std::thread demo;
        // This callback runs on this thread, from inside printLiveReadings, at the first
        // connection. The demo therefore starts moving only once a handset is connected.
        const int result = printLiveReadings(factory, std::cout, gStop, [&] {
            if (simulated)
                demo = std::thread([&] { scriptDemo(handset); });
        });
        // Makes sure the demo and timer loops see the stop before they are joined.
        gStop = true;
        // Both threads must be joined before their std::thread objects go out of scope, or
        // std::terminate is called.
        if (demo.joinable())
            demo.join();
        if (timer.joinable())
            timer.join();
        return result;
    }
    return usage();
}
