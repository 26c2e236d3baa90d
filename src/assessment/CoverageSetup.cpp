#include "assessment/CoverageSetup.h"

#include <algorithm>

#include "assessment/MetricFactory.h"
#include "assessment/WorldAreas.h"
#include "platform/Log.h"

namespace zemora {

bool lessonUsesCoverage(const LessonDefinition& lesson)
{
    if (lesson.coverage.present)
        return true;
    const std::vector<std::string>& names = coverageMetricNames();
    return std::any_of(lesson.scoringComponents.begin(), lesson.scoringComponents.end(),
                       [&](const ScoringComponent& c) {
                           return std::find(names.begin(), names.end(), c.metric) != names.end();
                       });
}

bool setUpCoverage(AssessmentSession& session, const LessonDefinition& lesson, const WorldAreas* areas,
                   const CentreLines& lines, float fieldOfView, const SightLine* sight)
{
    if (!lessonUsesCoverage(lesson))
        return false;
    const WorldAreas none;
    if (!areas || lines.empty())
        logMessage("Warning: the lesson judges its segments but its scene has no areas or centre lines; no segment "
                   "can be seen.");
    if (!sight)
        logMessage("Warning: the lesson judges its segments without walls to hide them; every orifice in view counts.");
    session.setCoverage(lesson.coverage, coverageTargets(lesson.coverage.order, areas ? *areas : none, lines), lines,
                        fieldOfView, sight);
    return true;
}

}  // namespace zemora
