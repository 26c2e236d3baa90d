// Playback between two captured scope frames: scalars and the tip position linearly, the orientations by
// spherical interpolation, the tube points point by point.
#pragma once

#include <vector>

#include "assessment/RecordingTypes.h"

namespace zemora {

// Shortest-arc spherical interpolation; f = 0 gives a, f = 1 gives b.
RecordedQuaternion slerp(const RecordedQuaternion& a, const RecordedQuaternion& b, double f);

// Completes a point list to `count` points: with fewer than three known points the last one is copied (the
// origin when there is none); beyond that each missing point continues the line, p[i] = 2 p[i-1] - p[i-2].
void extendPoints(std::vector<Vector3>& points, size_t count);

// The pose at `timeMs` between frame a (earlier) and frame b; both must have state. At a's time the result is a.
RecordedFrame interpolateFrames(const RecordedFrame& a, const RecordedFrame& b, double timeMs);

}  // namespace zemora
