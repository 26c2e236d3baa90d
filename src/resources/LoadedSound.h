#pragma once
// One sound held in memory: the 16-bit samples of each channel as floats of the same value, in 16-byte aligned
// arrays padded with zeros. The padding always holds at least one frame past the end, because the mixer's
// linear interpolation reads the frame after the one it is at.
#include <cstdlib>
#include <memory>

namespace zemora {

struct LoadedSound {
    struct AlignedFree {
        void operator()(float* p) const { std::free(p); }
    };
    using Samples = std::unique_ptr<float[], AlignedFree>;

    int sampleCount = 0;
    int sampleRate = 0;
    int channelCount = 0;
    Samples channels[2];

    bool empty() const { return sampleCount <= 0 || !channels[0]; }
    // Frames allocated per channel: sampleCount + 1, rounded up to a multiple of 4.
    static int paddedFrames(int sampleCount) { return (sampleCount + 1 + 3) / 4 * 4; }
    static Samples allocate(int frames);
};

} // namespace zemora
