#include "interaction/Volume.h"

#include <algorithm>

namespace zemora {

int clampVolume(int level)
{
    return std::clamp(level, 0, 3);
}

float volumeFactor(int level)
{
    switch (level) {
    case 3: return 1.0f;
    case 2: return 0.5f;
    case 1: return 0.2f;
    default: return 0.0f;
    }
}

int nextVolumeFromIcon(char c)
{
    if (c <= '0')
        return 3;
    return clampVolume(c - '0' - 1);
}

} // namespace zemora
