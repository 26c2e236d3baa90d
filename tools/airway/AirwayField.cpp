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

Eigen::Vector3d axisStart(const Branch& b)
{
    return b.mParent < 0 ? Eigen::Vector3d(b.mStart - b.direction() * kEntryOverhang) : b.mStart;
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
    const Eigen::Vector3d axis = b.mEnd - a;
    const double t = std::clamp((p - a).dot(axis) / axis.squaredNorm(), 0.0, 1.0);
    const Eigen::Vector3d q = p - (a + axis * t);
    const double radius = b.radiusAt(b.parameterOf(p));
    if (b.mLateralScale == 1.0 && b.mOtherScale == 1.0 && !b.mRings)
        return q.norm() - radius;
    // Elliptic cross-section: measure in a frame whose first axis is the body's x axis seen across the tube.
    const Eigen::Vector3d d = axis.normalized();
    Eigen::Vector3d lateral = Eigen::Vector3d::UnitX() - d * d.x();
    lateral = lateral.norm() > 1e-6 ? lateral.normalized() : Eigen::Vector3d(d.cross(Eigen::Vector3d::UnitZ()).normalized());
    const Eigen::Vector3d other = d.cross(lateral);
    // Past either end q also has a component along the axis: the end caps are half-ellipsoids.
    const double x = q.dot(lateral) / b.mLateralScale, y = q.dot(other) / b.mOtherScale, z = q.dot(d);
    const double scale = std::min(b.mLateralScale, b.mOtherScale);
    double r = radius;
    if (b.mRings && q.norm() > 1e-9)
        r -= ringRidge((p - b.mStart).dot(d), b.length(), q.normalized());
    return (std::sqrt(x * x + y * y + z * z) - r) * scale;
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

openvdb::FloatGrid::Ptr buildLumenGrid(const AirwayTree& tree, const std::vector<Keel>& keels, double voxelSize)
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
            const double merged = smoothMin(access.getValue(ijk), d, b.mBlend);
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
    // The keels only take lumen away; voxels well inside the wall cannot change.
    constexpr double keelBlend = 0.25;
    for (const Keel& keel : keels) {
        visit(keel.mPoint, keel.mPoint, keelExtent(keel), [&](const openvdb::Coord& ijk, const Eigen::Vector3d& p) {
            if (!access.isValueOn(ijk) || access.getValue(ijk) > keelBlend)
                return;
            const double merged = -smoothMin(-access.getValue(ijk), keelDistance(keel, p), keelBlend);
            access.setValue(ijk, static_cast<float>(std::clamp(merged, double(-band), double(band))));
        });
    }
    return grid;
}

}  // namespace zemora::airway
