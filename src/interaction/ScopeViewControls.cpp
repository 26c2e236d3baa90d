#include "interaction/ScopeViewControls.h"

#include "content/EventCodes.h"

#include <algorithm>

namespace zemora {

namespace {
constexpr std::int64_t kSlotInterval = 1000000;
} // namespace

ScopeViewControls::ScopeViewControls()
    : mSaturationEmitter(kSlotInterval)
    , mFogEmitter(kSlotInterval)
{
    mSaturationEmitter.setPending(makeEvent(event::kSaturation, kSourceSimulation, mSaturation));
    mFogEmitter.setPending(makeEvent(event::kFog, kSourceSimulation, mFog));
}

bool ScopeViewControls::apply(QueuedEvent& e)
{
    switch (e.code) {
    case event::kSuction:
        if (const bool* on = std::get_if<bool>(&e.payload))
            mSuctionOn = *on;
        return true;
    case event::kOxygen:
        if (const bool* on = std::get_if<bool>(&e.payload))
            mOxygenOn = *on;
        return true;
    case event::kAntiFog:
        if (const bool* on = std::get_if<bool>(&e.payload)) {
            mAntiFog = *on;
            if (mAntiFog) {
                mFogEmitter.setPending(makeEvent(event::kFog, kSourceSimulation, 0.0f));
                mFogEmitter.makeDue();
            }
        }
        return true;
    case event::kWipeLens:
        if (float* value = std::get_if<float>(&e.payload)) {
            *value = std::clamp(*value, 0.0f, 1.0f);
            if (*value > 0)
                mAntiFog = false;
            const float fog = (1.0f - *value) * latestFog();
            mFogEmitter.setPending(makeEvent(event::kFog, kSourceSimulation, fog));
            mFogEmitter.makeDue();
        }
        return true;
    case event::kSaturation:
        if (const float* value = std::get_if<float>(&e.payload))
            mSaturation = *value;
        return true;
    case event::kFog:
        if (const float* value = std::get_if<float>(&e.payload))
            mFog = *value;
        return true;
    default: return false;
    }
}

void ScopeViewControls::postDueEvents(std::int64_t now, const std::function<void(EventPtr)>& post)
{
    mSaturationEmitter.postIfDue(now, post);
    mFogEmitter.postIfDue(now, post);
}

void ScopeViewControls::setPendingSaturation(float saturation)
{
    mSaturationEmitter.setPending(makeEvent(event::kSaturation, kSourceSimulation, saturation));
}

float ScopeViewControls::latestFog() const
{
    const QueuedEvent* pending = mFogEmitter.pending();
    const float* fog = pending ? std::get_if<float>(&pending->payload) : nullptr;
    return fog ? *fog : mFog;
}

void ScopeViewControls::setPendingFog(float fog)
{
    mFogEmitter.setPending(makeEvent(event::kFog, kSourceSimulation, fog));
}

void ScopeViewControls::setPictureControls(float value)
{
    mFocus = mWhiteBalance = mBrightness = value;
}

void ScopeViewControls::fillActionState(ActionState& state) const
{
    state.suctionOn = mSuctionOn;
    state.oxygenOn = mOxygenOn;
    state.focus = mFocus;
    state.whiteBalance = mWhiteBalance;
    state.brightness = mBrightness;
}

} // namespace zemora
