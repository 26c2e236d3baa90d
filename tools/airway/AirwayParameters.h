// The airway parameter file: scalar settings, branches of the centre-line tree, entries and cut-away shapes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <Eigen/Geometry>

namespace zemora::airway {

struct BranchSpec {
    std::string mName;
    std::string mParent;           // empty for a root branch
    double mParentFraction = 1.0;  // where along the parent this branch starts
    Eigen::Vector3d mStart = Eigen::Vector3d::Zero();  // used by root branches only
    double mLength = 0.0;
    double mStartDiameter = 0.0;
    double mEndDiameter = 0.0;
    Eigen::Vector3d mDirection = Eigen::Vector3d::UnitY();
    std::string mRegion;  // upper, trachea, bronchus, segment
    std::string mArea;    // area name at the branch's orifice, empty for none
    double mLateralScale = 1.0;  // cross-section stretch across the body (x) ...
    double mOtherScale = 1.0;    // ... and perpendicular to it
    double mBlend = 1.0;         // smooth-union radius with what was built before, mm
};

// Tissue cut out of the lumen (epiglottis, vocal folds): a rounded box.
struct CutSpec {
    std::string mName;
    Eigen::Vector3d mCentre = Eigen::Vector3d::Zero();
    Eigen::Vector3d mAxisU = Eigen::Vector3d::UnitX();
    Eigen::Vector3d mAxisV = Eigen::Vector3d::UnitY();
    Eigen::Vector3d mHalfSize = Eigen::Vector3d::Ones();
    double mRounding = 0.5;
    double mBlend = 1.0;
};

struct EntrySpec {
    std::string mName;
    std::string mBranch;  // a root branch; the scope starts at its start, looking along it
};

// An area sphere placed on the centre line: `mFraction` of the way along branch `mBranch`.
struct SphereSpec {
    std::string mArea;
    std::string mBranch;
    double mFraction = 0.0;
    double mRadius = 0.0;
    Eigen::Vector3d mCentre = Eigen::Vector3d::Zero();  // resolved when the tree is laid out
};

struct AirwayParameters {
    std::map<std::string, double> mValues;
    std::vector<BranchSpec> mBranches;
    std::vector<CutSpec> mCuts;
    std::vector<EntrySpec> mEntries;
    std::vector<SphereSpec> mSpheres;  // areas placed directly (vocal cords, system areas)

    double value(const std::string& key, double fallback) const;
};

// Parses the text format (one statement per line, '#' starts a comment). Returns false with a message naming
// the line on the first malformed statement; a parameter file is authored content, so nothing is guessed.
bool parseAirwayParameters(const std::string& text, AirwayParameters& out, std::string& error);
bool loadAirwayParameters(const std::string& path, AirwayParameters& out, std::string& error);

}  // namespace zemora::airway
