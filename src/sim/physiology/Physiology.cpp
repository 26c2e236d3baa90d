#include "sim/physiology/Physiology.h"

#include <algorithm>
#include <cmath>

#include "sim/physiology/ChannelCheck.h"
#include "sim/physiology/PhysiologyWave.h"

namespace zemora {

namespace {

constexpr int kHeartbeat = 0;
constexpr int kBreathing = 1;
constexpr int kSwallowing = 2;
constexpr float kRest = 0.01f;                 // below this breathing and swallowing count as at rest
constexpr float kDeepBreathSeconds = 6.0f;
constexpr float kNumbBreathing = 0.3f;         // shallow breathing once the throat is numb

} // namespace

Physiology::Physiology(const PhysiologyChannels& channels) : mChannels(checkChannels(channels)) {}

const PhysiologyChannelDefinition* Physiology::channel(const std::string& name) const
{
    for (const PhysiologyChannelDefinition& c : mChannels)
        if (c.name == name)
            return &c;
    return nullptr;
}

void Physiology::startDeepBreath(std::int32_t sessionMilliseconds)
{
    mDeepBreathRequested = false;
    mDeepBreathStart = static_cast<std::int64_t>(sessionMilliseconds) * 1000;
}

void Physiology::sprayLidocaine(std::int64_t nowMicroseconds, bool insideSprayArea)
{
    mLidocaineLastTime = nowMicroseconds;
    mLidocaineInArea = insideSprayArea;
    if (insideSprayArea && mLidocaineFirstTime == 0)
        mLidocaineFirstTime = nowMicroseconds;
}

void Physiology::resetSession()
{
    mDeepBreathRequested = false;
    mDeepBreathStart = 0;
    mLidocaineFirstTime = 0;
    mLidocaineLastTime = 0;
    mLidocaineInArea = false;
    mLidocainePhase = LidocainePhase::None;
}

LidocainePhase Physiology::lidocainePhaseAt(double t, float& fade) const
{
    fade = 0.0f;
    if (mLidocaineFirstTime == 0)
        return LidocainePhase::None;
    // t holds whole milliseconds up to rounding; rounding keeps 2.999999 s from reading as 2999 ms.
    const std::int64_t delta = std::llround(t * 1000.0) - mLidocaineFirstTime / 1000;
    if (delta <= 2999)
        return LidocainePhase::Numbing;
    if (delta <= 4999) {
        fade = (delta - 3000) * 0.0005f;
        return LidocainePhase::Fading;
    }
    return LidocainePhase::Numb;
}

float Physiology::heartbeat(float t) const
{
    const float p = mChannels[kHeartbeat].cycleSeconds;
    // A strong beat followed by a weaker one.
    return std::min(physiologyWave(false, t, p, 30.0f, 0.0f, 1.0f, 1.0f) +
                        physiologyWave(false, t, p, 15.0f, 0.875f, 0.6f, 0.6f),
                    1.0f);
}

float Physiology::breathingBase(float t) const
{
    return physiologyWave(false, t, mChannels[kBreathing].cycleSeconds, 4.0f, 0.0f, 1.0f, 1.0f);
}

float Physiology::swallowing(float t) const
{
    // Two pulse trains whose periods differ by 1.7 make the swallows irregular.
    const float p = mChannels[kSwallowing].cycleSeconds;
    return std::min(physiologyWave(false, t, 1.7f * p, 100.0f, 0.0f, 10.0f, 1.0f) +
                        physiologyWave(false, t, p, 100.0f, 0.0f, 10.0f, 1.0f),
                    1.0f);
}

void Physiology::updatePhysiology(const PhysiologyFrame& frame, PhysiologyEvents& events)
{
    const std::int64_t sessionMilliseconds = frame.sessionMicroseconds / 1000;
    double t = sessionMilliseconds * 0.001;
    if (!frame.playback && t == 0.0) {
        mPhysiologyClock += frame.frameTime;
        t = mPhysiologyClock;
    }
    if (!frame.running)
        return;

    float fade = 0.0f;
    mLidocainePhase = lidocainePhaseAt(t, fade);

    const float ft = static_cast<float>(t);
    const float h = heartbeat(ft);
    const float o = breathingBase(ft);
    // Lidocaine holds the throat closed while it numbs, lets go as it fades and stills it once numb.
    float s;
    if (mLidocainePhase == LidocainePhase::Numbing)
        s = 1.0f;
    else if (mLidocainePhase == LidocainePhase::Numb)
        s = 0.0f;
    else if (mLidocainePhase == LidocainePhase::Fading && fade > 0.0f)
        s = 1.0f - fade;
    else
        s = swallowing(ft);
    // Breathing pauses while the patient swallows.
    float w = (1.0f - s) * (1.0f - s) * o;

    // A requested deep breath waits for the end of an exhalation and of any swallow.
    if (mDeepBreathRequested && w < kRest && s < kRest)
        events.postDeepBreathStart(static_cast<std::int32_t>(sessionMilliseconds));

    if (mDeepBreathStart != 0) {
        const float e = ((frame.sessionMicroseconds - mDeepBreathStart) / 1000) * 0.001f;
        if (e <= kDeepBreathSeconds) {
            w = std::min(physiologyWave(true, e, kDeepBreathSeconds, 7.0f, 0.75f, 1.0f, 1.0f), 1.0f);
            s = 0.0f;
        } else if (w < kRest && s < kRest) {
            mDeepBreathStart = 0;
            events.deepBreathEnded();
        } else {
            // Held still until the regular cycle reaches rest, so that it resumes without a jump.
            w = 0.0f;
            s = 0.0f;
        }
    }

    WeightVector channel{h * mChannels[kHeartbeat].magnitude, w * mChannels[kBreathing].magnitude,
                         s * mChannels[kSwallowing].magnitude, 0.0f};
    if (mPhysiologyFrozen)
        channel = WeightVector{};

    WeightVector working = channel;
    for (int i = 0; i < 3; ++i)
        working[i] *= mChannels[i].magnitude;
    if (working[kSwallowing] != 0.0f)
        working[kBreathing] *= 1.0f - channel[kSwallowing];
    if (mLidocainePhase == LidocainePhase::Numb)
        working[kBreathing] *= kNumbBreathing;

    mVocalCordsClosed = working[kSwallowing] > 0.5f;
    mWeights.publish(channel, working);
}

} // namespace zemora
