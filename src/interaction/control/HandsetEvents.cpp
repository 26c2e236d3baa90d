#include "interaction/control/HandsetEvents.h"

#include "content/EventCodes.h"
#include "interaction/control/ControlMath.h"

#include <algorithm>
#include <cmath>

namespace zemora {
namespace {

std::int16_t toInt16(float value)
{
    if (!std::isfinite(value))
        return -1;
    return static_cast<std::int16_t>(std::clamp(std::trunc(value), -32768.0f, 32767.0f));
}

} // namespace

HandsetEvents::HandsetEvents(Post post)
    : mPost(std::move(post))
{
}

void HandsetEvents::moved(float insertionStep, float rotationStep, float angle)
{
    mPost(makeEvent(event::kScopeMotion, kSourceHandset,
                    ScopeMotionPayload{insertionStep, rotationStep, toInt16(angle)}));
}

void HandsetEvents::buttonPressed(int button)
{
    mPost(makeEvent(event::kButtonDown, kSourceHandset, static_cast<std::int16_t>(button)));
}

void HandsetEvents::buttonReleased(int button)
{
    mPost(makeEvent(event::kButtonUp, kSourceHandset, static_cast<std::int16_t>(button)));
}

void HandsetEvents::pressure(float value)
{
    mPost(makeEvent(event::kPressure, kSourceHandset, value));
}

void HandsetEvents::lever(float value)
{
    // A bend scaling of 0 has no lever curve: the lever does nothing rather than post a NaN.
    if (const std::optional<float> shaped = shapeLever(value, mLeverScaling.load()))
        mPost(makeEvent(event::kLever, kSourceHandset, *shaped));
}

void HandsetEvents::inserted(bool inserted)
{
    mPost(makeEvent(event::kInserted, kSourceHandset, inserted));
}

void HandsetEvents::errorLog(int severity, int code, const std::string& message)
{
    if (code == -1) // no handset found: an ordinary state, not worth an event
        return;
    if (severity == 1)
        mUnplugged.store(true);
    mPost(makeEvent(event::kHandsetLog, kSourceHandset,
                    HandsetLogPayload{static_cast<std::int16_t>(severity), static_cast<std::int16_t>(code), message}));
}

void HandsetEvents::signal(int code, const std::string& message)
{
    mPost(makeEvent(event::kHandsetSignal, kSourceHandset, IdTextPayload{code, message}));
}

} // namespace zemora
