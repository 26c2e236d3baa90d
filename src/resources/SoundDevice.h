#pragma once
// The application's one sound object: WAV files loaded once under names and played by name with a volume and
// a pitch through the software mixer running on its own thread. Without a sound output the program runs
// silently: loading still answers true and `play` does nothing.
//
// The application creates it once, after its window, and keeps it for the whole run:
//     mSoundDevice = std::make_unique<zemora::SoundDevice>();   // ALSA "default", or silent with one log line
#include "resources/LoadedSound.h"
#include "resources/SoundContext.h"

#include <map>
#include <memory>
#include <string>

namespace zemora {

class SoundDevice {
public:
    static constexpr int kSleepMilliseconds = 15;

    // Opens ALSA's "default" device and starts the mixer thread; a machine without one runs silently.
    SoundDevice();
    // Mixes into `output` (null: silent). With `startThread` false nothing mixes until the caller runs passes
    // through context(), which tests use to step the mixer by hand.
    explicit SoundDevice(std::unique_ptr<AudioOutput> output, bool startThread = true);
    virtual ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Loads the file under the name unless the name is already loaded (a file that fails to load is kept as an
    // empty sound). False only for an empty name.
    bool loadSound(const std::string& name, const std::string& path);
    // Starts the sound once at pan 0.5; nothing for volume 0, an unknown name or a full pool (5 sounds).
    void play(const std::string& name, float volume, float pitch);

    bool isSilent() const { return !mContext; }
    const LoadedSound* sound(const std::string& name) const;
    SoundContext* context() { return mContext.get(); }

private:
    std::map<std::string, LoadedSound> mSounds;
    std::unique_ptr<SoundContext> mContext;
};

} // namespace zemora
