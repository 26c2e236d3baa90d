/*
 * Builds WAV files byte by byte from a WavLayout and checks decodeWav and loadWavFile against
 * them. makeWav writes a RIFF header, a format chunk, an optional extra chunk and a data chunk of
 * 16-bit samples, all little-endian, and each WavLayout field can push one value out of the
 * accepted range. Accepted files must come back as float channels, 16-byte aligned and padded with
 * zero frames. Each rejected layout must give an empty sound and the same log message.
 */
#include "../platform/TempFolder.h"
#include "platform/Log.h"
#include "platform/LogCapture.h"
#include "resources/WavLoader.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zemora::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first: 0x1234 is written as 34 12.
void put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, which keeps the whole 32-bit value little-endian.
void put32(Bytes& b, std::uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void putTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

struct WavLayout {
    unsigned format = 1;
    unsigned channels = 1;
    std::uint32_t rate = 22050;
    unsigned bits = 16;
    unsigned blockAlign = 0; // 0: 2 x channels
    std::uint32_t formatSize = 16;
    std::vector<std::int16_t> samples {100, -200, 300, -32768, 32767};
    const char* chunkBetween = nullptr; // a chunk inserted between "fmt " and "data"
    std::int64_t dataSizeDelta = 0;     // added to the data chunk's stated size
};

Bytes makeWav(const WavLayout& s)
{
    Bytes b;
    putTag(b, "RIFF");
    // The RIFF size field is left at 0.
    put32(b, 0);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, s.formatSize);
    put16(b, s.format);
    put16(b, s.channels);
    put32(b, s.rate);
    // Alignment defaults to two bytes per channel, the 16-bit frame size; the byte rate is rate
    // times alignment, 22050 x 2 = 44100 for mono.
    const unsigned align = s.blockAlign ? s.blockAlign : 2 * s.channels;
    put32(b, s.rate * align);
    put16(b, align);
    put16(b, s.bits);
    // Pads the format chunk from its 16 written bytes up to formatSize, plus one more byte when
    // formatSize is odd, since RIFF chunks are word-aligned: 18 gives 2 zero bytes.
    for (std::uint32_t i = 16; i < s.formatSize + (s.formatSize & 1u); ++i)
        b.push_back(0);
    // The inserted chunk has a 4-byte body of zeros.
    if (s.chunkBetween) {
        putTag(b, s.chunkBetween);
        put32(b, 4);
        put32(b, 0);
    }
    putTag(b, "data");
    // Stated size is 2 bytes per sample plus the delta, so the default 5 samples give 10; the
    // samples are always written as 16-bit, whatever bits says.
    put32(b, static_cast<std::uint32_t>(static_cast<std::int64_t>(s.samples.size() * 2) + s.dataSizeDelta));
    for (const std::int16_t v : s.samples)
        put16(b, static_cast<std::uint16_t>(v));
    return b;
}

TEST(WavTest, MonoSamplesBecomeFloatsWithZeroPadding)
{
    WavLayout layout;
    layout.formatSize = 18; // an extended format chunk is allowed when "data" follows it
    const Bytes wav = makeWav(layout);
    const LoadedSound sound = decodeWav(wav.data(), wav.size(), "mono");
    ASSERT_FALSE(sound.empty());
    EXPECT_EQ(sound.sampleCount, 5);
    EXPECT_EQ(sound.sampleRate, 22050);
    EXPECT_EQ(sound.channelCount, 1);
    EXPECT_EQ(sound.channels[1], nullptr);
    // Channel buffers must start on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sound.channels[0].get()) % 16, 0u);
    const std::vector<float> expected {100, -200, 300, -32768, 32767, 0, 0, 0};
    // Five frames round up to eight.
    EXPECT_EQ(LoadedSound::paddedFrames(5), 8);
    EXPECT_EQ(std::vector<float>(sound.channels[0].get(), sound.channels[0].get() + 8), expected);
    EXPECT_EQ(LoadedSound::paddedFrames(4), 8); // always one zero frame past the end
}

TEST(WavTest, StereoLoadsBothChannelsWithAWarning)
{
    WavLayout layout;
    layout.channels = 2;
    // Interleaved frames: the left channel gets 1, 2, 3 and the right -1, -2, -3.
    layout.samples = {1, -1, 2, -2, 3, -3};
    const Bytes wav = makeWav(layout);
    LogCapture log;
    const LoadedSound sound = decodeWav(wav.data(), wav.size(), "stereo.wav");
    EXPECT_EQ(sound.sampleCount, 3);
    EXPECT_EQ(sound.channelCount, 2);
    EXPECT_EQ(std::vector<float>(sound.channels[0].get(), sound.channels[0].get() + 4),
        (std::vector<float> {1, 2, 3, 0}));
    EXPECT_EQ(std::vector<float>(sound.channels[1].get(), sound.channels[1].get() + 4),
        (std::vector<float> {-1, -2, -3, 0}));
    EXPECT_TRUE(log.contains("stereo.wav is stereo"));
}

TEST(WavTest, OtherLayoutsAndHostileSizesGiveAnEmptySound)
{
    struct Case {
        const char* name;
        std::function<void(WavLayout&)> change;
        std::function<void(Bytes&)> damage;
    };
    // Byte offsets used below: 0 is the RIFF tag, 8 the WAVE tag and 16 to 19 the format chunk
    // size. The format body runs from 20 to 36, so 24 cuts inside it, and 40 keeps the data tag
    // but not its size. A data delta of 2 declares one sample more than is written.
    const std::vector<Case> cases = {
        {"8-bit", [](WavLayout& s) { s.bits = 8; s.blockAlign = 1; }, nullptr},
        {"24-bit", [](WavLayout& s) { s.bits = 24; s.blockAlign = 3; }, nullptr},
        {"float format", [](WavLayout& s) { s.format = 3; }, nullptr},
        {"three channels", [](WavLayout& s) { s.channels = 3; }, nullptr},
        {"wrong block alignment", [](WavLayout& s) { s.blockAlign = 4; }, nullptr},
        {"rate 0", [](WavLayout& s) { s.rate = 0; }, nullptr},
        {"chunk between fmt and data", [](WavLayout& s) { s.chunkBetween = "LIST"; }, nullptr},
        {"data size past the end", [](WavLayout& s) { s.dataSizeDelta = 2; }, nullptr},
        {"huge data size", [](WavLayout& s) { s.dataSizeDelta = 0x7ffffff0; }, nullptr},
        {"format size past the end", nullptr, [](Bytes& b) { b[16] = b[17] = b[18] = 0xff; b[19] = 0x7f; }},
        {"format chunk too small", [](WavLayout& s) { s.formatSize = 8; }, nullptr},
        {"not RIFF", nullptr, [](Bytes& b) { b[0] = 'X'; }},
        {"not WAVE", nullptr, [](Bytes& b) { b[8] = 'X'; }},
        {"cut in the format chunk", nullptr, [](Bytes& b) { b.resize(24); }},
        {"cut before data", nullptr, [](Bytes& b) { b.resize(40); }},
        {"empty file", nullptr, [](Bytes& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavLayout layout;
        // A case may change the layout, damage the built bytes, or both; null members are skipped.
        if (c.change)
            c.change(layout);
        Bytes wav = makeWav(layout);
        if (c.damage)
            c.damage(wav);
        LogCapture log;
        const LoadedSound sound = decodeWav(wav.data(), wav.size(), c.name);
        EXPECT_TRUE(sound.empty());
        EXPECT_EQ(sound.sampleCount, 0);
        EXPECT_EQ(sound.channelCount, 0);
        // Every rejection logs the same message.
        EXPECT_TRUE(log.contains("not a usable 16-bit PCM WAV file"));
    }
}

TEST(WavTest, FilesAreReadWholeAndAMissingFileIsEmpty)
{
    TempFolder temp;
    const Bytes wav = makeWav(WavLayout());
    std::ofstream(temp.path() / "beep.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // The file holds the default layout's five samples.
    EXPECT_EQ(loadWavFile((temp.path() / "beep.wav").string()).sampleCount, 5);
    LogCapture log;
    // A missing file gives an empty sound and a log line, not an exception.
    EXPECT_TRUE(loadWavFile((temp.path() / "missing.wav").string()).empty());
    EXPECT_TRUE(log.contains("missing.wav cannot be opened"));
}

} // namespace
} // namespace zemora::test
