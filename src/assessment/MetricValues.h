// Value ids of the metrics and their names: "MV_" names in lesson scoring definitions, short names in displays
// and storage.
#pragma once

#include <string>

namespace zemora {

enum MetricValueId {
    kValueTimeTotal = 10021,
    kValueTimeForwards = 10022,
    kValueTimeBackwards = 10023,
    kValueTimeNoInsertTipMove = 10024,
    kValueTimeStill = 10025,
    kValueSpeedMax = 10041,
    kValueSpeedMean = 10042,
    kValueSpeedDeviation = 10043,
    kValueDistanceTotal = 10061,
    kValueDistanceCurrent = 10062,
    kValuePressureMax = 10081,
    kValuePressureMean = 10082,
    kValuePressureDeviation = 10083,
    kValuePressureTotal = 10084,
    kValueCollisionTotal = 10101,
    kValueCollisionThroughVocals = 10102,
    kValueDirectionChanges = 10121,
    kValueGoalsRegularTotal = 10141,
    kValueGoalsObjectives = 10142,
    kValueGoalsAnyObjectives = 10143,
    kValueGoalsMissedObjectives = 10144,
    kValueGoalsAnyMissedObjectives = 10145,
    kValueGoalsPenalties = 10146,
    kValueGoalsAnyPenalties = 10147,
    kValueGoalsInstructions = 10148,
    kValueGoalsMultichoiceTotal = 10149,
    kValueGoalsMultichoiceRight = 10150,
    kValueGoalsAnyMultichoiceRight = 10151,
    kValueGoalsMultichoiceWrong = 10152,
    kValueGoalsAnyMultichoiceWrong = 10153,
    kValueSeverityMax = 10161,
    kValueSeverityMean = 10162,
    kValueSeverityDeviation = 10163,
    kValueSeverityTotal = 10164,
    kValueSeverityCurrent = 10165,
    kValueSeverityCount = 10166,
    kValueSeverityCountThroughVocals = 10167,
    kValueSegmentsSeen = 10181,
    kValueSegmentsMissed = 10182,
    kValueSegmentOrderFirst = 10183,  // the visit rank of the lesson's first segment ...
    kValueSegmentOrderEnd = 10201,    // ... up to the eighteenth (end exclusive)
    kValueProgression = 10221,
    kValueProgressionMoves = 10222,
    kValueProgressionSegments = 10223,
    kValueIntersegmentalMean = 10241,
    kValueSegmentsRevisited = 10242,
    kValueProcedureTime = 10243,
    kValueMidLumenPercent = 10261,
    kValueMidLumenSeconds = 10262,
    kValueInsertedSeconds = 10263,
};

// The id of an "MV_" name; 0 for an unknown name.
int valueIdByName(const std::string& name);

// The short name of an id ("TOTAL", "MAX", ...); "#%d" for an id without one.
std::string shortValueName(int id);

}  // namespace zemora
