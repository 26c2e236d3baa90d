// Fuzz target: the WAV loader must refuse or load any byte sequence without reading outside it.
#include "platform/Log.h"
#include "resources/WavLoader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zemora::setDebugOutputEnabled(false);
    const zemora::LoadedSound sound = zemora::decodeWav(data, size, "fuzz");
    if (!sound.empty()) {
        // Touch every frame the mixer may read, padding included.
        float sum = 0.0f;
        for (int c = 0; c < sound.channelCount; ++c)
            for (int i = 0; i <= sound.sampleCount; ++i)
                sum += sound.channels[c][i];
        (void)sum;
    }
    return 0;
}
