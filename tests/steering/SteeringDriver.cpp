#include "SteeringDriver.h"

#include <algorithm>
#include <cmath>

namespace zemora {
namespace {

const double kDegrees = 180.0 / 3.14159265358979323846;

// Searching the tip's place along the line from its last place keeps it on its own branch where two run close.
const double kSearchBack = 6.0;
const double kSearchAhead = 20.0;
// Twisting is left alone while the aim lies within this angle of the bending plane's side.
const double kLateralDeadBand = 2.0;
// Beyond this bend the tip counts as bent to one side.
const double kBentTip = 10.0;
// Far off the aim, a jammed tip cannot turn: the trainee eases the scope back while working the lever.
const double kBackOffFactor = 1.5;
// Share of the bend kept when drawing back after a stall.
const double kEaseOnDrawBack = 0.75;
// The tube counts as held back once the request runs this far ahead of the tip's progress.
const double kHeldBack = 15.0;
// How much further than the aim point the trainee looks for a turn in the airway.
const double kFarAim = 2.0;
// The aim stops at a corner of the line: aiming round it would cut the corner into the wall beside it.
const double kCornerAngle = 25.0;
const double kShortestAim = 3.0;
// Each retry after a stall takes the turn differently (aiming further or nearer, drawing back further): a
// trainee who failed one way tries another.
const double kRetryLookAhead[3] = {1.0, 2.0, 0.6};

double clampStep(double v, double limit) { return std::clamp(v, -limit, limit); }

} // namespace

SteeringDriver::SteeringDriver(CentreLine line, const SteeringSettings& settings)
    : mLine(std::move(line)), mSettings(settings)
{
}

double SteeringDriver::aimDistance() const
{
    const double lookAhead = mSettings.lookAhead * kRetryLookAhead[mDrawBacks % 3];
    const auto tangent = [this](double s) { return normalised(mLine.at(s + 0.5) - mLine.at(s - 0.5)); };
    const Vec3d here = tangent(mProgress);
    const double straight = std::cos(kCornerAngle / kDegrees);
    for (double d = 1.0; d <= lookAhead; d += 1.0)
        if (dot(tangent(mProgress + d), here) < straight)
            return std::max(d, kShortestAim);
    return lookAhead;
}

ScopeRequest SteeringDriver::next(const Vec3d& tipPosition, const Quatd& tipOrientation, const ScopeRequest& current)
{
    ScopeRequest out = current;
    if (mLine.empty())
        return out;
    mProgress = mLine.project(tipPosition, mProgress, kSearchBack, kSearchAhead);
    mOffLine = mLine.distance(tipPosition, mProgress);
    const double slack = current.insertion - mProgress;
    mFreeSlack = std::min(mFreeSlack, slack);

    // Aim at the centre line a little ahead of the tip, in the tip's own frame.
    const Vec3d forward = -tipOrientation.zAxis(), up = tipOrientation.yAxis(), right = tipOrientation.xAxis();
    const Vec3d aim = normalised(mLine.at(mProgress + aimDistance()) - tipPosition);
    const double f = dot(aim, forward), u = dot(aim, up), r = dot(aim, right);
    const double offAim = std::acos(std::clamp(f, -1.0, 1.0)) * kDegrees;

    // Twist the bending plane onto the aim. The lever bends both ways: with the tip already bent, the side it is
    // bent to is kept (twisting a bent tip half a turn would sweep it across the airway); with a straight tip
    // the nearer side will do.
    if (std::hypot(r, u) > std::sin(kLateralDeadBand / kDegrees)) {
        const bool upSide = current.bend > kBentTip || (current.bend >= -kBentTip && u >= 0.0);
        const double turn = upSide ? std::atan2(r, u) * kDegrees : -std::atan2(r, -u) * kDegrees;
        out.twist += clampStep(turn * mSettings.twistGain, mSettings.maxTwistStep);
    }
    // Work the lever towards the aim within the bending plane.
    const double inPlane = std::atan2(u, f) * kDegrees;
    out.bend = std::clamp(current.bend + clampStep(inPlane * mSettings.bendGain, mSettings.maxBendStep),
                          -mSettings.downBend, mSettings.upBend);

    if (mProgress > mBestProgress + mSettings.stallProgress) {
        mBestProgress = mProgress;
        mFramesSinceProgress = 0;
    } else {
        ++mFramesSinceProgress;
    }
    if (mRetreatTo >= 0.0) {
        out.insertion = std::max(current.insertion - mSettings.insertStep * 2.0, mRetreatTo);
        if (out.insertion <= mRetreatTo) {
            mRetreatTo = -1.0;
            mBestProgress = mProgress;
            mFramesSinceProgress = 0;
        }
        return out;
    }
    if (arrived())
        return out;
    if (mFramesSinceProgress > mSettings.stallFrames) {
        // Stuck against a wall: draw back with the lever eased off, and let the tip find the lumen again.
        mRetreatTo = std::max(0.0, current.insertion - mSettings.drawBack * (1.0 + mDrawBacks % 3));
        out.bend = current.bend * kEaseOnDrawBack;
        ++mDrawBacks;
        return out;
    }
    const bool heldBack = slack - mFreeSlack > kHeldBack;
    // Where the line turns further ahead, the trainee slows down until the tip has turned with it, so the tip
    // meets a corner already bent instead of pressed into the wall beyond it.
    const Vec3d farAim = normalised(mLine.at(mProgress + mSettings.lookAhead * kFarAim) - tipPosition);
    const double offFarAim = std::acos(std::clamp(dot(farAim, forward), -1.0, 1.0)) * kDegrees;
    const double cornerFactor = std::clamp(1.0 - offFarAim / (mSettings.aimTolerance * kFarAim), 0.1, 1.0);
    if (offAim < mSettings.aimTolerance && !heldBack)
        out.insertion += mSettings.insertStep * (1.0 - offAim / mSettings.aimTolerance) * cornerFactor;
    else if (offAim > mSettings.aimTolerance * kBackOffFactor)
        out.insertion = std::max(0.0, current.insertion - mSettings.insertStep * 0.5);  // room for the tip to turn
    return out;
}

} // namespace zemora
