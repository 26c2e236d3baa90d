// Turning a lesson's segment inspection on for its sessions.
#pragma once

#include "assessment/AssessmentSession.h"
#include "content/LessonDefinition.h"

namespace zemora {

// The lesson has a `segment_coverage` element or scores with one of the segment metrics.
bool lessonUsesCoverage(const LessonDefinition& lesson);

// When the lesson uses them, gives the session its segment targets (from the world areas and the world-space
// centre lines) and the scope camera's full vertical field of view; `sight` (may be null) must outlive the session.
// Returns whether the coverage was set up.
bool setUpCoverage(AssessmentSession& session, const LessonDefinition& lesson, const WorldAreas* areas,
                   const CentreLines& lines, float fieldOfView, const SightLine* sight);

}  // namespace zemora
