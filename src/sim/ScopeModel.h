// The scope tube model: three copies of the tube state (the solver's, the published and the displayed), the
// inputs that drive it and the operations the frame loop, the deformer, recording and playback use.
//
// Threads: the frame thread writes the inputs (relaxed atomics) and the displayed state; the physics thread
// works on the solver state and publishes under the tube lock; the deformer samples the displayed state under
// the same lock. A new anchor pose is handed to the solver through the lock, never written into its state.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "sim/CollisionWorld.h"
#include "sim/SolverClock.h"
#include "sim/TubeParameters.h"
#include "sim/TubeState.h"

namespace zemora {

// The values recorded for playback, as the recording stores them.
struct TubeRecordingState {
    Vec3d tipPosition;
    Quatd tipOrientation;
    Quatd entryOrientation;
    std::vector<std::array<float, 3>> points;
    float length = 0.0f;
    float insertion = 0.0f;
    float bend = 0.0f;
    float rotation = 0.0f;
};

// The drawn tube surface (and debug geometry) follows the displayed state; the rendering layer implements it.
class TubeSurface {
public:
    virtual ~TubeSurface() = default;
    virtual void update(const TubeState& display) = 0;
};

// The displayed tube's pressures and motion, for the metrics and the pressure read-out: the motion the tube
// made, which trails the requested one while the walls are not ready and by at most one step per frame.
struct TubeReadings {
    float wallPressure = 0.0f;
    float tipPressure = 0.0f;
    float tipImpactAngle = 0.0f;  // degrees
    float insertion = 0.0f;
    float rotation = 0.0f;  // degrees
    float bend = 0.0f;      // degrees
};

class ScopeModel : public TubeLink {
public:
    // `world` may be null (no collidables yet); `clock` null means the steady clock.
    ScopeModel(const TubeParameters& params, const Vec3d& startPosition, const Quatd& startOrientation,
               CollisionWorld* world, SolverClock* clock = nullptr, const SolverBudget& budget = {});
    ~ScopeModel() override;

    void resetPose(const Vec3d& position, const Quatd& orientation);
    void updateFrame(float dt, float insertion, float bend, float rotation, int frameCredit);
    // One pass of the physics thread; true when the thread should go on at once.
    bool step();

    Vec3d getTipPosition() const;
    Quatd getTipOrientation() const;
    void sampleDisplayedTube(std::vector<TubePose>& out) const;
    TubeReadings readings() const;
    void setPlaybackShape(const Vec3d& tipPosition, const Quatd& tipOrientation, const Quatd& entryOrientation,
                          const std::vector<std::array<float, 3>>& points, float insertion, float length);
    void getRecordingState(TubeRecordingState& out) const;

    void setSurface(TubeSurface* surface) { mSurface = surface; }

    TubeInputs inputs() const override;
    void publish(const TubeState& solverState) override;

    std::atomic<int>& stopCounter() { return mStop; }
    std::recursive_mutex& tubeMutex() const { return mTubeMutex; }
    float solveTime() const { return mSolveTime.load(std::memory_order_relaxed); }

    // The solver's own state: the physics thread's, or a test's that runs `step` itself.
    TubeState& solverState() { return *mSolverState; }
    // Copies taken under the tube lock.
    void copyPublishedState(TubeState& out) const;
    void copyDisplayState(TubeState& out) const;

private:
    const TubeParameters& mParams;
    CollisionWorld* mWorld;
    std::unique_ptr<SolverClock> mOwnClock;
    SolverClock* mClock;
    TubeSurface* mSurface = nullptr;

    std::atomic<float> mSolveTime{0.0f};
    std::unique_ptr<TubeState> mSolverState;
    std::unique_ptr<TubeState> mPublishedState;
    std::unique_ptr<TubeState> mDisplayState;
    std::atomic<float> mInsertion{0.0f};
    std::atomic<float> mBend{0.0f};
    std::atomic<float> mRotation{0.0f};
    std::atomic<bool> mOverrideActive{false};
    Vec3d mOverridePosition;
    Quatd mOverrideOrientation;
    std::atomic<int> mStop{0};

    // A new anchor pose for the solver, taken over at its next pass.
    bool mPoseRequested = false;
    Vec3d mRequestedPosition;
    Quatd mRequestedOrientation;

    mutable std::recursive_mutex mTubeMutex;
};

} // namespace zemora
