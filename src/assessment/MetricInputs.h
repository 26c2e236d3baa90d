// What the metrics read every frame: the session clock, the scope state published for the frame, and the goal
// totals. The metrics manager owns one; the per-frame update fills it before `updateMetrics`.
#pragma once

#include "assessment/GoalTotals.h"
#include "content/MathTypes.h"

namespace zemora {

// The scope tube's display state of the frame, in the scope model's units.
struct ScopeFrameState {
    Vector3 tipPosition;
    float insertion = 0.0f;  // the tube's insertion depth (the displayed state)
    float rotation = 0.0f;   // total twist, degrees
    float bend = 0.0f;       // tip bend, degrees
    float tipPressure = 0.0f;
    float tipImpactAngle = 0.0f;      // degrees
    float largestTouchAngle = 0.0f;   // the largest touch of the tissue caches, degrees
    float largestTouchFactor = 1.0f;  // that touch's collision factor
    bool tipInsideVocalCords = false;  // the tip is inside "SYSTEM/InsideVocalCordsArea"
    bool vocalCordsClosed = false;
    // The scope camera of the frame (the trainee's view): its position and unit viewing direction.
    Vector3 cameraPosition;
    Vector3 viewDirection{0.0f, 0.0f, -1.0f};
};

class SegmentCoverage;

struct MetricInputs {
    double now = 0.0;  // session clock, seconds
    ScopeFrameState scope;
    GoalTotals goals;
    GoalPossibles possible;
    // The segment inspection of the session, already fed this frame; null when the lesson has none.
    const SegmentCoverage* coverage = nullptr;
};

// Axis values the movement metrics follow: 0 insertion, 1 rotation, 2 bend.
inline float scopeAxis(const ScopeFrameState& s, int axis)
{
    return axis == 0 ? s.insertion : axis == 1 ? s.rotation : s.bend;
}

}  // namespace zemora
