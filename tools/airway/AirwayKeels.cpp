#include "AirwayKeels.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "AirwayField.h"

namespace zemora::airway {

namespace {

constexpr double kFar = 1e3;
constexpr double kFarAbove = 10.0;
// The ridge widens with depth like a wedge, so it meets the walls of the branches below it.
constexpr double kWidening = 0.15;

double smallestHalfAngle(const std::vector<Branch>& tubes)
{
    double smallest = M_PI;
    for (std::size_t i = 0; i < tubes.size(); ++i)
        for (std::size_t j = i + 1; j < tubes.size(); ++j)
            smallest = std::min(smallest, std::acos(std::clamp(tubes[i].direction().dot(tubes[j].direction()), -1.0,
                                                               1.0)));
    return std::max(smallest * 0.5, 0.05);
}

double widestRadius(const std::vector<Branch>& tubes)
{
    double widest = 0.0;
    for (const Branch& t : tubes)
        widest = std::max(widest, std::max(t.mStartRadius, t.mEndRadius) * std::max(t.mLateralScale, t.mOtherScale));
    return widest;
}

// Whether every centre line below the division keeps the keel's clearance from the ridge.
bool clearOfCentreLines(const Keel& keel)
{
    for (const Branch& t : keel.mTubes)
        for (double u = 0.0; u <= t.length(); u += 0.2)
            if (keelDistance(keel, t.pointAt(u / t.length())) < keel.mClearance)
                return false;
    return true;
}

}  // namespace

double keelDistance(const Keel& keel, const Eigen::Vector3d& p)
{
    const double s = (p - keel.mPoint).dot(keel.mDown);
    // Far above the edge every point is clear of the ridge by more than any clearance asked for.
    if (s > keel.mReach || s < keel.mTip - kFarAbove)
        return kFar;
    // The ridge follows the middle between the two nearest branch walls (nearer the narrower branch).
    double first = kFar, second = kFar;
    for (const Branch& t : keel.mTubes) {
        const double d = tubeDistance(t, p);
        if (d < first) {
            second = first;
            first = d;
        } else if (d < second) {
            second = d;
        }
    }
    const double across = 0.5 * (second - first);
    // A rounded wedge in (across, depth): the edge is a half-cylinder of radius mHalfWidth at depth mTip.
    const double rounding = keel.mHalfWidth;
    const double qx = across - kWidening * std::max(0.0, s - keel.mTip);
    const double qy = keel.mTip + rounding - s;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - rounding;
}

double keelExtent(const Keel& keel)
{
    return keel.mReach + widestRadius(keel.mTubes) + 2.0;
}

std::vector<Keel> buildKeels(const AirwayTree& tree, double lobarClearance, double segmentalClearance)
{
    std::map<std::pair<int, double>, std::vector<int>> divisions;
    for (const Branch& b : tree.mBranches)
        if (b.mParent >= 0)
            divisions[{b.mParent, b.mParentFraction}].push_back(b.mId);
    std::vector<Keel> keels;
    for (const auto& [at, children] : divisions) {
        const Branch& parent = tree.mBranches[at.first];
        if (parent.mRegion == Region::Upper)
            continue;
        Keel keel;
        keel.mName = parent.mName;
        keel.mPoint = parent.pointAt(at.second);
        for (int id : children)
            keel.mTubes.push_back(tree.mBranches[id]);
        if (at.second < 1.0) {
            // A side branch: the spur lies between it and the parent going on.
            Branch on = parent;
            on.mStart = keel.mPoint;
            on.mStartRadius = parent.radiusAt(at.second);
            on.mRings = false;
            keel.mTubes.push_back(on);
        }
        if (keel.mTubes.size() < 2)
            continue;
        Eigen::Vector3d down = Eigen::Vector3d::Zero();
        bool lobar = false, segmental = false;
        for (const Branch& t : keel.mTubes) {
            down += t.direction();
            lobar = lobar || (t.mRegion != Region::Upper && !t.mSegmental && !t.mStub);
            segmental = segmental || t.mSegmental;
        }
        // The subsegmental stubs part on their own: a ridge there would stand within a millimetre of their
        // centre lines, where a camera trailing the tip from one stub into the other has no room beside it.
        if (!lobar && !segmental)
            continue;
        keel.mDown = down.normalized();
        keel.mClearance = lobar ? lobarClearance : segmentalClearance;
        const double radius = parent.radiusAt(at.second) * std::min(parent.mLateralScale, parent.mOtherScale);
        keel.mHalfWidth = std::clamp(0.08 * radius, 0.3, 0.6);
        // Deep enough that the branches' own walls have parted before the cut ends.
        const double parting = 1.3 * widestRadius(keel.mTubes) / std::tan(smallestHalfAngle(keel.mTubes)) + 2.0;
        for (keel.mTip = keel.mHalfWidth; keel.mTip < parting; keel.mTip += 0.2) {
            keel.mReach = std::max(parting, keel.mTip + 2.0);
            if (clearOfCentreLines(keel))
                break;
        }
        if (keel.mTip >= parting)
            continue;  // the branches part on their own before any ridge could stand clear of the centre lines
        keels.push_back(keel);
    }
    return keels;
}

}  // namespace zemora::airway
