#pragma once
// An output without sound hardware that still keeps time: its play cursor advances with a clock at 44.1 kHz
// from `start`, so the mixer behaves as with a real device. It keeps every frame written, in order, and every
// play request with its clock time, so tests and benchmarks can inspect what would be heard.
#include "resources/AudioOutput.h"

#include <functional>
#include <mutex>
#include <vector>

namespace zemora {

class NullAudioOutput : public AudioOutput {
public:
    struct Play {
        std::string name;
        float volume;
        float pitch;
        double time;
    };
    using Clock = std::function<double()>;

    // `clock` returns seconds; the default is the steady clock. With `keepFrames` false the written frames are
    // not kept (long benchmark runs).
    explicit NullAudioOutput(Clock clock = Clock(), bool keepFrames = true);

    bool cursors(std::uint32_t& play, std::uint32_t& write) override;
    std::uint32_t write(std::uint32_t offsetBytes, const std::int16_t* frames, std::uint32_t frameCount) override;
    void start() override;
    void notePlay(const std::string& name, float volume, float pitch) override;

    std::vector<std::int16_t> frames() const; // interleaved left, right
    std::vector<std::int16_t> ring() const;   // the one-second ring as the device would hold it
    std::vector<Play> plays() const;
    double startTime() const;
    bool started() const;
    double now() const { return mClock(); }

private:
    Clock mClock;
    const bool mKeepFrames;
    mutable std::mutex mMutex;
    bool mStarted = false;
    double mStartTime = 0.0;
    std::vector<std::int16_t> mRing;
    std::vector<std::int16_t> mFrames;
    std::vector<Play> mPlays;
};

} // namespace zemora
