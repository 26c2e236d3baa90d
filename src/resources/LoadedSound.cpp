/*
 * Allocates one zero-filled, 16-byte aligned channel array; a failed allocation yields a null
 * Samples.
 */
#include "resources/LoadedSound.h"

#include <cstring>

namespace zemora {

LoadedSound::Samples LoadedSound::allocate(int frames)
{
    const std::size_t bytes = static_cast<std::size_t>(frames) * sizeof(float);
    // aligned_alloc needs a size that is a multiple of 16, which paddedFrames' multiples of 4
    // floats give.
    auto* p = static_cast<float*>(std::aligned_alloc(16, bytes));
    if (p)
        std::memset(p, 0, bytes);
    return Samples(p);
}

} // namespace zemora
