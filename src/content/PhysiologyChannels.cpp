/*
 * Builds the three physiology channels, overlays magnitudes and cycle lengths from a lesson's
 * `channel` elements by name, and derives pose mesh file names from each channel's first letter.
 */
#include "content/PhysiologyChannels.h"

#include <tinyxml.h>

#include "content/ValueReaders.h"

namespace zemora {

PhysiologyChannels defaultChannels()
{
    const char* names[] = {"Heartbeat", "Breathing", "Swallowing"};
    PhysiologyChannels channels;
    for (int i = 0; i < 3; ++i) {
        channels[i].name = names[i];
        // The letter is the name's first character: H, B and S.
        channels[i].letter = names[i][0];
        channels[i].index = i;
    }
    return channels;
}

PhysiologyChannels loadChannels(const TiXmlElement* animation)
{
    PhysiologyChannels channels = defaultChannels();
    if (!animation)
        return channels;
    for (PhysiologyChannelDefinition& channel : channels) {
        for (const TiXmlElement* c = animation->FirstChildElement("channel"); c; c = c->NextSiblingElement("channel")) {
            std::string name;
            if (readString(c, "id_name", name) != kRead || name != channel.name)
                continue;
            float magnitude = 0.0f;
            readFloat(c, "magnitude", magnitude);
            // A matching element with no or zero magnitude is passed over, so a later one of the
            // same name can still supply the channel; the first nonzero one wins.
            if (magnitude == 0.0f)
                continue;
            // A period of zero or less would stall the wave (division by zero), so it counts as not given.
            float period = 1.0f, bpm = 0.0f;
            if (readFloat(c, "cycle_seconds", period) != kRead || period <= 0.0f) {
                period = 1.0f;
                // With no positive cycle_seconds, a positive cycle_bpm sets the period: 72 bpm
                // gives 60 / 72 = 0.833 s; otherwise it stays 1 s.
                if (readFloat(c, "cycle_bpm", bpm) == kRead && bpm > 0.0f)
                    period = 60.0f / bpm;
            }
            channel.magnitude = magnitude;
            channel.cycleSeconds = period;
            break;
        }
    }
    return channels;
}

void assignPoseFiles(const std::string& supportedAnim, const std::string& meshFile, const PhysiologyChannels& channels,
                     std::map<char, std::string>& poseFiles)
{
    if (supportedAnim.empty())
        return;
    // Without ".mesh", find gives npos and the whole name is the stem; "tongue.mesh" with
    // supportedAnim "HB" gives "tongue_animH.mesh" and "tongue_animB.mesh".
    const std::string stem = meshFile.substr(0, meshFile.find(".mesh"));
    for (const PhysiologyChannelDefinition& channel : channels)
        if (supportedAnim.find(channel.letter) != std::string::npos)
            poseFiles[channel.letter] = stem + "_anim" + channel.letter + ".mesh";
}

}  // namespace zemora
