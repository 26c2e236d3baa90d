// The service tool's commands on the simulated handset.
#include "../platform/TempFolder.h"
#include "ServiceCommands.h"
#include "device/SimulatedHandset.h"
#include "platform/DataFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace zemora {
namespace {

// Reads the simulated handset's identity and calibration through the same transport factory a real
// device would use. Status 0 means the query succeeded, and each expected line is matched as a
// substring, so the column padding after each label is part of what is checked.
TEST(HandsetTool, InfoShowsVersionAndCalibration)
{
    SimulatedHandset handset;
    std::ostringstream out;
    EXPECT_EQ(showHandsetInfo(handset.transportFactory(), out), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("Product:      Scope Handset (simulated)"), std::string::npos) << text;
    EXPECT_NE(text.find("Version:      Firmware 1.3.0.2210    Hardware v10.2"), std::string::npos) << text;
    EXPECT_NE(text.find("ver=3 in=0.050000"), std::string::npos) << text;
    EXPECT_NE(text.find("Usable:       yes"), std::string::npos) << text;
}

TEST(HandsetTool, InfoReportsAnErasedCalibrationAndAMissingHandset)
{
    SimulatedHandset handset;
    // With the calibration flash erased, the command still succeeds with status 0 but must judge
    // the calibration unusable.
    handset.setFault(SimulatedFault::ErasedFlash, true);
    std::ostringstream out;
    EXPECT_EQ(showHandsetInfo(handset.transportFactory(), out), 0);
    EXPECT_NE(out.str().find("Usable:       no"), std::string::npos) << out.str();

    // Once unplugged, no device matches, so the status becomes 1 and the error text is written to
    // the same stream.
    handset.unplug();
    std::ostringstream missing;
    EXPECT_EQ(showHandsetInfo(handset.transportFactory(), missing), 1);
    EXPECT_NE(missing.str().find("error: No matching USB device"), std::string::npos) << missing.str();
}

TEST(HandsetTool, LivePrintsReadingsUntilStopped)
{
    test::TempFolder data;
    // Points the data root at a temporary folder so the live command's CSV log lands where it can
    // be checked. The system root is restored before any expectation runs.
    setDataRoot(data.str());
    SimulatedHandset handset;
    std::ostringstream out;
    std::atomic<bool> stop{false};
    std::thread script;
    std::thread watchdog([&] { // ends the command even if the handset never connects
        for (int i = 0; i < 100 && !stop.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    // The callback starts the script thread that drives the handset; if it never runs, script
    // stays empty, which is why it is joined only when joinable. stop is shared by the watchdog,
    // the script and the command, which returns once it sees stop set; the watchdog sets it itself
    // after at most 100 sleeps of 100 ms.
    const int result = printLiveReadings(handset.transportFactory(), out, stop, [&] {
        script = std::thread([&] {
            handset.insertTube(45);
            handset.moveRaw(20, -10);
            handset.setButtons(8);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stop = true;
        });
    });
    watchdog.join();
    if (script.joinable())
        script.join();
    setDataRoot(systemDataRoot());
    EXPECT_EQ(result, 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("Connected: Firmware 1.3.0.2210"), std::string::npos) << text;
    EXPECT_NE(text.find("tube inserted"), std::string::npos) << text;
    EXPECT_NE(text.find("moved insertion="), std::string::npos) << text;
    EXPECT_NE(text.find("button 1 pressed"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "Temp" / "HIDBackEnd.csv"));
}

} // namespace
} // namespace zemora
