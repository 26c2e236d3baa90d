// The three physiological channels a lesson gives (heartbeat, breathing, swallowing) and the pose-file names a
// mesh gets for the channels it supports.
#pragma once

#include <array>
#include <map>
#include <string>

class TiXmlElement;

namespace zemora {

struct PhysiologyChannelDefinition {
    std::string name;
    char letter = '\0';
    float magnitude = 0.0f;
    float cycleSeconds = 1.0f;
    int index = 0;
};

using PhysiologyChannels = std::array<PhysiologyChannelDefinition, 3>;

// The three channels with no magnitude and a period of one second.
PhysiologyChannels defaultChannels();

// Reads the `channel` children of a lesson's `animation` element (which may be null).
PhysiologyChannels loadChannels(const TiXmlElement* animation);

// Pose files keyed by channel letter: "<mesh file before .mesh>_anim<letter>.mesh" for each letter supportedAnim holds.
void assignPoseFiles(const std::string& supportedAnim, const std::string& meshFile, const PhysiologyChannels& channels,
                     std::map<char, std::string>& poseFiles);

}  // namespace zemora
