#pragma once
// The sound output the mixer keeps filled: a looping ring of one second of 16-bit stereo at 44.1 kHz whose play
// and write cursors can be read and into which the mixer writes consecutive blocks.
#include <cstdint>
#include <string>

namespace zemora {

constexpr int kOutputRate = 44100;
constexpr int kBytesPerFrame = 4;
constexpr std::uint32_t kRingBytes = kOutputRate * kBytesPerFrame;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Play and write cursors in bytes within the ring; false when they cannot be read (the mix is skipped).
    virtual bool cursors(std::uint32_t& play, std::uint32_t& write) = 0;
    // Writes interleaved stereo frames at a byte offset of the ring (wrapping at its end). A lost output is
    // restored once. Returns the frames written; 0 means the block was dropped.
    virtual std::uint32_t write(std::uint32_t offsetBytes, const std::int16_t* frames, std::uint32_t frameCount) = 0;
    // Starts the ring playing in a loop; called once, after the first successful write.
    virtual void start() = 0;
    // Told about every play request; outputs that record them for tests override it.
    virtual void notePlay(const std::string& name, float volume, float pitch) {}
};

} // namespace zemora
