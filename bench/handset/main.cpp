// Handset throughput and latency through the whole device layer (HID thread, report checks, decoding,
// device log rows, callbacks) against the simulated handset.
//   reports_per_s        XY reports decoded per second while the handset sends as fast as they are read
//   dropped_reports      reports the handset's 64-report queue had to drop meanwhile (overflow)
//   callback_latency_ms  from a report leaving the handset to its moved callback (mean, then 99th percentile)
#include "device/HandsetCallbacks.h"
#include "device/HandsetThread.h"
#include "device/SimulatedHandset.h"
#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Counts the moved reports that reach the application side and stamps the latest one. The fields
// are atomics because main polls them in wait loops while the device layer calls these overrides.
class CountingCallbacks : public zemora::HandsetCallbacks {
public:
    void moved(float, float, float) override
    {
        // Raw tick count of the same steady clock that main reads, so main can subtract its own
        // start and send stamps from it. Only the latest report's stamp is kept, so the throughput
        // window ends at the last decoded report.
        mLastMoved = Clock::now().time_since_epoch().count();
        ++mMoved;
    }
    void buttonPressed(int) override {}
    void buttonReleased(int) override {}
    void pressure(float) override {}
    void lever(float) override {}
    void inserted(bool) override { mInserted = true; }
    void errorLog(int, int, const std::string& message) override
    {
        // Counted by substring match on the message text. The count is printed beside the
        // handset's own dropped-report count.
        if (message.find("overflow") != std::string::npos)
            ++mOverflows;
    }
    void signal(int, const std::string&) override {}

    std::atomic<long> mMoved{0};
    std::atomic<long long> mLastMoved{0};
    std::atomic<bool> mInserted{false};
    std::atomic<int> mOverflows{0};
};

// Spins with a yield until the counter reaches the value. Returns false once the deadline passes.
// Callers that ignore the result go on with whatever count was reached.
bool waitFor(const std::atomic<long>& counter, long value, int timeoutMs)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (counter.load() < value) {
        if (Clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

int main()
{
    using namespace zemora;
    setDebugOutputEnabled(false);
    std::string folder = (std::filesystem::temp_directory_path() / "zemora-bench-handset-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the string's own buffer is
    // passed; if it fails the bench exits with 1.
    if (!mkdtemp(folder.data()))
        return 1;

    SimulatedHandset handset;
    CountingCallbacks callbacks;
    HandsetThread thread(handset.transportFactory(), callbacks, folder + "/");
    thread.start();
    // One ten-second deadline covers both the connection and the insertion callback below.
    const Clock::time_point connectEnd = Clock::now() + std::chrono::seconds(10);
    while (!thread.status().connected.load() && Clock::now() < connectEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    handset.insertTube(90);
    while (!callbacks.mInserted.load() && Clock::now() < connectEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!thread.status().connected.load() || !callbacks.mInserted.load()) {
        std::fprintf(stderr, "the simulated handset did not connect\n");
        return 1;
    }

    const long reports = 20000;
    const long before = callbacks.mMoved.load();
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < reports; ++i) {
        // The send loop breaks as soon as waitForRoom fails, so fewer than 20000 reports may go
        // out; decoded counts only those that came back.
        if (!handset.waitForRoom(5000, 8))
            break; // the HID thread stopped reading
        // The second value cycles through -3 to 3: i = 0 gives -3 and i = 6 gives 3.
        handset.moveRaw(3, static_cast<int>(i % 7) - 3);
    }
    waitFor(callbacks.mMoved, before + reports, 30000);
    const long decoded = callbacks.mMoved.load() - before;
    // Ticks are converted to seconds with the clock's period. With nanosecond ticks, 2,000,000,000
    // ticks gives 2.0 s.
    const double seconds =
        static_cast<double>(callbacks.mLastMoved.load() - start.time_since_epoch().count()) * Clock::period::num /
        Clock::period::den;

    std::vector<double> latencies;
    // Sends one report at a time and waits for exactly one more callback, with a 500 µs gap
    // between them. A timeout ends the loop, so there may be fewer than 1000 samples.
    for (int i = 0; i < 1000; ++i) {
        const long count = callbacks.mMoved.load();
        const long long sent = Clock::now().time_since_epoch().count();
        handset.moveRaw(5, 5);
        if (!waitFor(callbacks.mMoved, count + 1, 2000))
            break;
        latencies.push_back(static_cast<double>(callbacks.mLastMoved.load() - sent) * 1e3 *
                            Clock::period::num / Clock::period::den);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // The thread was given the folder, so it is stopped and joined before the folder is removed.
    thread.stop();
    thread.join();
    std::filesystem::remove_all(folder);

    std::sort(latencies.begin(), latencies.end());
    double mean = 0;
    for (double l : latencies)
        mean += l;
    mean = latencies.empty() ? 0 : mean / latencies.size();
    // Index size*99/100 on the sorted samples: with 1000 samples this is element 990. The empty
    // checks keep both figures at 0 when no sample was taken.
    const double p99 = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
    std::printf("reports_per_s: %.0f reports/s\n", seconds > 0 ? decoded / seconds : 0.0);
    std::printf("dropped_reports: %d reports\n", handset.droppedReports());
    std::printf("overflow_warnings: %d count\n", callbacks.mOverflows.load());
    std::printf("callback_latency_ms: %.3f ms\n", mean);
    std::printf("callback_latency_p99_ms: %.3f ms\n", p99);
    return 0;
}
