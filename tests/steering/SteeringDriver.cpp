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

double clampStep(double v, double limit) { return std::clamp(v, -limit, limit); }

} // namespace

SteeringDriver::SteeringDriver(CentreLine line, const SteeringSettings& settings)
    : mLine(std::move(line)), mSettings(settings)
{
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
    const Vec3d aim = normalised(mLine.at(mProgress + mSettings.lookAhead) - tipPosition);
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
        mRetreatTo = std::max(0.0, current.insertion - mSettings.drawBack);
        out.bend = current.bend * kEaseOnDrawBack;
        ++mDrawBacks;
        return out;
    }
    const bool heldBack = slack - mFreeSlack > kHeldBack;
    if (offAim < mSettings.aimTolerance && !heldBack)
        out.insertion += mSettings.insertStep * (1.0 - offAim / mSettings.aimTolerance);
    else if (offAim > mSettings.aimTolerance * kBackOffFactor)
        out.insertion = std::max(0.0, current.insertion - mSettings.insertStep * 0.5);  // room for the tip to turn
    return out;
}

} // namespace zemora
