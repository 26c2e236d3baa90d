#pragma once
// Drives the scope as a trainee does: each frame it looks a few millimetres ahead along the centre line, twists
// the shaft so the tip's bending plane contains that point, works the lever until the tip points at it, and pushes
// in while the tip points the right way; it aims no further than the next corner of the line and slows down
// before a turn. When the tube stops advancing it draws back and tries again, each time a little differently. It reads
// only the tip pose and the inputs it requested, and returns the inputs to request next (insertion in the
// scope's length units, shaft twist and tip bend in degrees); the caller hands them over the way its input path
// does (scope events, or the tube model's inputs).
#include "CentreLine.h"
#include "sim/Quatd.h"

namespace zemora {

struct ScopeRequest {
    double insertion = 0.0;
    double twist = 0.0;  // degrees; a positive twist turns the tip's +Y axis towards its +X axis
    double bend = 0.0;   // degrees; a positive bend turns the tip towards its +Y axis
};

struct SteeringSettings {
    double lookAhead = 10.0;          // how far ahead along the centre line the tip aims
    double insertStep = 0.5;          // insertion per frame while the tip points the right way
    double aimTolerance = 30.0;       // degrees off the aim point beyond which the trainee stops pushing
    double bendGain = 0.15;           // share of the tip's angle to the aim point taken up by the lever per frame
    double twistGain = 0.3;           // share of the bending plane's angle to the aim point twisted per frame
    double maxTwistStep = 5.0;        // degrees per frame
    double maxBendStep = 4.0;         // degrees per frame
    double upBend = 90.0, downBend = 90.0;  // the scope's lever range
    int stallFrames = 90;             // frames without progress along the line before drawing back
    double stallProgress = 1.5;       // progress that counts within those frames
    double drawBack = 12.0;           // how far the tube is drawn back after a stall
    double arrivalMargin = 1.0;       // the target is reached this close to the end of the line
};

class SteeringDriver {
public:
    SteeringDriver(CentreLine line, const SteeringSettings& settings);

    // One frame: the tip pose (the tube advances along the orientation's -Z, its +Y is where a positive bend
    // turns it) and the inputs requested so far; returns the inputs to request now.
    ScopeRequest next(const Vec3d& tipPosition, const Quatd& tipOrientation, const ScopeRequest& current);

    const CentreLine& line() const { return mLine; }
    // The tip's arc-length position along the centre line, and its distance from it.
    double progress() const { return mProgress; }
    double offLine() const { return mOffLine; }
    bool arrived() const { return mProgress >= mLine.length() - mSettings.arrivalMargin; }
    int drawBacks() const { return mDrawBacks; }

private:
    double aimDistance() const;

    CentreLine mLine;
    SteeringSettings mSettings;
    double mProgress = 0.0;
    double mOffLine = 0.0;
    double mBestProgress = 0.0;
    int mFramesSinceProgress = 0;
    double mFreeSlack = 1e300;  // smallest lead of the requested insertion over the progress: the tube ran free
    double mRetreatTo = -1.0;  // insertion to draw back to; negative when not drawing back
    int mDrawBacks = 0;
};

} // namespace zemora
