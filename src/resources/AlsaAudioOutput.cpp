#include "resources/AlsaAudioOutput.h"

#include <alsa/asoundlib.h>

#include <cerrno>

namespace zemora {

namespace {

constexpr unsigned kDeviceLatencyMicroseconds = 200000;

// ALSA prints its own diagnostics to standard error; the caller reports a missing device in one log line.
void quietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

} // namespace

std::unique_ptr<AlsaAudioOutput> AlsaAudioOutput::open(const std::string& device, std::string& error)
{
    snd_lib_error_set_handler(&quietAlsaErrors);
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (rc < 0) {
        error = snd_strerror(rc);
        return nullptr;
    }
    rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, kOutputRate, 1,
        kDeviceLatencyMicroseconds);
    if (rc < 0) {
        error = snd_strerror(rc);
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::unique_ptr<AlsaAudioOutput>(new AlsaAudioOutput(pcm));
}

AlsaAudioOutput::AlsaAudioOutput(snd_pcm_t* pcm)
    : mPcm(pcm)
{
}

AlsaAudioOutput::~AlsaAudioOutput()
{
    snd_pcm_drop(mPcm);
    snd_pcm_close(mPcm);
}

bool AlsaAudioOutput::cursors(std::uint32_t& play, std::uint32_t& write)
{
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_state(mPcm) == SND_PCM_STATE_RUNNING) {
        if (snd_pcm_delay(mPcm, &delay) < 0)
            return false;
    } else {
        // Not yet started, or drained by an underrun: everything written counts as played.
        delay = 0;
    }
    const std::uint64_t queued = static_cast<std::uint64_t>(delay > 0 ? delay : 0);
    const std::uint64_t played = mFramesWritten > queued ? mFramesWritten - queued : 0;
    play = static_cast<std::uint32_t>((played * kBytesPerFrame) % kRingBytes);
    write = play;
    return true;
}

std::uint32_t AlsaAudioOutput::write(std::uint32_t, const std::int16_t* frames, std::uint32_t frameCount)
{
    std::uint32_t done = 0;
    bool restored = false;
    while (done < frameCount) {
        const snd_pcm_sframes_t n = snd_pcm_writei(mPcm, frames + done * 2, frameCount - done);
        if (n == -EAGAIN)
            break;
        if (n < 0) {
            if (restored || snd_pcm_recover(mPcm, static_cast<int>(n), 1) < 0)
                break;
            restored = true;
            continue;
        }
        done += static_cast<std::uint32_t>(n);
    }
    // A partly written block still advances the stream; the mixer's position follows what was written.
    mFramesWritten += done;
    return done;
}

void AlsaAudioOutput::start()
{
    if (snd_pcm_state(mPcm) == SND_PCM_STATE_PREPARED)
        snd_pcm_start(mPcm);
}

} // namespace zemora
