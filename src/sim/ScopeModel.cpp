/*
 * Keeps three tube states and moves data between them. The physics thread's step runs the solver
 * on its own state. The solver sends its results through publish into the published copy. The
 * frame thread's updateFrame eases the displayed copy toward the published one. Inputs cross
 * threads as relaxed atomics; pose requests, the published and displayed states and the playback
 * override are handled under the recursive tube lock. Playback sets an override that idles step
 * and makes the tip getters return the recorded pose until resetPose clears it.
 */
#include "sim/ScopeModel.h"

#include <algorithm>
#include <cmath>

namespace zemora {
namespace {

// Insertion limit while there is no collision world or it does not report all its entities ready.
const float kInsertionBeforeCollidablesReady = 4.0f;
// Largest insertion increase per frame; a decrease is applied in full, because the min bounds only
// the upward step.
const float kInsertionStepPerFrame = 4.0f;

} // namespace

ScopeModel::ScopeModel(const TubeParameters& params, const Vec3d& startPosition, const Quatd& startOrientation,
                       CollisionWorld* world, SolverClock* clock, const SolverBudget& budget)
    : mParams(params), mWorld(world)
{
    // Without a given clock the model owns a steady one, and mOwnClock keeps that clock alive as
    // long as the model.
    if (!clock) {
        mOwnClock = std::make_unique<SteadySolverClock>();
        clock = mOwnClock.get();
    }
    mClock = clock;
    mSolverState = std::make_unique<TubeState>(params);
    mPublishedState = std::make_unique<TubeState>(params);
    mDisplayState = std::make_unique<TubeState>(params);
    // Only the solver state is attached; the published and displayed copies are filled by publish,
    // updateFrame and setPlaybackShape.
    mSolverState->attachSolver(world, this, clock, budget);
    resetPose(startPosition, startOrientation);
}

ScopeModel::~ScopeModel() = default;

void ScopeModel::resetPose(const Vec3d& position, const Quatd& orientation)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
        mInsertion.store(0.0f, std::memory_order_relaxed);
        mBend.store(0.0f, std::memory_order_relaxed);
        mRotation.store(0.0f, std::memory_order_relaxed);
        mPoseRequested = true;
        mRequestedPosition = position;
        mRequestedOrientation = orientation;
        // The shown states snap to the pose only on the first pose (published position still the
        // default Vec3d) or when leaving playback; otherwise they keep easing toward the solver's
        // result.
        if (mPublishedState->mPosition == Vec3d{} || mOverrideActive.load()) {
            mPublishedState->reset(position, orientation, false);
            mDisplayState->reset(position, orientation, false);
        }
        mOverrideActive.store(false);
        mOverridePosition = Vec3d{};
        mOverrideOrientation = Quatd{};
    }
    // The surface follows the displayed state at once instead of waiting for the next frame.
    if (mSurface)
        mSurface->update(*mDisplayState);
}

TubeInputs ScopeModel::inputs() const
{
    return {mInsertion.load(std::memory_order_relaxed), mBend.load(std::memory_order_relaxed),
            mRotation.load(std::memory_order_relaxed)};
}

void ScopeModel::updateFrame(float dt, float insertion, float bend, float rotation, int frameCredit)
{
    if (mSurface)
        mSurface->update(*mDisplayState);
    if (!(mWorld && mWorld->allReady()))
        insertion = std::min(insertion, kInsertionBeforeCollidablesReady);
    const float current = mInsertion.load(std::memory_order_relaxed);
    // With current 10, a request of 20 gives 14 this frame, while a request of 3 gives 3 at once.
    mInsertion.store(current + std::min(insertion - current, kInsertionStepPerFrame), std::memory_order_relaxed);
    mBend.store(bend, std::memory_order_relaxed);
    mRotation.store(rotation, std::memory_order_relaxed);

    std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
    TubeState& shown = *mDisplayState;
    const TubeState& published = *mPublishedState;
    // k = exp(-30 dt) is the share of the old display that is kept: at dt = 1/60, k is about 0.61,
    // so about 39% of the gap closes per frame, and the same total closes per second at any frame
    // rate.
    const double k = std::exp(-30.0 * dt);
    const Vec3d entryPosition = published.mEntryPosition * (1.0 - k) + shown.mEntryPosition * k;
    const Quatd entryOrientation = slerp(published.mEntryOrientation, shown.mEntryOrientation, k);
    const double candidate = (1.0 - k) * published.mLength + k * shown.mLength;
    // The shown length may grow per frame by at most frameCredit plus, while wall pressure is
    // below 1, the missing pressure: length 50, credit 1 and pressure 0.25 allow at most 51.75.
    double ceiling = shown.mLength + frameCredit;
    if (shown.mWallPressure < 1.0f)
        ceiling += 1.0 - shown.mWallPressure;
    const double length = std::min(candidate, ceiling);

    // The chain is resampled to floor(length / spacing) points (51.75 with spacing 0.5 gives 103),
    // and the eased entry pose and length are set after the scalar copy so that they are the
    // values kept.
    shown.copyScalarsFrom(published);
    shown.resampleFrom(published, static_cast<int>(std::floor(length / shown.mSpacing)), k);
    shown.mEntryPosition = entryPosition;
    shown.mEntryOrientation = entryOrientation;
    shown.mLength = length;
    shown.updateFrames();
    shown.updateTipPose();
}

bool ScopeModel::step()
{
    // During playback the solver does not run, and returning false puts the physics thread into
    // its idle wait.
    if (mOverrideActive.load())
        return false;
    TubeState& solver = *mSolverState;
    {
        std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
        if (mPoseRequested) {
            // The solver resets itself to the target pose on its next pass.
            solver.mTargetPosition = mRequestedPosition;
            solver.mTargetOrientation = mRequestedOrientation;
            solver.mPosition = mRequestedPosition + Vec3d{1000.0, 0.0, 0.0};
            // The request is taken once; a second resetPose before this pass only replaces the
            // pending pose.
            mPoseRequested = false;
        }
    }
    const double start = mClock->now();
    const bool result = solver.solve();
    const double elapsed = mClock->now() - start;
    // Running average of solve seconds with weight 1/16 on the newest pass: starting from 0, a
    // steady 0.016 s reaches about 0.0064 after 8 passes.
    mSolveTime.store(static_cast<float>(elapsed * 0.0625 + mSolveTime.load(std::memory_order_relaxed) * 0.9375),
                     std::memory_order_relaxed);
    if (result)
        return true;
    std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
    // A finished solve still asks for prompt passes while the displayed tip's z differs from the
    // solver's by more than 0.01.
    return std::fabs(solver.mTipPosition.z - mDisplayState->mTipPosition.z) > 0.01;
}

void ScopeModel::publish(const TubeState& solverState)
{
    std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
    mPublishedState->copyFrom(solverState);
}

Vec3d ScopeModel::getTipPosition() const
{
    std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
    if (mOverrideActive.load())
        return mOverridePosition;
    // The reported tip lies 0.5 units beyond the displayed tip along the tip's local Z axis.
    return mDisplayState->mTipPosition + mDisplayState->mTipOrientation.zAxis() * 0.5;
}

Quatd ScopeModel::getTipOrientation() const
{
    std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
    if (mOverrideActive.load())
        return mOverrideOrientation;
    return mDisplayState->mTipOrientation;
}

TubeReadings ScopeModel::readings() const
{
    std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
    const TubeState& shown = *mDisplayState;
    return {shown.mWallPressure, shown.mTipPressure, shown.mTipImpactAngle,
            shown.mInsertion,    shown.mRotation,    shown.mBend};
}

void ScopeModel::sampleDisplayedTube(std::vector<TubePose>& out) const
{
    std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
    const TubeState& shown = *mDisplayState;
    const double length = shown.mLength;
    // One pose per whole unit of length, taken backward from the tip: length 3.2 gives 4 poses at
    // 3.2, 2.2, 1.2 and 0.2, each divided by the spacing to a chain coordinate; a negative length
    // gives none.
    const int count = std::max(0, static_cast<int>(std::ceil(length)));
    out.resize(count);
    for (int i = 0; i < count; ++i)
        shown.samplePose((length - i) / shown.mSpacing, out[i].position, out[i].orientation);
}

void ScopeModel::setPlaybackShape(const Vec3d& tipPosition, const Quatd& tipOrientation,
                                  const Quatd& entryOrientation, const std::vector<std::array<float, 3>>& points,
                                  float insertion, float length)
{
    // The whole change holds the tube lock: the displayed chain is resized while the deformer may sample it.
    std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
    mOverridePosition = tipPosition;
    mOverrideOrientation = tipOrientation;
    // Once set, the override stops step from solving and switches both tip getters to the recorded
    // pose.
    mOverrideActive.store(true);
    // A local state holds the recorded points, so that the shown chain is resampled from them the
    // same way as from a published state.
    TubeState recorded(mParams);
    recorded.mSpacing = mDisplayState->mSpacing;
    for (const std::array<float, 3>& p : points)
        recorded.mPoints.push_back({p[0], p[1], p[2]});
    TubeState& shown = *mDisplayState;
    shown.mInsertion = insertion;
    shown.mLength = length;
    shown.mEntryOrientation = entryOrientation;
    shown.resampleFrom(recorded, static_cast<int>(std::floor(length / shown.mSpacing)), 0.5);
    shown.updateFrames();
    if (mSurface)
        mSurface->update(shown);
    // The published state takes the same scalars and the raw recorded points, so getRecordingState
    // returns what is being played.
    mPublishedState->copyScalarsFrom(shown);
    mPublishedState->mPoints = recorded.mPoints;
    mPublishedState->updateFrames();
}

void ScopeModel::getRecordingState(TubeRecordingState& out) const
{
    std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
    const TubeState& p = *mPublishedState;
    out.tipPosition = p.mTipPosition;
    out.tipOrientation = p.mTipOrientation;
    out.entryOrientation = p.mEntryOrientation;
    out.points.clear();
    for (const Vec3d& v : p.mPoints)
        out.points.push_back({static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
    out.length = static_cast<float>(p.mLength);
    out.insertion = p.mInsertion;
    out.bend = p.mBend;
    out.rotation = p.mRotation;
}

void ScopeModel::copyPublishedState(TubeState& out) const
{
    std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
    out.copyFrom(*mPublishedState);
}

void ScopeModel::copyDisplayState(TubeState& out) const
{
    std::lock_guard<std::recursive_mutex> lock(mTubeMutex);
    out.copyFrom(*mDisplayState);
}

} // namespace zemora
