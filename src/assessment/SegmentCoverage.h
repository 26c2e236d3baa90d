// Which segmental bronchi the trainee has looked into, in which order, and how long the tip kept to the middle of
// the lumen. Fed once per frame with the scope camera's pose; the segment metrics copy its figures.
//
// A segment is looked into when its orifice stays, for the lesson's minimum time without a break, in the middle
// of the camera's view (within the lesson's angle of its axis, inside its field of view), within the lesson's
// distance, seen along the segment's axis (within the lesson's angle) and
// with no wall in between. Each such look at a segment other than the last one looked into is a move: a first
// look that follows the segment before it in the lesson's order (or, for the first segment, the start) scores one
// progression point; a look at a segment seen before is a revisit.
#pragma once

#include <string>
#include <vector>

#include "assessment/CentreLines.h"
#include "assessment/SightLine.h"
#include "content/CoverageDefinition.h"
#include "content/MathTypes.h"

namespace zemora {

class WorldAreas;

// One segment to look into: its orifice (inside its opening, on the centre line) and its axis (unit, pointing
// into the segment). A segment the scene lacks is kept, never seen.
struct CoverageTarget {
    std::string name;
    Vector3 orifice;
    Vector3 axis;
    bool valid = false;
};

// The targets of the lesson's order: each orifice is the first sphere of the segment's area, its axis the
// direction of the centre-line branch of the same name. Missing areas or branches are logged.
std::vector<CoverageTarget> coverageTargets(const std::vector<std::string>& order, const WorldAreas& areas,
                                            const CentreLines& lines);

struct CoverageFrame {
    double now = 0.0;       // session clock, seconds
    bool inserted = false;  // the scope is in the patient
    Vector3 tip;            // the scope tip
    Vector3 eye;            // the scope camera's position ...
    Vector3 view{0.0f, 0.0f, -1.0f};  // ... and its unit viewing direction
};

class SegmentCoverage {
public:
    // `fieldOfView` is the scope camera's full vertical angle in degrees; `sight` may be null (nothing hides an
    // orifice) and must outlive the tracker.
    void configure(const CoverageDefinition& definition, std::vector<CoverageTarget> targets, CentreLines lines,
                   float fieldOfView, const SightLine* sight);
    // Forgets the session: nothing seen, no time counted.
    void start();
    void frame(const CoverageFrame& frame);

    int segmentCount() const { return int(mTargets.size()); }
    const std::vector<CoverageTarget>& targets() const { return mTargets; }
    int seenCount() const { return mSeen; }
    int progression() const { return mProgression; }
    int revisited() const { return mRevisited; }
    // The segments looked into, in the order of the looks (indices into the targets).
    const std::vector<int>& looks() const { return mLooks; }
    // 1 for the first segment looked into, 2 for the second ...; 0 for a segment not seen.
    int visitRank(int target) const { return mTargetState[size_t(target)].rank; }
    // Time since the scope first went in.
    double procedureSeconds() const { return mProcedureSeconds; }
    // The procedure time spread over the segments seen; 0 before the first.
    float meanIntersegmentalSeconds() const;
    double insertedSeconds() const { return mInsertedSeconds; }
    double midLumenSeconds() const { return mMidLumenSeconds; }
    // The share of the inserted time spent near the centre line, in percent; 0 before the scope goes in.
    float midLumenPercent() const;
    // The orifice meets every condition of being seen in this frame.
    bool inView(int target) const { return mTargetState[size_t(target)].inView; }

private:
    struct TargetState {
        bool inView = false;
        bool looked = false;  // this stretch in view has been counted
        double since = 0.0;   // start of the stretch in view
        int rank = 0;
        bool revisited = false;
    };

    bool orificeInView(const CoverageTarget& target, const CoverageFrame& frame) const;
    void look(int target);

    CoverageDefinition mDefinition;
    std::vector<CoverageTarget> mTargets;
    std::vector<TargetState> mTargetState;
    CentreLines mLines;
    float mCosHalfView = 0.0f;
    float mCosInto = 0.0f;
    const SightLine* mSight = nullptr;

    bool mFirstFrame = true;
    double mPrevious = 0.0;
    bool mEverInserted = false;
    double mProcedureSeconds = 0.0;
    double mInsertedSeconds = 0.0;
    double mMidLumenSeconds = 0.0;
    std::vector<int> mLooks;
    int mLast = -1;
    int mSeen = 0;
    int mProgression = 0;
    int mRevisited = 0;
};

}  // namespace zemora
