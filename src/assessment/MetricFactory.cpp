/*
 * Maps each metric name to a function that builds a new metric of the matching class with fixed
 * constructor arguments. The table is built once on first use and shared by two functions:
 * createMetric searches it, and metricNames copies its names in table order. Several names share
 * one class and differ only in the arguments passed to it.
 */
#include "assessment/MetricFactory.h"

#include <functional>

#include "assessment/Metric_CollisionCount.h"
#include "assessment/Metric_CollisionSeverity.h"
#include "assessment/Metric_DirectionChanges.h"
#include "assessment/Metric_Distance.h"
#include "assessment/Metric_Goals.h"
#include "assessment/Metric_IntersegmentalTime.h"
#include "assessment/Metric_MidLumen.h"
#include "assessment/Metric_Progression.h"
#include "assessment/Metric_ScopePressure.h"
#include "assessment/Metric_SegmentsSeen.h"
#include "assessment/Metric_Speed.h"
#include "assessment/Metric_SpeedChange.h"
#include "assessment/Metric_Time.h"

namespace zemora {
namespace {

// Axis numbers passed to the movement metrics. They follow the scopeAxis order: 0 insertion, 1
// rotation, 2 bend.
enum Axis { kInsert = 0, kRotate = 1, kBend = 2 };

struct MetricMaker {
    const char* name;
    std::function<std::unique_ptr<Metric>()> make;
};

// Captures the arguments by value, so each call of the returned function constructs a new,
// separately owned metric with the same arguments.
template <class T, class... Args>
std::function<std::unique_ptr<Metric>()> maker(Args... args)
{
    return [=] { return std::unique_ptr<Metric>(new T(args...)); };
}

const std::vector<MetricMaker>& makers()
{
    // A function-local static, so the table is built on the first call. createMetric returns the
    // first match, so a later entry with a name already in the table could never be made.
    static const std::vector<MetricMaker> table = {
        {"TIME_TOTAL", maker<Metric_Time>(1.0f)},
        {"DIST_INSERT", maker<Metric_Distance>(kInsert)},
        {"DIST_ROTATE", maker<Metric_Distance>(kRotate)},
        {"DIST_BEND", maker<Metric_Distance>(kBend)},
        {"DIR_CHANGE_INSERT", maker<Metric_DirectionChanges>(kInsert, 1.0f)},
        {"SPEED_FORWARD", maker<Metric_Speed>(kInsert, 'F')},
        {"SPEED_ROTATE_NORR", maker<Metric_Speed>(kRotate, '-')},
        {"SPEEDCHANGE_INSERT_NORR_NOSTILL", maker<Metric_SpeedChange>(kInsert, '-')},
        {"SPEEDCHANGE_ROTATE_NORR", maker<Metric_SpeedChange>(kRotate, '-')},
        {"COLLISION_COUNT", maker<Metric_CollisionCount>()},
        {"PRESSURE_NORR_NOSTILL", maker<Metric_ScopePressure>(false, false, false)},
        {"PRESSURE_NORR_NOSTILL_NOBACK", maker<Metric_ScopePressure>(false, false, true)},
        {"PRESSURE_NORR_NOSTILL_SQ", maker<Metric_ScopePressure>(false, true, false)},
        {"PRESSURE_NORR_NOSTILL_NOBACK_SQ", maker<Metric_ScopePressure>(false, true, true)},
        {"PRESSURE_NORR_NOSTILL_SQRT_SQ", maker<Metric_ScopePressure>(true, true, false)},
        {"PRESSURE_NORR_NOSTILL_NOBACK_SQRT_SQ", maker<Metric_ScopePressure>(true, true, true)},
        {"GOALS", maker<Metric_Goals>()},
        {"COL_SEV", maker<Metric_CollisionSeverity>(false, false, false, false)},
        {"COL_SEV_SS", maker<Metric_CollisionSeverity>(true, false, false, false)},
        {"COL_SEV_SA", maker<Metric_CollisionSeverity>(false, true, false, false)},
        {"COL_SEV_SS_SA", maker<Metric_CollisionSeverity>(true, true, false, false)},
        {"COL_SEV_NOBACK", maker<Metric_CollisionSeverity>(false, false, true, false)},
        {"COL_SEV_NOBACK_SS", maker<Metric_CollisionSeverity>(true, false, true, false)},
        {"COL_SEV_NOBACK_SA", maker<Metric_CollisionSeverity>(false, true, true, false)},
        {"COL_SEV_NOBACK_SS_SA", maker<Metric_CollisionSeverity>(true, true, true, false)},
        {"COL_SEV_NOBACK_SA_STATIC!!!!", maker<Metric_CollisionSeverity>(false, true, true, true)},
        {"SEGMENTS_SEEN", maker<Metric_SegmentsSeen>()},
        {"SEGMENT_PROGRESSION", maker<Metric_Progression>()},
        {"INTERSEGMENT_TIME", maker<Metric_IntersegmentalTime>()},
        {"MID_LUMEN", maker<Metric_MidLumen>()},
    };
    return table;
}

}  // namespace

std::unique_ptr<Metric> createMetric(const std::string& name)
{
    // Linear search by exact, case-sensitive comparison; every call builds a new instance.
    for (const MetricMaker& m : makers())
        if (name == m.name)
            return m.make();
    return nullptr;
}

const std::vector<std::string>& metricNames()
{
    // Built once from the table and kept, so the returned reference stays valid for the rest of
    // the run.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const MetricMaker& m : makers())
            list.push_back(m.name);
        return list;
    }();
    return names;
}

const std::vector<std::string>& coverageMetricNames()
{
    // This list is kept apart from the table. Each name here must also appear in the table, or
    // createMetric returns null for it.
    static const std::vector<std::string> names = {"SEGMENTS_SEEN", "SEGMENT_PROGRESSION", "INTERSEGMENT_TIME",
                                                   "MID_LUMEN"};
    return names;
}

}  // namespace zemora
