// How a lesson judges the inspection of the segmental bronchi: which segments, in which systematic order, and
// what counts as having looked into one. Read from the lesson's `segment_coverage` element.
#pragma once

#include <string>
#include <vector>

class TiXmlElement;

namespace zemora {

// The standard order: right lung before left, upper to lower lobes, each lobe's segments in number order.
const std::vector<std::string>& standardSegmentOrder();

struct CoverageDefinition {
    // The lesson has a `segment_coverage` element; without one the segment metrics use the standard order.
    bool present = false;
    // Seen: the orifice lies in the middle of the scope camera's view (at most this many degrees off its axis,
    // and never outside the camera's field of view) ...
    float viewAngle = 30.0f;
    // ... no wall between, at most this far away (model units) ...
    float viewDistance = 30.0f;
    // ... for at least this long (seconds) ...
    float minimumSeconds = 0.5f;
    // ... and the camera looks into it: the sight line makes at most this angle (degrees) with the segment's axis.
    float intoAngle = 60.0f;
    // The tip counts as in mid-lumen within this distance (model units) of the nearest centre line.
    float midLumenDistance = 2.0f;
    // The segments (area and centre-line names) in the order a systematic inspection visits them.
    std::vector<std::string> order = standardSegmentOrder();
};

// The most segments one order may hold (the eighteen of the standard order).
constexpr int kMaxCoverageSegments = 18;

// Reads the element (null: the defaults and the standard order). Bad values are logged and keep their default;
// an empty order becomes the standard one; names beyond the eighteenth are logged and dropped.
CoverageDefinition readCoverageDefinition(const TiXmlElement* element);

}  // namespace zemora
