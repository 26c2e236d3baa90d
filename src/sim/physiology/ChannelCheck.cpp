#include "sim/physiology/ChannelCheck.h"

#include <cmath>

#include "platform/Log.h"

namespace zemora {

PhysiologyChannels checkChannels(const PhysiologyChannels& channels)
{
    PhysiologyChannels checked = channels;
    for (PhysiologyChannelDefinition& channel : checked) {
        if (channel.cycleSeconds > 0.0f && std::isfinite(channel.cycleSeconds))
            continue;
        logFormat("Warning: Physiology channel \"%s\" has the period %f; the channel is turned off.",
                  channel.name.c_str(), channel.cycleSeconds);
        channel.magnitude = 0.0f;
        channel.cycleSeconds = 1.0f;
    }
    return checked;
}

} // namespace zemora
