#pragma once
// The sound card through ALSA's "default" device (which reaches PulseAudio or PipeWire where they run). ALSA
// is a stream, not a ring the program can address, so the ring is virtual: the write cursor is the position the
// device has played up to, and each block is appended to the stream in order.
#include "resources/AudioOutput.h"

#include <memory>

typedef struct _snd_pcm snd_pcm_t;

namespace zemora {

class AlsaAudioOutput : public AudioOutput {
public:
    // Opens the device; null (with `error` set) when there is none.
    static std::unique_ptr<AlsaAudioOutput> open(const std::string& device, std::string& error);
    ~AlsaAudioOutput() override;

    bool cursors(std::uint32_t& play, std::uint32_t& write) override;
    std::uint32_t write(std::uint32_t offsetBytes, const std::int16_t* frames, std::uint32_t frameCount) override;
    void start() override;

private:
    explicit AlsaAudioOutput(snd_pcm_t* pcm);

    snd_pcm_t* mPcm;
    std::uint64_t mFramesWritten = 0;
};

} // namespace zemora
