/*
 * Owns the loaded sounds and, when an output exists, the SoundContext that mixes them. A null
 * output leaves mContext empty, so play does nothing. Sounds live in a std::map, whose elements
 * keep their addresses when others are inserted, so playing slots can hold pointers to them.
 */
#include "resources/SoundDevice.h"

#include "platform/Log.h"
#include "resources/AlsaAudioOutput.h"
#include "resources/WavLoader.h"

namespace zemora {

namespace {

std::unique_ptr<AudioOutput> openDefaultOutput()
{
    std::string error;
    std::unique_ptr<AudioOutput> output = AlsaAudioOutput::open("default", error);
    if (!output)
        logFormat("Sound: no sound output available (%s); running without sound.", error.c_str());
    return output;
}

} // namespace

SoundDevice::SoundDevice()
    : SoundDevice(openDefaultOutput())
{
}

SoundDevice::SoundDevice(std::unique_ptr<AudioOutput> output, bool startThread)
{
    if (!output)
        return;
    mContext = std::make_unique<SoundContext>(std::move(output));
    if (startThread)
        mContext->startThread(kSleepMilliseconds);
}

SoundDevice::~SoundDevice()
{
    // The mixer reads the loaded sounds, so it stops before they go.
    mContext.reset();
}

bool SoundDevice::loadSound(const std::string& name, const std::string& path)
{
    if (name.empty())
        return false;
    // A repeated name keeps its first sound, and the new path is ignored.
    if (mSounds.find(name) == mSounds.end())
        mSounds.emplace(name, loadWavFile(path));
    return true;
}

void SoundDevice::play(const std::string& name, float volume, float pitch)
{
    if (!mContext)
        return;
    // The output hears about every request before filtering, including volume 0 and unknown names.
    mContext->output().notePlay(name, volume, pitch);
    if (volume == 0.0f)
        return;
    const auto it = mSounds.find(name);
    if (it == mSounds.end())
        return;
    // The same volume goes to both sides at the centre pan.
    mContext->startSound(&it->second, volume, volume, 0.5f, pitch);
}

const LoadedSound* SoundDevice::sound(const std::string& name) const
{
    const auto it = mSounds.find(name);
    return it == mSounds.end() ? nullptr : &it->second;
}

} // namespace zemora
