#include "AirwayField.h"

#include <algorithm>
#include <cmath>

namespace zemora::airway {

namespace {

// Height of the tracheal cartilage rings: horseshoes every `kRingPitch` mm (19 over the trachea's length), flat
// topped with narrower soft gaps between them, on the front and sides only: the membranous back wall has none.
// They fade out towards the cricoid and the carina.
constexpr double kRingPitch = 5.8, kRingHeight = 0.5;

double ringRidge(double along, double length, const Eigen::Vector3d& radial)
{
    const double wave = std::sin(along * 2.0 * M_PI / kRingPitch);
    const double ridge = std::clamp((wave + 0.35) / 0.8, 0.0, 1.0);
    const double front = std::clamp((radial.z() + 0.55) / 0.45, 0.0, 1.0);
    const double ends = std::clamp(along / 3.0, 0.0, 1.0) * std::clamp((length - along) / 4.0, 0.0, 1.0);
    return kRingHeight * ridge * ridge * (3.0 - 2.0 * ridge) * front * ends;
}

// Root branches reach out past their opening so it can be cut cleanly; branches below a division reach back
// into their parent.
Eigen::Vector3d axisStart(const Branch& b)
{
    return b.mStart - b.direction() * (b.mParent < 0 ? kEntryOverhang : b.mReachBack);
}

// A branch that divides ends in a shallow cap, reaching only this fraction of its radius past its end: enough to
// close it smoothly between children narrower than it, too little to stand as a dome where they part.
constexpr double kDividingCap = 0.5;

// Below its parent's end a branch meets only its siblings: a small blend keeps the ridge between them sharp,
// while the branch's own blend smooths the turn from the parent's wall into its wall at the parent's end.
constexpr double kRidgeBlend = 0.3;

double blendAt(const AirwayTree& tree, const Branch& b, const Eigen::Vector3d& p)
{
    if (!b.mFlatStart || b.mParentFraction < 1.0)
        return b.mBlend;
    const double below = (p - b.mStart).dot(tree.mBranches[b.mParent].direction());
    return b.mBlend + (std::min(kRidgeBlend, b.mBlend) - b.mBlend) * std::clamp(below / (2.0 * b.mBlend), 0.0, 1.0);
}

}  // namespace

double smoothMin(double a, double b, double k)
{
    const double h = std::max(k - std::abs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k * 0.25;
}

double tubeDistance(const Branch& b, const Eigen::Vector3d& p)
{
    const Eigen::Vector3d a = axisStart(b);
    const Eigen::Vector3d d = b.direction();
    const double length = (b.mEnd - a).norm();
    const double along = (p - a).dot(d);
    const Eigen::Vector3d radial = p - a - d * along;
    double radius = b.radiusAt(b.parameterOf(p));
    if (b.mRings && radial.norm() > 1e-9)
        radius -= ringRidge((p - b.mStart).dot(d), b.length(), radial.normalized());
    // Elliptic cross-section: measured in units of the narrower semi-axis. Past a round end the axial overshoot
    // joins the radial offset, so the cap is a half-ellipsoid (a flattened one where the branch divides).
    double x = radial.norm(), y = 0.0;
    if (b.mLateralScale != 1.0 || b.mOtherScale != 1.0) {
        const Eigen::Vector3d lateral = b.lateralAxis();
        x = radial.dot(lateral) / b.mLateralScale;
        y = radial.dot(d.cross(lateral)) / b.mOtherScale;
    }
    double z = along < 0.0 && !b.mFlatStart ? -along : 0.0;
    if (along > length)
        z = (along - length) / (b.mShallowEnd ? kDividingCap : 1.0);
    const double side = (std::sqrt(x * x + y * y + z * z) - radius) * std::min(b.mLateralScale, b.mOtherScale);
    // A flat start: the distance to the tube cut square at its start plane.
    if (!b.mFlatStart)
        return side;
    const double plane = -along;
    return std::hypot(std::max(side, 0.0), std::max(plane, 0.0)) + std::min(std::max(side, plane), 0.0);
}

double cutDistance(const CutSpec& c, const Eigen::Vector3d& p)
{
    const Eigen::Vector3d u = c.mAxisU.normalized();
    const Eigen::Vector3d w = u.cross(c.mAxisV).normalized();
    const Eigen::Vector3d v = w.cross(u);
    const Eigen::Vector3d local(std::abs((p - c.mCentre).dot(u)), std::abs((p - c.mCentre).dot(v)),
                                std::abs((p - c.mCentre).dot(w)));
    const Eigen::Vector3d q = local - (c.mHalfSize - Eigen::Vector3d::Constant(c.mRounding));
    return q.cwiseMax(0.0).norm() + std::min(q.maxCoeff(), 0.0) - c.mRounding;
}

openvdb::FloatGrid::Ptr buildLumenGrid(const AirwayTree& tree, double voxelSize)
{
    double largestBlend = 0;
    for (const Branch& b : tree.mBranches)
        largestBlend = std::max(largestBlend, b.mBlend);
    for (const CutSpec& c : tree.mCuts)
        largestBlend = std::max(largestBlend, c.mBlend);
    // The blend lowers values by up to a quarter of its radius, so the band must stay clear of that.
    const float band = static_cast<float>(std::max(3.0 * voxelSize, 0.5 * largestBlend + 2.0 * voxelSize));
    auto grid = openvdb::FloatGrid::create(band);
    grid->setTransform(openvdb::math::Transform::createLinearTransform(voxelSize));
    grid->setGridClass(openvdb::GRID_LEVEL_SET);
    auto access = grid->getAccessor();

    // Visits every voxel of a box whose distance may matter and lets `combine` update it.
    auto visit = [&](Eigen::Vector3d low, Eigen::Vector3d high, double reach, auto&& combine) {
        low -= Eigen::Vector3d::Constant(reach);
        high += Eigen::Vector3d::Constant(reach);
        const openvdb::Coord from(int(std::floor(low.x() / voxelSize)), int(std::floor(low.y() / voxelSize)),
                                  int(std::floor(low.z() / voxelSize)));
        const openvdb::Coord to(int(std::ceil(high.x() / voxelSize)), int(std::ceil(high.y() / voxelSize)),
                                int(std::ceil(high.z() / voxelSize)));
        for (int i = from.x(); i <= to.x(); ++i)
            for (int j = from.y(); j <= to.y(); ++j)
                for (int k = from.z(); k <= to.z(); ++k)
                    combine(openvdb::Coord(i, j, k), Eigen::Vector3d(i, j, k) * voxelSize);
    };
    for (const Branch& b : tree.mBranches) {
        const double reach = std::max(b.mStartRadius, b.mEndRadius) * std::max(b.mLateralScale, b.mOtherScale) +
                             band + b.mBlend;
        const Eigen::Vector3d a = axisStart(b);
        visit(a.cwiseMin(b.mEnd), a.cwiseMax(b.mEnd), reach, [&](const openvdb::Coord& ijk, const Eigen::Vector3d& p) {
            const double d = tubeDistance(b, p);
            if (d >= band + b.mBlend)
                return;
            const double merged = smoothMin(access.getValue(ijk), d, blendAt(tree, b, p));
            access.setValue(ijk, static_cast<float>(std::clamp(merged, double(-band), double(band))));
        });
    }
    for (const CutSpec& c : tree.mCuts) {
        const double reach = c.mHalfSize.norm() + band + c.mBlend;
        visit(c.mCentre, c.mCentre, reach, [&](const openvdb::Coord& ijk, const Eigen::Vector3d& p) {
            if (!access.isValueOn(ijk))
                return;
            const double merged = -smoothMin(-access.getValue(ijk), cutDistance(c, p), c.mBlend);
            access.setValue(ijk, static_cast<float>(std::clamp(merged, double(-band), double(band))));
        });
    }
    return grid;
}

}  // namespace zemora::airway
