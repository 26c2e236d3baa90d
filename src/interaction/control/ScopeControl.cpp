#include "interaction/control/ScopeControl.h"

#include "content/EventCodes.h"
#include "interaction/control/ControlMath.h"

#include <algorithm>
#include <cmath>

namespace zemora {

ScopeControl::ScopeControl(Post post)
    : mPost(std::move(post))
{
}

void ScopeControl::setScaling(const GlobalConfig& config)
{
    mMouse = config.mouseScope;
    mHid = config.hidScope;
    mKeyboard = config.keyboardScope;
}

void ScopeControl::setScope(const ScopeLimits* limits)
{
    mHasScope = limits != nullptr;
    if (limits)
        mLimits = *limits;
}

std::optional<bool> ScopeControl::takePendingInserted()
{
    std::optional<bool> pending = mPendingInserted;
    mPendingInserted.reset();
    return pending;
}

void ScopeControl::applyScopeMotion(const ScopeMotionPayload& m, int source)
{
    const bool fromHandset = source == kSourceHandset;
    if (mServiceCodeEntry || mInputsPaused || !mHasScope)
        return;
    if (fromHandset && m.angle < 0 && !mAngleSynced)
        return;
    if (!std::isfinite(m.insertion) || !std::isfinite(m.rotation))
        return;
    const float f = fromHandset ? mHid.move * m.insertion : -mMouse.move * mInsertSpeed * m.insertion;
    const float e = fromHandset ? -mHid.rotate * m.rotation : mMouse.rotate * mTwistSpeed * m.rotation;
    if (!mScopeInserted && f > 0) {
        // The scope goes in first; the same motion follows it through the queue.
        mPost(makeEvent(event::kInserted, source, true));
        mPost(makeEvent(event::kScopeMotion, source, m));
        return;
    }
    mPendingTwist += e;
    mPendingInsert += f;
    if (fromHandset && (mAngleSynced || m.angle >= 0))
        applyHandsetAngle(m.angle, e, f);
}

void ScopeControl::applyHandsetAngle(float angle, float e, float f)
{
    // mLastAngle keeps the handset's own reading; the inversion is applied to every use of it, so a motion
    // without an angle does not turn the stored one over again.
    const float raw = angle < 0 ? mLastAngle : wrapDegrees(angle);
    const float l = mScopeInverted ? wrapDegrees(raw - 180.0f) : raw;
    float target = 360.0f - l;
    if (!mAngleSynced) {
        if (target < 30.0f || target > 330.0f)
            target = 0.0f;
        else if (target > 150.0f && target < 210.0f)
            target = 180.0f;
    }
    const float current = wrapDegrees(mTotalTwist + mPendingTwist);
    if (target > current + 180.0f)
        target -= 360.0f;
    else if (target < current - 180.0f)
        target += 360.0f;
    mAngleError = current - target;
    if (!mAngleSynced) {
        mPendingTwist -= mAngleError;
        mAngleError = 0;
        mAngleSynced = true;
        mPendingInsert += 10.0f;
    }
    mLastAngle = raw;

    // The remaining error is worked off while the trainee moves, so the picture never jumps.
    if (mAngleError != 0) {
        const float step = std::fabs(e * 0.5f) + std::fabs(f * 0.33333334f);
        const float m = std::min(std::fabs(mAngleError), step);
        const float towardsZero = mAngleError > 0 ? -m : m;
        mAngleError += towardsZero;
        mPendingTwist += towardsZero;
    }
}

void ScopeControl::applyLever(float v, int source)
{
    if (mServiceCodeEntry || !std::isfinite(v))
        return;
    const bool fromHandset = source == kSourceHandset;
    if (mInputsPaused) {
        mLeverSelect = fromHandset ? -mHid.bend * v : v;
        return;
    }
    if (!mHasScope)
        return;
    if (fromHandset) {
        // The lever sets the bend absolutely.
        const float d = std::clamp(-mHid.bend * v, -1.0f, 1.0f);
        mPendingBend = (d > 0 ? mLimits.upBend : mLimits.downBend) * d - mBendAccumulator;
    } else {
        mPendingBend += -mBendSpeed * v * mMouse.bend;
    }
}

ScopeControl::Button5 ScopeControl::applyPressure(float p)
{
    if (mServiceCodeEntry || mInputsPaused || !std::isfinite(p))
        return Button5::None;
    if (mPressureDown) {
        if (p < 0.5f) {
            mPressureDown = false;
            return Button5::Released;
        }
    } else if (p >= 0.5f) {
        mPressureDown = true;
        return Button5::Pressed;
    }
    return Button5::None;
}

ScopeControl::InsertedResult ScopeControl::applyInserted(bool inserted, bool fromHandset, bool playback)
{
    InsertedResult result;
    if (mServiceCodeEntry)
        return result;
    if (mInputsPaused) {
        mPendingInserted = inserted;
        return result;
    }
    if (inserted && (fromHandset || !mScopeInserted)) {
        // A key that pushed the scope in is still held: its rate stays, or the scope would stop one frame
        // after entering while the key is down.
        const float insertRate = mInsertRate, twistRate = mTwistRate, bendRate = mBendRate;
        resetScopeMotion(mInsertDepth);
        mInsertRate = insertRate;
        mTwistRate = twistRate;
        mBendRate = bendRate;
        result.motionReset = true;
    }
    if (inserted == mScopeInserted)
        return result;
    mScopeInserted = inserted;
    result.changed = true;
    if (!playback && !inserted) {
        resetScopeMotion(0.0f);
        result.motionReset = true;
    }
    return result;
}

void ScopeControl::resetScopeMotion(float depth)
{
    mInsertRate = mTwistRate = mBendRate = 0;
    mPendingInsert = mPendingTwist = mPendingBend = 0;
    mTotalTwist = 0;
    mBendAccumulator = mBendAngle = 0;
    mInsertDepth = depth;
}

void ScopeControl::setKeyMotion(int axis, float direction)
{
    switch (axis) {
    case 0: mInsertRate = direction * mKeyboard.move * mInsertSpeed; break;
    case 1: mTwistRate = direction * mKeyboard.rotate * mTwistSpeed; break;
    case 2: mBendRate = direction * mKeyboard.bend * mBendSpeed; break;
    default: break;
    }
}

void ScopeControl::clearKeyRates()
{
    mInsertRate = mTwistRate = mBendRate = 0;
}

std::optional<ScopeInput> ScopeControl::integrate(float t, const JoystickAxes& axes)
{
    // A zero or broken frame time would hand the scope model a step it divides by; the pending motion waits
    // for the next frame instead.
    if (!std::isfinite(t) || t <= 0.0f || t > 5.0f || !mHasScope)
        return std::nullopt;
    t = std::min(t, 0.1f);

    mTotalTwist += mTwistRate * t + mPendingTwist + joystickAxisResponse(axes.twist) * 128.0f * t;
    mPendingTwist = 0;

    const float j = joystickAxisResponse(axes.insert);
    const float delta = mInsertRate * t + mPendingInsert - (j < 0 ? -1.0f : 1.0f) * j * j * 64.0f * t;
    mInsertDepth = std::min(mInsertDepth + delta, mLimits.length);
    mPendingInsert = 0;
    if (mScopeInserted && mInsertDepth <= 0)
        mPost(makeEvent(event::kInserted, kSourceUser, false));
    if (!mScopeInserted && mInsertDepth > 0)
        mPost(makeEvent(event::kInserted, kSourceUser, true));
    if (!mScopeInserted && mInsertDepth <= 0)
        mInsertDepth = 0;

    const float bendDelta = mBendRate * t + mPendingBend - joystickAxisResponse(axes.bend) * 128.0f * t;
    mPendingBend = 0;
    if (bendDelta != 0) {
        const float m = std::max(mLimits.upBend, mLimits.downBend);
        const float accumulator = std::clamp(mBendAccumulator + bendDelta, -std::max(m, 0.0f), std::max(m, 0.0f));
        // A scope that cannot bend keeps its tip straight instead of dividing by a zero range.
        if (const std::optional<float> angle =
                zemora::bendAngle(accumulator, mLimits.upBend, mLimits.downBend, mLimits.bendExponent)) {
            mBendAccumulator = accumulator;
            mBendAngle = *angle;
        }
    }

    mInsertDepth = std::min(mInsertDepth, mLimits.length);
    // Below 0 only for the frame before the withdrawal is applied; the shaft is out either way.
    if (mInsertDepth <= 0)
        mTotalTwist = 0;

    if (!std::isfinite(mTotalTwist) || !std::isfinite(mInsertDepth)) {
        resetScopeMotion(std::isfinite(mInsertDepth) ? mInsertDepth : 0.0f);
        return std::nullopt;
    }
    ScopeInput input;
    input.depth = std::max(mInsertDepth, 0.0f);
    input.twist = mTotalTwist;
    input.bend = mBendAngle;
    input.frameSeconds = t;
    input.inserted = mScopeInserted;
    return input;
}

} // namespace zemora
