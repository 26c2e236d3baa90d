// The centre-line tree of the airway in millimetres (x to the patient's left, y up, z anterior).
#pragma once

#include <string>
#include <vector>

#include <Eigen/Geometry>

#include "AirwayParameters.h"

namespace zemora::airway {

enum class Region { Upper = 0, Trachea = 1, Bronchus = 2 };

struct Branch {
    int mId = 0;
    std::string mName;
    int mParent = -1;
    double mParentFraction = 1.0;
    Eigen::Vector3d mStart, mEnd;
    double mStartRadius = 0.0, mEndRadius = 0.0;
    double mLateralScale = 1.0, mOtherScale = 1.0;
    double mBlend = 1.0;
    Region mRegion = Region::Bronchus;
    bool mSegmental = false;
    bool mStub = false;  // a subsegmental stub at a segment's end
    bool mRings = false;
    // Where the trachea and the bronchi divide, the tubes meet without full caps: a branch that divides ends in a
    // shallow cap past mEnd, and each branch below starts flat with its axis reaching mReachBack mm back into its
    // parent, so the crotch between siblings forms where their inner walls meet. Other ends keep round caps.
    bool mShallowEnd = false;
    bool mFlatStart = false;
    double mReachBack = 0.0;
    std::string mArea;
    double mStartDepth = 0.0;  // path length from the entry it is reached from, at mStart

    Eigen::Vector3d direction() const { return (mEnd - mStart).normalized(); }
    double length() const { return (mEnd - mStart).norm(); }
    Eigen::Vector3d pointAt(double t) const { return mStart + (mEnd - mStart) * t; }
    double radiusAt(double t) const { return mStartRadius + (mEndRadius - mStartRadius) * t; }
    double parameterOf(const Eigen::Vector3d& p) const;  // closest point on the axis, 0..1
    // Unit axis across the tube that mLateralScale stretches: the body's x axis seen across the tube.
    Eigen::Vector3d lateralAxis() const;
    // Radius of the (elliptic) cross-section at parameter t towards `across`, a direction across the axis.
    double radiusToward(const Eigen::Vector3d& across, double t) const;
};

struct EntryPoint {
    std::string mName;
    int mBranch = 0;
    Eigen::Vector3d mOpening;  // centre of the opening
    Eigen::Vector3d mInward;   // unit direction into the airway
};

struct AirwayTree {
    std::vector<Branch> mBranches;
    std::vector<EntryPoint> mEntries;
    std::vector<CutSpec> mCuts;
    std::vector<SphereSpec> mSpheres;

    const Branch* find(const std::string& name) const;
    // Branch ids from a root down to `id`, root first.
    std::vector<int> pathTo(int id) const;
};

// Lays out the tree. The seed jitters bronchial lengths and directions slightly, as patients differ; the upper
// airway and the trachea stay as written. Segmental branches get two subsegmental stubs each.
AirwayTree buildAirwayTree(const AirwayParameters& parameters, unsigned seed);

}  // namespace zemora::airway
