// One mix pass with five voices, and the time from `play` to the moment its first sample is heard, on the
// clocked null output.
#include "platform/Log.h"
#include "resources/NullAudioOutput.h"
#include "resources/SoundDevice.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace zemora;

LoadedSound tone(int frames, int rate)
{
    LoadedSound s;
    s.sampleCount = frames;
    s.sampleRate = rate;
    s.channelCount = 1;
    s.channels[0] = LoadedSound::allocate(LoadedSound::paddedFrames(frames));
    for (int i = 0; i < frames; ++i)
        s.channels[0][i] = 8000.0f * std::sin(i * 0.05f);
    return s;
}

double mixPassMicroseconds()
{
    double seconds = 0.0;
    SoundContext context(std::make_unique<NullAudioOutput>([&] { return seconds; }, false));
    const LoadedSound sound = tone(44100 * 60, 22050);
    const int passes = 400;
    double total = 0.0;
    for (int p = 0; p < passes; ++p) {
        if (context.playingCount() < SoundContext::kPoolSize)
            for (int v = context.playingCount(); v < SoundContext::kPoolSize; ++v)
                context.startSound(&sound, 0.2f, 0.2f, 0.5f, 0.9f + 0.05f * v);
        // Each pass covers the 15 ms the mixer thread sleeps (662 frames), as in the running program.
        seconds += 0.015;
        const auto start = std::chrono::steady_clock::now();
        context.mixOnce();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    return total / passes;
}

void writeToneWav(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    const auto put = [&](unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const unsigned frames = 4410;
    out.write("RIFF", 4);
    put(36 + 2 * frames, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(44100, 4);
    put(88200, 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(2 * frames, 4);
    for (unsigned i = 0; i < frames; ++i)
        put(4000, 2);
}

// Latency = when the first non-zero frame reaches the play cursor minus when `play` was called.
double playLatencyMilliseconds(const std::string& wav)
{
    const int trials = 20;
    double total = 0.0;
    int measured = 0;
    for (int t = 0; t < trials; ++t) {
        auto output = std::make_unique<NullAudioOutput>();
        NullAudioOutput* out = output.get();
        SoundDevice device(std::move(output));
        device.loadSound("Tone", wav);
        // Let the output run a little, at a different phase of the mixer's sleep each time.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + t * 3));
        const double playedAt = out->now();
        device.play("Tone", 1.0f, 1.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const auto frames = out->frames();
        for (size_t i = 0; i < frames.size() / 2; ++i) {
            if (frames[2 * i] != 0) {
                const double heardAt = out->startTime() + static_cast<double>(i) / kOutputRate;
                total += (heardAt - playedAt) * 1000.0;
                ++measured;
                break;
            }
        }
    }
    return measured ? total / measured : -1.0;
}

} // namespace

int main()
{
    setDebugOutputEnabled(false);
    std::printf("mix_pass_us: %.2f us\n", mixPassMicroseconds());
    const std::string wav = (std::filesystem::temp_directory_path() / "zemora-bench-tone.wav").string();
    writeToneWav(wav);
    std::printf("play_latency_ms: %.2f ms\n", playLatencyMilliseconds(wav));
    std::filesystem::remove(wav);
    return 0;
}
