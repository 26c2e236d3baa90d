/*
 * Translates between metric value ids and their text names. kValueNames lists the fixed ids, each
 * with a full name used by valueIdByName and a short name used by shortValueName. The
 * segment-order ids have no table rows and are named by their place number instead. Short names
 * repeat across metric families, for example TOTAL and MEAN, so only a full name identifies a
 * single id.
 */
#include "assessment/MetricValues.h"

#include <string>

namespace zemora {
namespace {

// One row of the name table: the id, its full MV_ name, and the part of that name after the family
// prefix.
struct ValueName {
    int id;
    const char* name;
    const char* shortName;
};

const ValueName kValueNames[] = {
    {kValueTimeTotal, "MV_TI_TOTAL", "TOTAL"},
    {kValueTimeForwards, "MV_TI_FORWARDS", "FORWARDS"},
    {kValueTimeBackwards, "MV_TI_BACKWARDS", "BACKWARDS"},
    {kValueTimeNoInsertTipMove, "MV_TI_NO_INSERT_TIP_MOVE", "NO_INSERT_TIP_MOVE"},
    {kValueTimeStill, "MV_TI_STILL", "STILL"},
    {kValueSpeedMax, "MV_SP_MAX", "MAX"},
    {kValueSpeedMean, "MV_SP_MEAN", "MEAN"},
    {kValueSpeedDeviation, "MV_SP_STANDARD_DEVIATION", "STANDARD_DEVIATION"},
    {kValueDistanceTotal, "MV_DI_TOTAL", "TOTAL"},
    {kValueDistanceCurrent, "MV_DI_CURRENT", "CURRENT"},
    {kValuePressureMax, "MV_PR_MAX", "MAX"},
    {kValuePressureMean, "MV_PR_MEAN", "MEAN"},
    {kValuePressureDeviation, "MV_PR_STANDARD_DEVIATION", "STANDARD_DEVIATION"},
    {kValuePressureTotal, "MV_PR_TOTAL", "TOTAL"},
    {kValueCollisionTotal, "MV_CC_TOTAL", "TOTAL"},
    {kValueCollisionThroughVocals, "MV_CC_PUSH_THROUGH_VOCALS", "PUSH_THROUGH_VOCALS"},
    {kValueDirectionChanges, "MV_DC_TOTAL", "TOTAL"},
    {kValueGoalsRegularTotal, "MV_GO_REGULAR_TOTAL", "REGULAR_TOTAL"},
    {kValueGoalsObjectives, "MV_GO_OBJECTIVES", "OBJECTIVES"},
    {kValueGoalsAnyObjectives, "MV_GO_ANY_OBJECTIVES", "ANY_OBJECTIVES"},
    {kValueGoalsMissedObjectives, "MV_GO_MISSED_OBJECTIVES", "MISSED_OBJECTIVES"},
    {kValueGoalsAnyMissedObjectives, "MV_GO_ANY_MISSED_OBJECTIVES", "ANY_MISSED_OBJECTIVES"},
    {kValueGoalsPenalties, "MV_GO_PENALTIES", "PENALTIES"},
    {kValueGoalsAnyPenalties, "MV_GO_ANY_PENALTIES", "ANY_PENALTIES"},
    {kValueGoalsInstructions, "MV_GO_INSTRUCTIONS", "INSTRUCTIONS"},
    {kValueGoalsMultichoiceTotal, "MV_GO_MULTICHOICE_TOTAL", "MULTICHOICE_TOTAL"},
    {kValueGoalsMultichoiceRight, "MV_GO_MULTICHOICE_RIGHT", "MULTICHOICE_RIGHT"},
    {kValueGoalsAnyMultichoiceRight, "MV_GO_ANY_MULTICHOICE_RIGHT", "ANY_MULTICHOICE_RIGHT"},
    {kValueGoalsMultichoiceWrong, "MV_GO_MULTICHOICE_WRONG", "MULTICHOICE_WRONG"},
    {kValueGoalsAnyMultichoiceWrong, "MV_GO_ANY_MULTICHOICE_WRONG", "ANY_MULTICHOICE_WRONG"},
    {kValueSeverityMax, "MV_CS_MAX", "MAX"},
    {kValueSeverityMean, "MV_CS_MEAN", "MEAN"},
    {kValueSeverityDeviation, "MV_CS_STANDARD_DEVIATION", "STANDARD_DEVIATION"},
    {kValueSeverityTotal, "MV_CS_TOTAL", "TOTAL"},
    {kValueSeverityCurrent, "MV_CS_CURRENT", "CURRENT"},
    {kValueSeverityCount, "MV_CS_COUNT", "COUNT"},
    {kValueSeverityCountThroughVocals, "MV_CS_COUNT_THROUGH_VOCALS", "COUNT_THROUGH_VOCALS"},
    {kValueSegmentsSeen, "MV_SC_SEEN", "SEEN"},
    {kValueSegmentsMissed, "MV_SC_MISSED", "MISSED"},
    {kValueProgression, "MV_PG_PROGRESSION", "PROGRESSION"},
    {kValueProgressionMoves, "MV_PG_MOVES", "MOVES"},
    {kValueProgressionSegments, "MV_PG_SEGMENTS", "SEGMENTS"},
    {kValueIntersegmentalMean, "MV_IS_MEAN", "MEAN"},
    {kValueSegmentsRevisited, "MV_IS_REVISITED", "REVISITED"},
    {kValueProcedureTime, "MV_IS_PROCEDURE_TIME", "PROCEDURE_TIME"},
    {kValueMidLumenPercent, "MV_ML_PERCENT", "PERCENT"},
    {kValueMidLumenSeconds, "MV_ML_SECONDS", "SECONDS"},
    {kValueInsertedSeconds, "MV_ML_INSERTED_SECONDS", "INSERTED_SECONDS"},
};

// The visit ranks of the segments, one value per place in the lesson's order: "MV_SC_ORDER_1" ... "ORDER_18".
bool segmentOrderId(int id) { return id >= kValueSegmentOrderFirst && id < kValueSegmentOrderEnd; }

}  // namespace

int valueIdByName(const std::string& name)
{
    // Exact, case-sensitive match against the full names only.
    for (const ValueName& v : kValueNames)
        if (name == v.name)
            return v.id;
    // Segment-order ids are found by rebuilding each name as MV_SC_ plus its short name and
    // comparing, so each lookup that misses the table builds one string per id in the range.
    for (int id = kValueSegmentOrderFirst; id < kValueSegmentOrderEnd; ++id)
        if (name == "MV_SC_" + shortValueName(id))
            return id;
    // An unknown name returns 0, and so does a short name given without its MV_ family prefix.
    return 0;
}

std::string shortValueName(int id)
{
    for (const ValueName& v : kValueNames)
        if (id == v.id)
            return v.shortName;
    // Places are counted from 1, so kValueSegmentOrderFirst + 2 gives ORDER_3.
    if (segmentOrderId(id))
        return "ORDER_" + std::to_string(id - kValueSegmentOrderFirst + 1);
    // Any other id still gets a printable name: # followed by the number.
    return "#" + std::to_string(id);
}

}  // namespace zemora
