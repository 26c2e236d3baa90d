// The patient's heartbeat, breathing and swallowing: per frame the three channels become weights, shaped by a
// requested deep breath and by lidocaine, and are published for the poses and the tissue caches.
#pragma once

#include <cstdint>
#include <string>

#include "content/PhysiologyChannels.h"
#include "sim/physiology/PhysiologyEvents.h"
#include "sim/physiology/PhysiologyWeights.h"

namespace zemora {

enum class LidocainePhase { None, Numbing, Fading, Numb };

// What one frame of the frame listener passes in.
struct PhysiologyFrame {
    std::int64_t sessionMicroseconds = 0;
    float frameTime = 0.0f;  // seconds
    bool playback = false;   // a recording is being played back
    bool running = false;    // the lesson's session runs (not in the menus, not loading)
};

class Physiology {
public:
    // The lesson's channels; unusable periods are logged and their channels turned off.
    explicit Physiology(const PhysiologyChannels& channels);

    // The channel with that name, or null.
    const PhysiologyChannelDefinition* channel(const std::string& name) const;
    const PhysiologyChannels& channels() const { return mChannels; }

    // The per-frame update; outside a running session the weights keep their last values.
    void updatePhysiology(const PhysiologyFrame& frame, PhysiologyEvents& events);

    // DEEP_BREATH: the deep breath starts at the next rest of breathing and swallowing.
    void requestDeepBreath() { mDeepBreathRequested = true; }
    // The deep-breath start event with its session time in whole milliseconds.
    void startDeepBreath(std::int32_t sessionMilliseconds);
    // LIDOCAINE: only the first spray inside the spray area starts numbing; every spray restarts the overlay.
    void sprayLidocaine(std::int64_t nowMicroseconds, bool insideSprayArea);
    // Developer toggle: every weight held at 0.
    void setFrozen(bool frozen) { mPhysiologyFrozen = frozen; }
    // A new session: no deep breath and no lidocaine.
    void resetSession();

    const PhysiologyWeights& weights() const { return mWeights; }
    bool vocalCordsClosed() const { return mVocalCordsClosed; }
    bool deepBreathRequested() const { return mDeepBreathRequested; }
    bool deepBreathRunning() const { return mDeepBreathStart != 0; }
    std::int64_t lidocaineLastTime() const { return mLidocaineLastTime; }
    bool lidocaineInArea() const { return mLidocaineInArea; }
    LidocainePhase lidocainePhase() const { return mLidocainePhase; }

private:
    LidocainePhase lidocainePhaseAt(double t, float& fade) const;
    float heartbeat(float t) const;
    float breathingBase(float t) const;
    float swallowing(float t) const;

    PhysiologyChannels mChannels;
    PhysiologyWeights mWeights;
    bool mVocalCordsClosed = false;
    bool mDeepBreathRequested = false;
    std::int64_t mDeepBreathStart = 0;
    std::int64_t mLidocaineFirstTime = 0;
    std::int64_t mLidocaineLastTime = 0;
    bool mLidocaineInArea = false;
    LidocainePhase mLidocainePhase = LidocainePhase::None;
    bool mPhysiologyFrozen = false;
    // Drives the waves while the session clock reads zero, so the patient breathes in the menus' preview.
    float mPhysiologyClock = 0.0f;
};

} // namespace zemora
