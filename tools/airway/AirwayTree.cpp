/*
 * Builds the airway's centre-line tree from the parameter specs. Each spec becomes a Branch whose
 * start is either given or taken on its named parent at a fraction, and bronchial branches have
 * their lengths and directions jittered by a seeded generator. Each segmental branch also gains
 * two short stubs. A parent is looked up among the branches already added, so it must come earlier
 * in the list. After layout, shapeDivisions gives each branch whose parent is not upper airway a
 * flat start and a reach-back distance, and sphere centres and entry points are anchored to the
 * finished branches.
 */
#include "AirwayTree.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <Eigen/Geometry>

namespace zemora::airway {

namespace {

Eigen::Vector3d anyPerpendicular(const Eigen::Vector3d& d)
{
    // UnitY serves as the helper unless d lies within about 26° of the y axis, where UnitX is used
    // instead, so the cross product never nearly vanishes; for d = (0,1,0) this gives (0,0,-1).
    const Eigen::Vector3d helper = std::abs(d.y()) < 0.9 ? Eigen::Vector3d::UnitY() : Eigen::Vector3d::UnitX();
    return d.cross(helper).normalized();
}

Region regionOf(const std::string& text)
{
    if (text == "upper")
        return Region::Upper;
    if (text == "trachea")
        return Region::Trachea;
    // Every other text, "segment" included, maps to Bronchus; segments are flagged separately by
    // the caller.
    return Region::Bronchus;
}

// How far a child's start plane may stand out of its parent's wall, mm.
constexpr double kReachBackMargin = 0.3;

// Whether the rim of a child's flat start, its axis reaching `reach` mm back into the parent, stays within the
// parent's wall (or within the child's own radius of the parent's axis, where the child is the wider).
bool startInsideParent(const Branch& parent, const Branch& child, double reach)
{
    const Eigen::Vector3d along = parent.direction();
    const Eigen::Vector3d d = child.direction();
    // This is the centre of the pulled-back start disc, measured from the parent's axis point at
    // the child's fraction.
    const Eigen::Vector3d centre = child.mStart - d * reach - parent.pointAt(child.mParentFraction);
    const Eigen::Vector3d u = anyPerpendicular(d), v = d.cross(u);
    // The larger scale is used, so the sampled circle covers the whole elliptic section.
    const double r = child.mStartRadius * std::max(child.mLateralScale, child.mOtherScale);
    // The rim is sampled at 32 points, 11.25° apart.
    for (int k = 0; k < 32; ++k) {
        const double angle = k * M_PI / 16.0;
        Eigen::Vector3d offset = centre + (u * std::cos(angle) + v * std::sin(angle)) * r;
        // Removing the component along the parent's axis leaves the rim point's distance across
        // that axis, the quantity compared with the wall.
        offset -= along * offset.dot(along);
        const double distance = offset.norm();
        // A rim point on the parent's axis has no direction in which to measure the wall.
        if (distance < 1e-9)
            continue;
        const double wall = parent.radiusToward(offset / distance, child.mParentFraction);
        // The wall minus 0.3 mm sets the limit, unless the child is the wider tube. For a wall of
        // 6 and r = 4 the limit is max(5.7, 4.3) = 5.7; for a wall of 3 and r = 4 it is 4.3.
        if (distance > std::max(wall - kReachBackMargin, r + kReachBackMargin))
            return false;
    }
    return true;
}

// How far a child's axis reaches back into its parent: far enough that its flat start lies above the parent's
// end plane (r tan a for a child turned by a), so no notch opens between the parent's end and the child's start,
// but no further than keeps that start inside the parent.
double reachBack(const Branch& parent, const Branch& child)
{
    const double cosine = std::clamp(parent.direction().dot(child.direction()), -1.0, 1.0);
    const double sine = std::sqrt(1.0 - cosine * cosine);
    const double r = child.mStartRadius * std::max(child.mLateralScale, child.mOtherScale);
    // The first guess is r tan a, capped at 2r, and a turn of about 90° or more takes 2r. For r =
    // 4 and a = 30° this gives 4 × 0.577 ≈ 2.31 mm.
    double reach = cosine > 1e-3 ? std::min(r * sine / cosine, 2.0 * r) : 2.0 * r;
    // The guess shrinks in 0.1 mm steps until the whole rim sits inside. It can step below zero,
    // hence the clamp.
    while (reach > 0.0 && !startInsideParent(parent, child, reach))
        reach -= 0.1;
    return std::max(reach, 0.0);
}

void shapeDivisions(AirwayTree& tree)
{
    for (Branch& b : tree.mBranches) {
        // Roots, and children of upper-airway branches, keep round starts.
        if (b.mParent < 0 || tree.mBranches[b.mParent].mRegion == Region::Upper)
            continue;
        Branch& parent = tree.mBranches[b.mParent];
        // A parent gets a shallow end only when some child starts at its very end. The OR keeps an
        // earlier child's result. Stubs keep the default fraction 1.0, so every segment that has
        // stubs gets one.
        parent.mShallowEnd = parent.mShallowEnd || b.mParentFraction >= 1.0;
        b.mFlatStart = true;
        b.mReachBack = reachBack(parent, b);
    }
}

}  // namespace

Eigen::Vector3d Branch::lateralAxis() const
{
    const Eigen::Vector3d d = direction();
    // The body's x axis is projected onto the plane across the tube.
    const Eigen::Vector3d lateral = Eigen::Vector3d::UnitX() - d * d.x();
    if (lateral.norm() > 1e-6)
        return lateral.normalized();
    // When the tube runs along x, the projection vanishes and d × z is used instead.
    return d.cross(Eigen::Vector3d::UnitZ()).normalized();
}

double Branch::radiusToward(const Eigen::Vector3d& across, double t) const
{
    const Eigen::Vector3d lateral = lateralAxis();
    const Eigen::Vector3d other = direction().cross(lateral);
    // The direction is expressed in ellipse units. With scales 1.2 and 0.8 and `across` along the
    // lateral axis, x = 1/1.2 and y = 0, so the radius is 1.2 × radiusAt(t). The 1e-9 floor guards
    // against a direction lying along the axis.
    const double x = across.dot(lateral) / mLateralScale, y = across.dot(other) / mOtherScale;
    return radiusAt(t) / std::max(std::hypot(x, y), 1e-9);
}

double Branch::parameterOf(const Eigen::Vector3d& p) const
{
    const Eigen::Vector3d axis = mEnd - mStart;
    const double lengthSquared = axis.squaredNorm();
    // Points beyond either end clamp to 0 or 1, and a zero-length branch gives 0.
    return lengthSquared > 0 ? std::clamp((p - mStart).dot(axis) / lengthSquared, 0.0, 1.0) : 0.0;
}

const Branch* AirwayTree::find(const std::string& name) const
{
    // The first branch with the name wins, so a later duplicate is never found.
    for (const Branch& b : mBranches)
        if (b.mName == name)
            return &b;
    return nullptr;
}

std::vector<int> AirwayTree::pathTo(int id) const
{
    std::vector<int> path;
    for (int at = id; at >= 0; at = mBranches[at].mParent)
        path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

AirwayTree buildAirwayTree(const AirwayParameters& parameters, unsigned seed)
{
    std::mt19937 random(seed);
    // Each draw lies in [-1, 1), scaling each jitter symmetrically about the written value.
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double lengthJitter = parameters.value("length_jitter", 0.05);
    const double angleJitter = parameters.value("angle_jitter_degrees", 3.0) * M_PI / 180.0;
    const double stubLength = parameters.value("stub_length", 6.0);
    const double stubAngle = parameters.value("stub_angle_degrees", 28.0) * M_PI / 180.0;
    const double stubDiameter = parameters.value("stub_diameter_ratio", 0.72);

    AirwayTree tree;
    tree.mCuts = parameters.mCuts;
    tree.mSpheres = parameters.mSpheres;
    auto add = [&](Branch b) {
        b.mId = static_cast<int>(tree.mBranches.size());
        tree.mBranches.push_back(b);
        return b.mId;
    };
    for (const BranchSpec& source : parameters.mBranches) {
        Branch b;
        b.mName = source.mName;
        b.mRegion = regionOf(source.mRegion);
        b.mSegmental = source.mRegion == "segment";
        b.mRings = source.mRegion == "trachea";
        b.mArea = source.mArea;
        b.mLateralScale = source.mLateralScale;
        b.mOtherScale = source.mOtherScale;
        b.mBlend = source.mBlend;
        b.mStartRadius = source.mStartDiameter * 0.5;
        b.mEndRadius = source.mEndDiameter * 0.5;
        double length = source.mLength;
        Eigen::Vector3d direction = source.mDirection;
        // Only bronchi are jittered. With the default 5%, a 40 mm length becomes 38 to 42 mm.
        if (b.mRegion == Region::Bronchus) {
            length *= 1.0 + lengthJitter * unit(random);
            const Eigen::Vector3d axis = anyPerpendicular(direction);
            const double turn = angleJitter * unit(random);
            const double spin = M_PI * unit(random);
            // The direction is first tilted by up to angleJitter about a perpendicular, then spun
            // up to ±180° about its written direction, so the tilt can lean any way.
            direction = Eigen::AngleAxisd(spin, direction) * (Eigen::AngleAxisd(turn, axis) * direction);
        }
        if (source.mParent.empty()) {
            b.mStart = source.mStart;
        } else {
            const Branch* parent = tree.find(source.mParent);
            b.mParent = parent->mId;
            b.mParentFraction = source.mParentFraction;
            b.mStart = parent->pointAt(source.mParentFraction);
            // Depth adds the distance travelled along the parent to reach this start.
            b.mStartDepth = parent->mStartDepth + parent->length() * source.mParentFraction;
        }
        // The spec direction is normalized, so only `length` sets the branch's extent.
        b.mEnd = b.mStart + direction.normalized() * length;
        const int id = add(b);
        // Stubs are added inside this pass and never iterated themselves, so they get no stubs of
        // their own.
        if (!b.mSegmental)
            continue;
        // Two subsegmental stubs in a plane turned at random about the segment's axis.
        const Branch& segment = tree.mBranches[id];
        const Eigen::Vector3d d = segment.direction();
        const Eigen::Vector3d side = Eigen::AngleAxisd(M_PI * unit(random), d) * anyPerpendicular(d);
        for (int k = 0; k < 2; ++k) {
            Branch stub;
            stub.mName = segment.mName + (k == 0 ? "a" : "b");
            stub.mParent = id;
            stub.mStub = true;
            stub.mStart = segment.mEnd;
            stub.mStartDepth = segment.mStartDepth + segment.length();
            // With the default ratio, a segment end radius of 2 mm gives a stub that starts at
            // 1.44 mm and ends at 1.296 mm.
            stub.mStartRadius = segment.mEndRadius * stubDiameter;
            stub.mEndRadius = stub.mStartRadius * 0.9;
            stub.mBlend = segment.mBlend;
            // Turning by +stubAngle and −stubAngle about `side` splays the pair symmetrically in
            // one plane through the segment's axis.
            const Eigen::Vector3d stubDirection = Eigen::AngleAxisd(k == 0 ? stubAngle : -stubAngle, side) * d;
            stub.mEnd = stub.mStart + stubDirection * stubLength;
            add(stub);
        }
    }
    // This runs after every branch, stubs included, is placed, because reach-back needs the final
    // parent geometry.
    shapeDivisions(tree);
    for (SphereSpec& sphere : tree.mSpheres)
        sphere.mCentre = tree.find(sphere.mBranch)->pointAt(sphere.mFraction);
    for (const EntrySpec& source : parameters.mEntries) {
        const Branch* b = tree.find(source.mBranch);
        EntryPoint e;
        e.mName = source.mName;
        e.mBranch = b->mId;
        // The opening is the branch's start, and inward follows its direction.
        e.mOpening = b->mStart;
        e.mInward = b->direction();
        tree.mEntries.push_back(e);
    }
    return tree;
}

}  // namespace zemora::airway
