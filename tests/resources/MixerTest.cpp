/*
 * Tests the software mixer by running SoundContext over a NullAudioOutput whose clock the test
 * sets by hand. Every 16-bit stereo frame written is compared with a reference built here: linear
 * interpolation of each voice, pan and volume gains, sums truncated toward zero and clamped to the
 * int16 range. The first mixOnce writes 2940 frames of latency; later passes extend the writing
 * only as the clock moves. Helpers build LoadedSound objects from float vectors and write WAV
 * files. The SoundDevice tests cover name lookup, a silent device without output, the ALSA "null"
 * device and joining the mixer thread on destruction.
 */
#include "platform/Log.h"
#include "platform/LogCapture.h"
#include "resources/AlsaAudioOutput.h"
#include "resources/NullAudioOutput.h"
#include "resources/SoundDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../platform/TempFolder.h"

namespace zemora::test {
namespace {

// A clock the test moves by hand, so every mix pass covers a known number of frames.
struct ManualClock {
    double seconds = 0.0;
    // The lambda captures this, so the ManualClock must outlive every output holding the returned
    // clock. The tests declare it before the output in the same scope.
    NullAudioOutput::Clock clock()
    {
        return [this] { return seconds; };
    }
};

// Buffers come from paddedFrames, so the mixer may read a little past sampleCount. A non-empty
// right vector makes the sound stereo.
LoadedSound makeSound(const std::vector<float>& left, int rate, const std::vector<float>& right = {})
{
    LoadedSound s;
    s.sampleCount = static_cast<int>(left.size());
    s.sampleRate = rate;
    s.channelCount = right.empty() ? 1 : 2;
    s.channels[0] = LoadedSound::allocate(LoadedSound::paddedFrames(s.sampleCount));
    std::copy(left.begin(), left.end(), s.channels[0].get());
    if (!right.empty()) {
        s.channels[1] = LoadedSound::allocate(LoadedSound::paddedFrames(s.sampleCount));
        std::copy(right.begin(), right.end(), s.channels[1].get());
    }
    return s;
}

// A one-second mono 16-bit WAV file of a steady non-zero level.
void writeToneWav(const std::string& path, int frames)
{
    std::ofstream out(path, std::ios::binary);
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out.write("RIFF", 4);
    // The RIFF size is 36 plus 2 data bytes per mono frame. The byte rate of 88200 is 44100 frames
    // times 2 bytes.
    put(36 + 2 * frames, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(44100, 4);
    put(88200, 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(2 * frames, 4);
    // A constant level of 1000 makes every mixed frame of the tone non-zero, which the shutdown
    // test waits for.
    for (int i = 0; i < frames; ++i)
        put(1000, 2);
}

// Value i is start + step × i; for example, ramp(3, 2, 10) gives 10, 12, 14.
std::vector<float> ramp(int count, float step, float start = 0.0f)
{
    std::vector<float> v;
    for (int i = 0; i < count; ++i)
        v.push_back(start + step * i);
    return v;
}

// What one voice adds to output frame i: linear interpolation between source frames, as heard.
struct Voice {
    const std::vector<float>* samples;
    int rate;
    float pitch;
    float leftGain;  // pan0 x volume0
    float rightGain; // pan1 x volume1
};

// The step f is the number of source frames per output frame, rate × pitch / 44100. The voice
// lasts floor(count / f) output frames, so 700 frames at 22050 Hz and pitch 1 give f = 0.5 and
// 1400 frames. Output frame 3 reads position 1.5, halfway between source frames 1 and 2. Past the
// last source frame, the next frame counts as 0.
double voiceSample(const Voice& v, int i)
{
    const double f = v.rate * static_cast<double>(v.pitch) / 44100.0;
    const int count = static_cast<int>(v.samples->size());
    const int frames = static_cast<int>(std::floor(count / f));
    if (i >= frames)
        return 0.0;
    const double p = i * f;
    const int k = static_cast<int>(p);
    const double next = k + 1 < count ? (*v.samples)[k + 1] : 0.0;
    return (*v.samples)[k] + (next - (*v.samples)[k]) * (p - k);
}

// Returns interleaved left/right frames. Voices are summed in double, truncated toward zero, then
// clamped. For example, two voices of gain 20 at −8000 sum to −320000 and clamp to −32768.
std::vector<std::int16_t> expectedFrames(const std::vector<Voice>& voices, int frameCount)
{
    std::vector<std::int16_t> out;
    for (int i = 0; i < frameCount; ++i) {
        double left = 0.0;
        double right = 0.0;
        for (const Voice& v : voices) {
            left += v.leftGain * voiceSample(v, i);
            right += v.rightGain * voiceSample(v, i);
        }
        out.push_back(static_cast<std::int16_t>(std::clamp(std::trunc(left), -32768.0, 32767.0)));
        out.push_back(static_cast<std::int16_t>(std::clamp(std::trunc(right), -32768.0, 32767.0)));
    }
    return out;
}

class MixerTest : public ::testing::Test {
protected:
    // The raw pointer is taken before ownership moves into the context. It stays valid as long as
    // mContext lives.
    MixerTest()
    {
        auto output = std::make_unique<NullAudioOutput>(mClock.clock());
        mOutput = output.get();
        mContext = std::make_unique<SoundContext>(std::move(output));
    }
    // Mixes once at the current time, then moves the clock on by `frames` output frames.
    void mixAndAdvance(int frames)
    {
        mContext->mixOnce();
        mClock.seconds += frames / 44100.0;
    }

    // mClock is declared first, so it is built before, and destroyed after, the output that calls
    // its lambda.
    ManualClock mClock;
    NullAudioOutput* mOutput;
    std::unique_ptr<SoundContext> mContext;
};

TEST_F(MixerTest, FirstPassFillsTheLatencyAndLaterPassesFollowTheCursor)
{
    mContext->mixOnce();
    // 2940 frames is one fifteenth of a second at 44.1 kHz.
    EXPECT_EQ(mContext->runningIndex(), 2940u);
    EXPECT_TRUE(mOutput->started());
    mContext->mixOnce();
    EXPECT_EQ(mContext->runningIndex(), 2940u); // the cursor has not moved
    mClock.seconds = 441 / 44100.0;
    mContext->mixOnce();
    // 441 frames later, rounded up so the target is a multiple of 16 bytes.
    EXPECT_EQ(mContext->runningIndex(), 2940u + 444u);
    // frames() keeps every frame ever written, two int16 values per frame.
    EXPECT_EQ(mOutput->frames().size(), 2u * (2940 + 444));
}

// Blocks land one after another in the one-second ring, wrapping at its end.
TEST_F(MixerTest, BlocksFollowEachOtherRoundTheRing)
{
    // The 100000-frame ramp outlasts all 70 passes. 70 × 997 = 69790 frames, more than the
    // 44100-frame ring, so writing wraps.
    LoadedSound sound = makeSound(ramp(100000, 0.25f, -12000.0f), 44100);
    ASSERT_TRUE(mContext->startSound(&sound, 1.0f, 1.0f, 0.5f, 1.0f));
    for (int pass = 0; pass < 70; ++pass)
        mixAndAdvance(997);
    const std::uint64_t written = mContext->runningIndex();
    ASSERT_GT(written, 44100u);
    const std::vector<std::int16_t> frames = mOutput->frames();
    const std::vector<std::int16_t> ring = mOutput->ring();
    ASSERT_EQ(frames.size(), 2 * written);
    // Only the last 44100 frames are still in the ring. Frame i sits at slot i mod 44100; older
    // frames have been overwritten.
    for (std::uint64_t i = written - 44100; i < written; ++i) {
        const std::size_t at = static_cast<std::size_t>(i % 44100);
        ASSERT_EQ(ring[2 * at], frames[2 * i]) << i;
        ASSERT_EQ(ring[2 * at + 1], frames[2 * i + 1]) << i;
    }
}

TEST_F(MixerTest, OutputMatchesTheExpectedBufferSampleBySample)
{
    const std::vector<float> beep = ramp(1000, 16.0f, -8000.0f);  // 44.1 kHz: one source frame per output frame
    const std::vector<float> low = ramp(700, -20.0f, 6000.0f);    // 22.05 kHz mono: interpolated halves
    const std::vector<float> high = ramp(1200, 8.0f, 100.0f);     // 22.05 kHz at pitch 2: one frame per frame
    struct Case {
        const char* name;
        std::vector<std::tuple<const std::vector<float>*, int, float, float>> plays; // samples, rate, volume, pitch
    };
    const std::vector<Case> cases = {
        {"one sound at its own rate", {{&beep, 44100, 1.0f, 1.0f}}},
        {"mono interpolation at half rate", {{&low, 22050, 1.0f, 1.0f}}},
        {"pitch 2 reads every source frame", {{&high, 22050, 0.5f, 2.0f}}},
        {"pitch 0.5 doubles the length", {{&beep, 44100, 2.0f, 0.5f}}},
        {"five voices added", {{&beep, 44100, 1.0f, 1.0f}, {&low, 22050, 0.5f, 1.0f}, {&high, 22050, 0.25f, 2.0f},
                                  {&beep, 44100, 0.75f, 0.5f}, {&low, 22050, 4.0f, 1.0f}}},
        {"loud voices saturate", {{&beep, 44100, 40.0f, 1.0f}, {&beep, 44100, 40.0f, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        auto output = std::make_unique<NullAudioOutput>(clock.clock());
        NullAudioOutput* out = output.get();
        SoundContext context(std::move(output));
        std::vector<LoadedSound> sounds;
        sounds.reserve(c.plays.size());
        std::vector<Voice> voices;
        for (const auto& [samples, rate, volume, pitch] : c.plays) {
            sounds.push_back(makeSound(*samples, rate));
            ASSERT_TRUE(context.startSound(&sounds.back(), volume, volume, 0.5f, pitch));
            // A pan of 0.5 gives each channel half its volume, so both reference gains are 0.5 ×
            // volume.
            voices.push_back({samples, rate, pitch, 0.5f * volume, 0.5f * volume});
        }
        context.mixOnce();
        // Every voice here ends within the first 2940 frames: 1000, 1400, 600 and 2000 output
        // frames. After one pass, nothing plays and all five slots are free again.
        EXPECT_EQ(out->frames(), expectedFrames(voices, 2940));
        EXPECT_EQ(context.playingCount(), 0);
        EXPECT_EQ(context.freeCount(), 5);
    }
}

TEST_F(MixerTest, PanAndVolumeSplitBetweenTheChannels)
{
    const std::vector<float> samples = ramp(100, 100.0f, 50.0f);
    LoadedSound sound = makeSound(samples, 44100);
    // The reference gives the left channel 0.75, which is (1 − 0.25) × 1, and the right channel 0.
    // The negative right volume must add nothing.
    ASSERT_TRUE(mContext->startSound(&sound, 1.0f, -3.0f, 0.25f, 1.0f));
    mContext->mixOnce();
    EXPECT_EQ(mOutput->frames(), expectedFrames({{&samples, 44100, 1.0f, 0.75f, 0.0f}}, 2940));
}

TEST_F(MixerTest, SoundsSpanPassesAndEndWhenTheirFramesRunOut)
{
    // 22.05 kHz mono, 3000 frames: 6000 output frames at pitch 1 (its recorded duration), 3000 at pitch 2.
    const std::vector<float> samples = ramp(3000, 2.0f, 10.0f);
    LoadedSound sound = makeSound(samples, 22050);
    for (const float pitch : {1.0f, 2.0f}) {
        SCOPED_TRACE(pitch);
        ManualClock clock;
        auto output = std::make_unique<NullAudioOutput>(clock.clock());
        NullAudioOutput* out = output.get();
        SoundContext context(std::move(output));
        ASSERT_TRUE(context.startSound(&sound, 1.0f, 1.0f, 0.5f, pitch));
        int passes = 0;
        // The cap of 100 passes turns a sound that never ends into a failure instead of an endless
        // loop.
        while (context.playingCount() > 0 && passes++ < 100) {
            context.mixOnce();
            clock.seconds += 1000 / 44100.0;
        }
        const std::vector<std::int16_t> frames = out->frames();
        int lastSounding = -1;
        for (size_t i = 0; i < frames.size() / 2; ++i)
            if (frames[2 * i] != 0)
                lastSounding = static_cast<int>(i);
        // The ramp starts at 10 and rises, so every played frame is non-zero and the last sounding
        // index marks the sound's length. For example, pitch 2 gives 3000.
        EXPECT_EQ(lastSounding + 1, static_cast<int>(6000 / pitch));
        const auto expected = expectedFrames({{&samples, 22050, pitch, 0.5f, 0.5f}}, static_cast<int>(frames.size() / 2));
        EXPECT_EQ(frames, expected);
    }
}

TEST_F(MixerTest, PoolHoldsFiveAndRefusesSoundsThatCannotPlay)
{
    // A step of 0 makes a constant 1.0 over 100000 frames, so all five voices are still playing
    // when the sixth is refused.
    LoadedSound sound = makeSound(ramp(100000, 0.0f, 1.0f), 44100);
    LoadedSound empty;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(mContext->startSound(&sound, 1.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_FALSE(mContext->startSound(&sound, 1.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_EQ(mContext->playingCount(), 5);
    EXPECT_EQ(mContext->freeCount(), 0);

    SoundContext other(std::make_unique<NullAudioOutput>(mClock.clock()));
    // Only a positive, finite pitch is accepted.
    for (const float pitch : {0.0f, -1.0f, NAN, INFINITY})
        EXPECT_FALSE(other.startSound(&sound, 1.0f, 1.0f, 0.5f, pitch));
    EXPECT_FALSE(other.startSound(&empty, 1.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_FALSE(other.startSound(nullptr, 1.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_EQ(other.freeCount(), 5);
}

TEST_F(MixerTest, AStepWiderThanTheLastFramesStillEndsTheSound)
{
    // 10 frames at 176.4 kHz: four source frames per output frame; the position stops at 8, short of the last
    // frame, and the sound must still give its slot back.
    LoadedSound sound = makeSound(ramp(10, 1000.0f), 176400);
    ASSERT_TRUE(mContext->startSound(&sound, 1.0f, 1.0f, 0.5f, 1.0f));
    mixAndAdvance(500);
    EXPECT_EQ(mContext->playingCount(), 0);
}

TEST_F(MixerTest, LoopedAndPausedSounds)
{
    LoadedSound sound = makeSound(ramp(100, 10.0f, 10.0f), 44100);
    // The sixth argument makes this sound loop; the seventh starts the second copy paused.
    ASSERT_TRUE(mContext->startSound(&sound, 1.0f, 1.0f, 0.5f, 1.0f, true));
    ASSERT_TRUE(mContext->startSound(&sound, 1.0f, 1.0f, 0.5f, 1.0f, false, true));
    for (int i = 0; i < 5; ++i)
        mixAndAdvance(1000);
    EXPECT_EQ(mContext->playingCount(), 2);
    const auto frames = mOutput->frames();
    // This bound proves the second pass wrote at least 100 frames, so the next two indices exist.
    ASSERT_GE(frames.size(), 2u * 2940 + 200);
    // Each pass starts the loop again at frame 0; the paused sound adds nothing.
    EXPECT_EQ(frames[2 * 2940], 5);
    EXPECT_EQ(frames[2 * (2940 + 99)], 500);
}

TEST_F(MixerTest, StereoSoundsRunSilentlyForTheirLength)
{
    // Both channels hold non-zero ramps, yet every output frame must stay 0. Meanwhile the voice
    // still uses its slot for 5000 frames.
    LoadedSound sound = makeSound(ramp(5000, 1.0f, 1000.0f), 44100, ramp(5000, -1.0f, -1000.0f));
    ASSERT_TRUE(mContext->startSound(&sound, 1.0f, 1.0f, 0.5f, 1.0f));
    mixAndAdvance(2000);
    EXPECT_EQ(mContext->playingCount(), 1); // 2940 of 5000 frames
    mixAndAdvance(2000);
    mixAndAdvance(2000);
    EXPECT_EQ(mContext->playingCount(), 0);
    for (const std::int16_t v : mOutput->frames())
        ASSERT_EQ(v, 0);
}

// Counts threads of this process whose comm matches. Linux limits comm to 15 characters, which
// "TinySoundMixer" fits within.
int threadsNamed(const std::string& name)
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        count += comm == name ? 1 : 0;
    }
    return count;
}

class SoundDeviceTest : public ::testing::Test {
protected:
    // Debug output is silenced for the device tests and turned back on afterwards.
    void SetUp() override { setDebugOutputEnabled(false); }
    void TearDown() override { setDebugOutputEnabled(true); }
};

TEST_F(SoundDeviceTest, PlayRecordsRequestsAndSkipsVolumeZeroAndUnknownNames)
{
    ManualClock clock;
    auto output = std::make_unique<NullAudioOutput>(clock.clock());
    NullAudioOutput* out = output.get();
    SoundDevice device(std::move(output), false);
    // A missing file still registers the name, with an empty sound. Only an empty name is refused.
    EXPECT_TRUE(device.loadSound("Beep", "/no/such/file.wav"));
    EXPECT_FALSE(device.loadSound("", "/no/such/file.wav"));
    ASSERT_NE(device.sound("Beep"), nullptr);
    EXPECT_TRUE(device.sound("Beep")->empty());

    clock.seconds = 1.5;
    device.play("Beep", 0.0f, 1.0f);
    device.play("Unknown", 1.0f, 1.0f);
    device.play("Beep", 0.5f, 1.25f);
    // The output records every play request, including volume 0 and unknown names, with the clock
    // time at the call.
    const auto plays = out->plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[2].name, "Beep");
    EXPECT_FLOAT_EQ(plays[2].volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[2].pitch, 1.25f);
    EXPECT_DOUBLE_EQ(plays[2].time, 1.5);
    EXPECT_EQ(device.context()->freeCount(), 5); // volume 0, unknown and empty sounds take no slot
}

TEST_F(SoundDeviceTest, AMissingOutputRunsSilently)
{
    std::string error;
    // Opening a device that does not exist returns null and fills in the error text.
    EXPECT_EQ(AlsaAudioOutput::open("zemora_no_such_device", error), nullptr);
    EXPECT_FALSE(error.empty());

    // With no output, loading and playing are still accepted, but there is no mixing context.
    SoundDevice silent(nullptr);
    EXPECT_TRUE(silent.isSilent());
    EXPECT_TRUE(silent.loadSound("Beep", "/no/such/file.wav"));
    silent.play("Beep", 1.0f, 1.0f);
    EXPECT_EQ(silent.context(), nullptr);
}

// ALSA's "null" device is part of every ALSA installation: the real output code runs against it.
TEST_F(SoundDeviceTest, AlsaOutputWritesWholeBlocksToTheNullDevice)
{
    std::string error;
    std::unique_ptr<AlsaAudioOutput> output = AlsaAudioOutput::open("null", error);
    ASSERT_NE(output, nullptr) << error;
    // Both cursors start at 1, so the test can tell that cursors() wrote them.
    std::uint32_t play = 1;
    std::uint32_t write = 1;
    ASSERT_TRUE(output->cursors(play, write));
    EXPECT_EQ(play, 0u);
    const std::vector<std::int16_t> block(2 * 2940, 100);
    EXPECT_EQ(output->write(0, block.data(), 2940), 2940u);
    output->start();
    ASSERT_TRUE(output->cursors(play, write));
    // The write cursor must lie inside the ring and on a whole-frame boundary.
    EXPECT_LT(write, kRingBytes);
    EXPECT_EQ(write % kBytesPerFrame, 0u);

    SoundContext context(std::move(output));
    context.mixOnce();
    EXPECT_GT(context.runningIndex(), 0u);
}

TEST_F(SoundDeviceTest, ShutdownWhilePlayingJoinsTheMixerThread)
{
    TempFolder temp;
    const std::string tone = (temp.path() / "tone.wav").string();
    writeToneWav(tone, 44100);
    auto output = std::make_unique<NullAudioOutput>();
    NullAudioOutput* out = output.get();
    auto device = std::make_unique<SoundDevice>(std::move(output));
    // Loading the same name twice keeps the first sound.
    ASSERT_TRUE(device->loadSound("Tone", tone));
    const LoadedSound* first = device->sound("Tone");
    EXPECT_EQ(first->sampleCount, 44100);
    ASSERT_TRUE(device->loadSound("Tone", "/another/file.wav"));
    EXPECT_EQ(device->sound("Tone"), first);
    device->play("Tone", 1.0f, 1.0f);
    bool sounding = false;
    // Spins until the mixer thread has written a frame of the tone, which proves the thread is
    // running and mixing.
    while (!sounding) {
        const auto frames = out->frames();
        sounding = std::any_of(frames.begin(), frames.end(), [](std::int16_t v) { return v != 0; });
        std::this_thread::yield();
    }
    EXPECT_EQ(device->context()->playingCount(), 1);
    EXPECT_TRUE(out->started());
    EXPECT_EQ(threadsNamed("TinySoundMixer"), 1);
    device.reset(); // joins the mixer thread while the tone still plays
    // A joined thread can stay listed for a moment: the kernel wakes the joiner before it reaps the task.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (threadsNamed("TinySoundMixer") != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(threadsNamed("TinySoundMixer"), 0);
}

} // namespace
} // namespace zemora::test
