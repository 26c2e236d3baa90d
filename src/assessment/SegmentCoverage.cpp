/*
 * Builds the segments to look into from the scene's areas and centre lines, then tracks frame by
 * frame which of their orifices the scope camera keeps in view long enough to count as a look.
 * configure turns the lesson's angles into cosines and calls start, which clears all session
 * state. frame accumulates procedure, inserted and mid-lumen time, and for each target times every
 * unbroken stretch in view. It hands a stretch that reaches the minimum time to look, which
 * assigns first-seen ranks and counts progression points and revisits.
 */
#include "assessment/SegmentCoverage.h"

#include <algorithm>
#include <cmath>

#include "assessment/VectorMath.h"
#include "assessment/WorldAreas.h"
#include "platform/Log.h"

namespace zemora {
namespace {

// Converts the lesson's angles from degrees to radians before taking their cosines.
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Nearer than this the camera is in the orifice itself: only the axis decides whether it looks in.
constexpr float kInsideOrifice = 0.5f;
// The session clock counts microseconds; a look held for the minimum time less a rounding error is long enough.
constexpr double kClockTolerance = 1e-6;

}  // namespace

std::vector<CoverageTarget> coverageTargets(const std::vector<std::string>& order, const WorldAreas& areas,
                                            const CentreLines& lines)
{
    std::vector<CoverageTarget> targets;
    for (const std::string& name : order) {
        CoverageTarget t;
        t.name = name;
        const WorldArea* area = areas.find(name);
        const int branch = lines.find(name);
        if (!area || area->spheres.empty()) {
            logFormat("Warning: the segment \"%s\" has no area in the scene; it can never be seen.", name.c_str());
        } else if (branch < 0) {
            logFormat("Warning: the segment \"%s\" has no centre line in the scene; it can never be seen.",
                      name.c_str());
        } else {
            const CentreLineBranch& b = lines.branches()[size_t(branch)];
            // The centre of the area's first sphere stands for the orifice, and the axis runs from
            // the branch's start to its end.
            t.orifice = area->spheres.front().centre;
            t.axis = normalised(b.end - b.start);
            t.valid = length(t.axis) > 0.0f;
        }
        // Invalid targets are kept as well, so target indices always match the lesson's order.
        targets.push_back(t);
    }
    return targets;
}

void SegmentCoverage::configure(const CoverageDefinition& definition, std::vector<CoverageTarget> targets,
                                CentreLines lines, float fieldOfView, const SightLine* sight)
{
    mDefinition = definition;
    mTargets = std::move(targets);
    mLines = std::move(lines);
    // The view cone is the lesson's angle but never wider than half the camera's field of view;
    // example: viewAngle 20 with a 30-degree field gives cos 15°. Comparing dot products against
    // these cosines needs no acos per test.
    mCosHalfView = std::cos(std::min(definition.viewAngle, 0.5f * fieldOfView) * kDegrees);
    mCosInto = std::cos(definition.intoAngle * kDegrees);
    mSight = sight;
    start();
}

void SegmentCoverage::start()
{
    // Resets every target's state and sizes the list to the configured targets.
    mTargetState.assign(mTargets.size(), TargetState{});
    mFirstFrame = true;
    mPrevious = 0.0;
    mEverInserted = false;
    mProcedureSeconds = 0.0;
    mInsertedSeconds = 0.0;
    mMidLumenSeconds = 0.0;
    mLooks.clear();
    // Set to -1 so that a first look at target 0, the first in the lesson's order, counts as
    // following the start.
    mLast = -1;
    mSeen = 0;
    mProgression = 0;
    mRevisited = 0;
}

bool SegmentCoverage::orificeInView(const CoverageTarget& target, const CoverageFrame& frame) const
{
    if (!target.valid)
        return false;
    const Vector3 toOrifice = target.orifice - frame.eye;
    const float d = length(toOrifice);
    if (d > mDefinition.viewDistance)
        return false;
    // Example: with the eye 0.3 from the orifice, the direction to it is unreliable, so only the
    // view direction is checked against the axis.
    if (d < kInsideOrifice)
        return dot(frame.view, target.axis) >= mCosInto;
    const Vector3 sight = toOrifice * (1.0f / d);
    // The orifice must lie inside the view cone, and the line of sight must run along the
    // segment's axis within the into-angle.
    if (dot(sight, frame.view) < mCosHalfView || dot(sight, target.axis) < mCosInto)
        return false;
    // The ray test last: it is by far the dearest, and few orifices get this far in one frame.
    return !(mSight && mSight->blocked(frame.eye, target.orifice));
}

void SegmentCoverage::look(int target)
{
    // Turning back to the segment looked at last is not a move: it gets no rank, no revisit and no
    // entry in the looks.
    if (target == mLast)
        return;
    TargetState& s = mTargetState[size_t(target)];
    // A rank of 0 means not yet seen; ranks follow the order of first looks: 1, 2, 3 …
    if (s.rank == 0) {
        s.rank = ++mSeen;
        // Example: after looks at 0 and then 1, a first look at 2 scores a progression point, but
        // a first look at 4 does not.
        if (target == mLast + 1)
            ++mProgression;
    } else if (!s.revisited) {
        s.revisited = true;
        ++mRevisited;
    }
    mLooks.push_back(target);
    mLast = target;
}

void SegmentCoverage::frame(const CoverageFrame& frame)
{
    // The first frame after start adds no time, because there is no earlier clock reading to
    // measure from.
    const double dt = mFirstFrame ? 0.0 : frame.now - mPrevious;
    mFirstFrame = false;
    mPrevious = frame.now;
    const float pose[] = {frame.tip.x,  frame.tip.y,  frame.tip.z,  frame.eye.x, frame.eye.y,
                          frame.eye.z,  frame.view.x, frame.view.y, frame.view.z};
    // A non-finite pose skips the frame, but the clock reading is already stored, so the next
    // frame's dt starts from it.
    for (float v : pose)
        if (!std::isfinite(v))
            return;
    // A clock that went backwards or is not finite also skips the frame, and the next frame
    // measures from this reading.
    if (!(dt >= 0.0) || !std::isfinite(frame.now))
        return;
    mEverInserted = mEverInserted || frame.inserted;
    // Procedure time keeps running after the scope is withdrawn, once it has been inserted.
    if (mEverInserted)
        mProcedureSeconds += dt;
    if (frame.inserted) {
        mInsertedSeconds += dt;
        if (mLines.distanceTo(frame.tip) <= mDefinition.midLumenDistance)
            mMidLumenSeconds += dt;
    }
    // Orifices that come into their minimum time in the same frame are looked at in the lesson's order.
    for (size_t i = 0; i < mTargets.size(); ++i) {
        TargetState& s = mTargetState[i];
        // A scope that is not inserted counts as out of view, which breaks any stretch in view.
        const bool inView = frame.inserted && orificeInView(mTargets[i], frame);
        if (!inView) {
            s.inView = false;
            // Leaving view ends the stretch, so coming back needs the full minimum time again.
            s.looked = false;
            continue;
        }
        if (!s.inView) {
            s.inView = true;
            s.since = frame.now;
        }
        // Example: with minimumSeconds 1.0 and in view since 10.0, a reading of 10.9999995 passes
        // thanks to the tolerance. The looked flag stops the same stretch from counting twice.
        if (!s.looked && frame.now - s.since + kClockTolerance >= mDefinition.minimumSeconds) {
            s.looked = true;
            look(int(i));
        }
    }
}

float SegmentCoverage::meanIntersegmentalSeconds() const
{
    // Example: 120 s of procedure with 8 segments seen gives 15 s.
    return mSeen > 0 ? float(mProcedureSeconds / mSeen) : 0.0f;
}

float SegmentCoverage::midLumenPercent() const
{
    return mInsertedSeconds > 0.0 ? float(100.0 * mMidLumenSeconds / mInsertedSeconds) : 0.0f;
}

}  // namespace zemora
