#pragma once
// Turns scope events and held keys into the scope input of each frame. Events from the handset, the mouse and
// the keyboard add to pending accumulators as they are applied; once per frame `integrate` folds those and the
// key rates into insertion depth, twist and bend. Main thread only.
#include "content/GlobalConfig.h"
#include "interaction/QueuedEvent.h"
#include "interaction/control/ScopeInput.h"

#include <functional>
#include <optional>

namespace zemora {

// The scope as the integrator needs it.
struct ScopeLimits {
    float length = 500.0f;
    float upBend = 90.0f;
    float downBend = 90.0f;
    float bendExponent = 1.0f;
};

// Joystick axes 2, 3 and 4 as raw values (0 without a joystick).
struct JoystickAxes {
    int bend = 0;   // axis 2
    int twist = 0;  // axis 3
    int insert = 0; // axis 4
};

class ScopeControl {
public:
    using Post = std::function<void(EventPtr)>;
    enum class Button5 { None, Pressed, Released };

    explicit ScopeControl(Post post);

    void setScaling(const GlobalConfig& config);
    // Null: the lesson has no scope, and nothing moves.
    void setScope(const ScopeLimits* limits);
    bool hasScope() const { return mHasScope; }
    // Service-code entry withholds every scope input.
    void setServiceCodeEntry(bool on) { mServiceCodeEntry = on; }
    // A goal pauses the scope inputs (a question). An inserted state that arrives meanwhile waits: the caller
    // applies `takePendingInserted` when the inputs resume.
    void setInputsPaused(bool paused) { mInputsPaused = paused; }
    std::optional<bool> takePendingInserted();
    bool inputsPaused() const { return mInputsPaused; }
    void setScopeInverted(bool inverted) { mScopeInverted = inverted; }
    bool scopeInverted() const { return mScopeInverted; }

    // 10002: insertion and rotation steps; the handset also gives its absolute shaft angle (negative when unknown).
    void applyScopeMotion(const ScopeMotionPayload& motion, int source);
    // 5005: the handset lever sets the bend; the mouse wheel adds to it.
    void applyLever(float value, int source);
    // 5006: grip pressure acts as button 5.
    Button5 applyPressure(float value);
    // 2007: resets the scope motion when the scope goes in (or the handset says so) and, outside playback, when
    // it comes out.
    struct InsertedResult {
        bool motionReset = false;
        bool changed = false;
    };
    InsertedResult applyInserted(bool inserted, bool fromHandset, bool playback);
    // All rates, pending deltas, twist and bend to 0, the depth to the given value.
    void resetScopeMotion(float depth);

    // Movement keys: axis 0 insertion, 1 twist, 2 bend; direction -1, 0 (released) or +1.
    void setKeyMotion(int axis, float direction);
    // The window lost the focus: no key counts as held.
    void clearKeyRates();

    // Once per frame; none when the frame hands nothing to the scope model (no scope, a frame time of 0,
    // not finite or above 5 s). Posts 2007 when the depth crosses 0.
    std::optional<ScopeInput> integrate(float frameSeconds, const JoystickAxes& axes);

    float insertDepth() const { return mInsertDepth; }
    float totalTwist() const { return mTotalTwist; }
    float bendAngle() const { return mBendAngle; }
    float bendAccumulator() const { return mBendAccumulator; }
    bool scopeInserted() const { return mScopeInserted; }
    bool angleSynced() const { return mAngleSynced; }
    float angleError() const { return mAngleError; }
    float leverSelect() const { return mLeverSelect; }
    float insertRate() const { return mInsertRate; }
    float twistRate() const { return mTwistRate; }
    float bendRate() const { return mBendRate; }

private:
    void applyHandsetAngle(float angle, float twistStep, float insertStep);

    Post mPost;
    ScopeInputScaling mMouse, mHid, mKeyboard;
    ScopeLimits mLimits;
    bool mHasScope = false;
    bool mServiceCodeEntry = false;
    bool mInputsPaused = false;
    bool mScopeInverted = false;
    std::optional<bool> mPendingInserted;

    float mInsertSpeed = 15.0f, mTwistSpeed = 20.0f, mBendSpeed = 20.0f;
    float mInsertRate = 0, mTwistRate = 0, mBendRate = 0;
    float mPendingInsert = 0, mPendingTwist = 0, mPendingBend = 0;
    float mInsertDepth = 0, mTotalTwist = 0, mBendAccumulator = 0, mBendAngle = 0;
    bool mScopeInserted = false;
    bool mAngleSynced = false;
    float mAngleError = 0, mLastAngle = 0;
    float mLeverSelect = 0;
    bool mPressureDown = false;
};

} // namespace zemora
