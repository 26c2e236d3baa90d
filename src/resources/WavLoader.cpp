/*
 * Decodes one fixed WAV layout from a byte buffer into per-channel float arrays of raw 16-bit
 * sample values. loadWavFile reads the whole file into memory and passes it to decodeWav, which
 * checks each header field against the buffer size before reading it. Every failure goes through
 * refuse, which logs one line and returns an empty LoadedSound.
 */
#include "resources/WavLoader.h"

#include "platform/Log.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace zemora {

namespace {

// The format chunk's body follows its "fmt " tag at 12 and its 4-byte size at 16.
constexpr std::size_t kFormatAt = 20;
constexpr std::uint16_t kPcm = 1;
constexpr int kMaxSampleRate = 384000;

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool tagAt(const std::uint8_t* data, std::size_t size, std::size_t at, const char* tag)
{
    return at + 4 <= size && std::memcmp(data + at, tag, 4) == 0;
}

LoadedSound refuse(const std::string& label, const char* why)
{
    logFormat("Sound: %s is not a usable 16-bit PCM WAV file (%s); it stays silent.", label.c_str(), why);
    return LoadedSound();
}

} // namespace

LoadedSound decodeWav(const std::uint8_t* data, std::size_t size, const std::string& label)
{
    if (!tagAt(data, size, 0, "RIFF") || !tagAt(data, size, 8, "WAVE") || !tagAt(data, size, 12, "fmt "))
        return refuse(label, "no RIFF/WAVE header with a format chunk at byte 12");
    // Makes the size field at bytes 16 to 19 readable and keeps size - kFormatAt below from
    // wrapping.
    if (size < kFormatAt)
        return refuse(label, "truncated format chunk");
    const std::uint32_t formatSize = le32(data + 16);
    if (formatSize < 16 || formatSize > size - kFormatAt)
        return refuse(label, "format chunk size does not fit the file");
    const std::uint8_t* format = data + kFormatAt;
    const int channels = le16(format + 2);
    const std::uint32_t rate = le32(format + 4);
    const int blockAlign = le16(format + 12);
    // Format fields: tag at 0, channel count 2, rate 4, block alignment 12, bits per sample 14.
    if (le16(format) != kPcm || (channels != 1 && channels != 2) || le16(format + 14) != 16
        || blockAlign != 2 * channels)
        return refuse(label, "not 16-bit PCM with one or two channels");
    if (rate == 0 || rate > kMaxSampleRate)
        return refuse(label, "sample rate out of range");

    // RIFF chunks are padded to an even length, so a 17-byte format chunk puts "data" at 20 + 17 +
    // 1 = 38.
    const std::size_t dataAt = kFormatAt + formatSize + (formatSize & 1u);
    // tagAt covers the 4 tag bytes; dataAt + 8 also covers the size field read next.
    if (!tagAt(data, size, dataAt, "data") || dataAt + 8 > size)
        return refuse(label, "no data chunk right after the format chunk");
    const std::uint32_t dataSize = le32(data + dataAt + 4);
    if (dataSize > size - (dataAt + 8))
        return refuse(label, "data chunk size runs past the end of the file");

    LoadedSound sound;
    // Frames are whole blocks: 1001 stereo bytes (blockAlign 4) give 250 frames, and the trailing
    // byte is ignored.
    sound.sampleCount = static_cast<int>(dataSize / static_cast<std::uint32_t>(blockAlign));
    sound.sampleRate = static_cast<int>(rate);
    sound.channelCount = channels;
    const int frames = LoadedSound::paddedFrames(sound.sampleCount);
    for (int c = 0; c < channels; ++c) {
        sound.channels[c] = LoadedSound::allocate(frames);
        if (!sound.channels[c])
            return refuse(label, "out of memory");
    }
    const std::uint8_t* samples = data + dataAt + 8;
    // Frames are interleaved; going through int16 keeps the sign, and values stay in -32768..32767
    // without normalising.
    for (int i = 0; i < sound.sampleCount; ++i)
        for (int c = 0; c < channels; ++c)
            sound.channels[c][i] = static_cast<float>(
                static_cast<std::int16_t>(le16(samples + (static_cast<std::size_t>(i) * channels + c) * 2)));
    if (channels == 2)
        logFormat("Sound: %s is stereo; only mono sounds are mixed, so it plays silently.", label.c_str());
    return sound;
}

LoadedSound loadWavFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logFormat("Sound: %s cannot be opened; it stays silent.", path.c_str());
        return LoadedSound();
    }
    // The extra parentheses keep this a vector definition rather than a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeWav(bytes.data(), bytes.size(), path);
}

} // namespace zemora
