/*
 * Keeps one copy of the tube chain and the poses derived from it. reset lays a rest shape from the
 * anchor pose. applyInputs and setInsertion place the entry on the anchor's axis and derive the
 * rest curvature from the bend. updateFrames carries a frame down the chain by projecting each
 * normal onto the next tangent's plane. positionAt, samplePose and sampleSmooth read positions and
 * orientations at a fractional index and extend past either end. resampleFrom and the copy methods
 * move state between the copies; only a copy marked by attachSolver sends insertion shifts through
 * lineSearch.
 */
#include "sim/TubeState.h"

#include <algorithm>
#include <cmath>

namespace zemora {
namespace {

const double kDegrees = 3.14159265358979323846 / 180.0;

// z is the tangent, y is the normal made perpendicular to it, and x = y × z completes a
// right-handed frame.
Quatd orientationFromFrame(const Vec3d& tangent, const Vec3d& normal)
{
    const Vec3d z = normalised(tangent);
    const Vec3d y = normalised(reject(normal, z));
    return Quatd::fromAxes(cross(y, z), y, z);
}

} // namespace

TubeState::TubeState(const TubeParameters& params) : mParams(&params), mSpacing(params.radius) {}

TubeState::~TubeState() = default;

void TubeState::attachSolver(CollisionWorld* world, TubeLink* link, SolverClock* clock, const SolverBudget& budget)
{
    // This flag is what makes setInsertion pass its shifts through the line search.
    mIsSolver = true;
    mWorld = world;
    mLink = link;
    mClock = clock;
    mBudget = budget;
}

void TubeState::reset(const Vec3d& position, const Quatd& orientation, bool allocateContacts)
{
    mPosition = mTargetPosition = mTipPosition = mEntryPosition = position;
    mOrientation = mTargetOrientation = mTipOrientation = mEntryOrientation = orientation;
    mInsertion = mBend = mRotation = 0.0f;
    mTargetLength = static_cast<float>(mParams->neck);
    mSpacing = mParams->radius;
    mTriangleContacts.clear();
    mPlaneContacts.clear();
    mContactCache.clear();
    mNearTriangles.clear();
    mSelfContacts.clear();
    // The cleared vectors also release their memory.
    if (!allocateContacts) {
        // Only the solver gathers contacts; the other states just receive copies.
        mTriangleContacts.shrink_to_fit();
        mPlaneContacts.shrink_to_fit();
        mContactCache.shrink_to_fit();
    }

    mPoints.clear();
    // The chain is empty here, so this only places the entry. With neck 36 the reach is 42, so the
    // entry sits 42 units out along the anchor's +Z.
    setInsertion(0.0f);
    mLength = mParams->neck + 6.0;
    // Worked example: neck 36 and spacing 2 give a length of 42 and floor(21 + 4) = 25 points, all
    // straight because the bend was just zeroed.
    const int count = static_cast<int>(std::floor(mLength / mSpacing + 4.0));
    for (int i = 0; i < count; ++i)
        mPoints.push_back(restPoint(i));
    updateFrames();
    mSelfContacts.assign(mPoints.size(), {});
    updateTipPose();
}

void TubeState::applyInputs(const TubeInputs& inputs)
{
    // Bend and rotation are set before setInsertion, which uses the rotation for the entry
    // orientation; the rest curvature is computed last from the new bend.
    mBend = inputs.bend;
    mRotation = inputs.rotation;
    setInsertion(inputs.insertion);
    computeRestCurvature();
}

void TubeState::setInsertion(float insertion)
{
    mInsertion = insertion;
    const double reach = std::max(mParams->neck + 6.0, static_cast<double>(insertion));
    mEntryOrientation = mOrientation * Quatd::fromAxisAngle({0.0, 0.0, -1.0}, mRotation * kDegrees);
    // The entry never passes the anchor. With reach 42, insertion 10 puts it 32 units out; an
    // insertion of 100 or more puts it on the anchor.
    mEntryPosition = mPosition + mOrientation.zAxis() * (reach - insertion);
    if (mPoints.empty())
        return;
    const Vec3d shift = mEntryPosition - mPoints[0];
    // Shifts under 0.01 units are ignored.
    if (lengthSquared(shift) <= 1e-4)
        return;
    const std::vector<Vec3d> before = mPoints;
    for (Vec3d& p : mPoints)
        p += shift;
    // In the solver the shift can be refused, leaving the chain where it was and the first point
    // off the entry.
    if (mIsSolver)
        lineSearch(before, mLength, mPoints, mLength);
}

void TubeState::computeRestCurvature()
{
    mRestCurvature = 0.0;
    const double theta = mBend * kDegrees;
    if (std::fabs(theta) <= 1e-8)
        return;
    // phi is the turn per spacing across the bending section. For example, a bend of 90 degrees
    // with spacing 2, neck 36 and tip 2 gives phi ≈ 0.0924 and a rest value of tan(0.0462) ≈
    // 0.0462.
    const double phi = theta * mSpacing / (mParams->neck - mParams->tip);
    mRestCurvature = std::copysign(std::tan(std::fabs(phi) / 2.0), theta);
}

Vec3d TubeState::restPoint(int i) const
{
    // s is the point's distance from the distal end; points with s at or above neck lie straight
    // on the entry axis.
    const double s = mLength - i * mSpacing;
    const double neck = mParams->neck, tip = mParams->tip;
    const double theta = mBend * kDegrees;
    const Vec3d forward = -mEntryOrientation.zAxis();
    if (s >= neck || std::fabs(theta) <= 1e-8)
        return mEntryPosition + forward * (i * mSpacing);
    // In the entry frame: the arc starts at depth t0 and turns about X towards +Y for a positive bend.
    const double t0 = mLength - neck;
    const double section = neck - tip;
    // The arc radius, chosen so the section turns through theta over its length.
    const double rho = section / theta;
    const double arc = std::min(neck - s, section);
    const double alpha = theta * arc / section;
    Vec3d local{0.0, rho * (1.0 - std::cos(alpha)), -t0 - rho * std::sin(alpha)};
    // The rigid tip continues straight at the full bend angle.
    if (s < tip) {
        const double straight = tip - s;
        local += Vec3d{0.0, std::sin(theta), -std::cos(theta)} * straight;
    }
    return mEntryPosition + mEntryOrientation.rotate(local);
}

void TubeState::updateFrames()
{
    const int n = pointCount();
    mTangents.resize(n);
    mNormals.resize(n);
    mBinormals.resize(n);
    for (int i = 0; i < n; ++i) {
        // The first two points take the entry axes directly.
        if (i < 2) {
            mTangents[i] = mEntryOrientation.zAxis();
            mNormals[i] = mEntryOrientation.yAxis();
        } else {
            // Tangents point towards the entry; the last point uses the segment before it.
            mTangents[i] = normalised(mPoints[i - 1] - mPoints[std::min(i + 1, n - 1)]);
            mNormals[i] = normalised(reject(mNormals[i - 1], mTangents[i]));
        }
        mBinormals[i] = cross(mNormals[i], mTangents[i]);
    }
}

void TubeState::updateTipPose()
{
    Vec3d unused;
    // The orientation is taken at the distal end, and the position half a unit short of it.
    samplePose(mLength / mSpacing, unused, mTipOrientation);
    mTipPosition = positionAt((mLength - 0.5) / mSpacing);
}

Vec3d TubeState::positionAt(double u) const
{
    const int n = pointCount();
    if (n == 0)
        return mPosition;
    if (u <= 0.0 || n == 1) {
        // Before the entry, or a single point: continue along the entry axis (+Z points out of the patient).
        return mPoints[0] - mEntryOrientation.zAxis() * (u * mSpacing);
    }
    if (u >= n - 1) {
        const Vec3d direction = normalised(mPoints[n - 1] - mPoints[n - 2]);
        return mPoints[n - 1] + direction * ((u - (n - 1)) * mSpacing);
    }
    // For example, u = 3.25 gives 25% of the way from point 3 to point 4.
    const int k = static_cast<int>(std::floor(u));
    return lerp(mPoints[k], mPoints[k + 1], u - k);
}

void TubeState::samplePose(double u, Vec3d& position, Quatd& orientation) const
{
    const int n = pointCount();
    if (n == 0) {
        position = mPosition;
        orientation = mOrientation;
        return;
    }
    position = positionAt(u);
    if (static_cast<int>(mTangents.size()) != n || static_cast<int>(mNormals.size()) != n) {
        orientation = mEntryOrientation;
        return;
    }
    const double clamped = std::min(std::max(u, 0.0), static_cast<double>(n - 1));
    // Capped at n - 2 so k + 1 stays in range; an index at or beyond the end uses the last
    // segment's frames.
    const int k = std::min(static_cast<int>(std::floor(clamped)), std::max(n - 2, 0));
    const int k1 = std::min(k + 1, n - 1);
    const double f = clamped - k;
    orientation = orientationFromFrame(lerp(mTangents[k], mTangents[k1], f), lerp(mNormals[k], mNormals[k1], f));
}

void TubeState::sampleSmooth(double u, Vec3d& position, Quatd& orientation) const
{
    samplePose(u, position, orientation);
    const int n = pointCount();
    // The first segment and anything past the end keep the linear position.
    if (n <= 3 || u >= n - 1)
        return;
    const int k = static_cast<int>(std::floor(u));
    if (k <= 0)
        return;
    const double f = u - k;
    const std::vector<Vec3d>& p = mPoints;
    // The cubic weights vanish at f = 0 and f = 1, so the curve still passes through every point.
    if (k + 1 < n)
        position += (p[k] * 2.0 - p[k - 1] - p[k + 1]) * ((1.0 - f) * (1.0 - f) * f / 2.0);
    if (k + 2 < n)
        position += (p[k + 1] * 2.0 - p[k] - p[k + 2]) * (f * f * (1.0 - f) / 2.0);
}

void TubeState::appendExtrapolated(int count)
{
    while (pointCount() < count) {
        const int n = pointCount();
        Vec3d direction = -mEntryOrientation.zAxis();
        if (n >= 2)
            direction = normalised(mPoints[n - 1] - mPoints[n - 2]);
        const Vec3d last = n > 0 ? mPoints[n - 1] : mEntryPosition;
        mPoints.push_back(last + direction * mSpacing);
    }
}

void TubeState::resampleFrom(const TubeState& source, int count, double blend)
{
    const std::vector<Vec3d>& src = source.mPoints;
    const int sourceCount = static_cast<int>(src.size());
    if (sourceCount == 0)
        return;
    // An empty chain, or one whose first point equals a default Vec3d, takes the source's points
    // outright.
    if (mPoints.empty() || mPoints[0] == Vec3d{})
        mPoints = src;
    for (int i = pointCount(); i < 3 && i < sourceCount; ++i)
        mPoints.push_back(src[i]);
    // Extends to at least the source length, then cuts to `count`, keeping one point minimum.
    appendExtrapolated(std::max(count, sourceCount));
    mPoints.resize(std::max(count, 1));
    const int n = pointCount();
    for (int i = 0; i < n && i < sourceCount; ++i)
        mPoints[i] = (mPoints[i] - src[i]) * blend + src[i];
    for (int i = std::max(sourceCount, 1); i < n; ++i)
        mPoints[i] = mPoints[i - 1] + normalised(mPoints[i] - mPoints[i - 1]) * mSpacing;
}

void TubeState::copyScalarsFrom(const TubeState& o)
{
    mPosition = o.mPosition;
    mOrientation = o.mOrientation;
    mTipPosition = o.mTipPosition;
    mTipOrientation = o.mTipOrientation;
    mEntryPosition = o.mEntryPosition;
    mEntryOrientation = o.mEntryOrientation;
    mInsertion = o.mInsertion;
    mBend = o.mBend;
    mRotation = o.mRotation;
    mLength = o.mLength;
    mTargetLength = o.mTargetLength;
    mSpacing = o.mSpacing;
    mActiveCount = o.mActiveCount;
    mWallPressure = o.mWallPressure;
    mTipImpactAngle = o.mTipImpactAngle;
    mTipPressure = o.mTipPressure;
    mRestCurvature = o.mRestCurvature;
    // The contact lists are copied as well.
    mTriangleContacts = o.mTriangleContacts;
    mPlaneContacts = o.mPlaneContacts;
    mSelfContacts = o.mSelfContacts;
}

void TubeState::copyFrom(const TubeState& o)
{
    copyScalarsFrom(o);
    mPoints = o.mPoints;
    mTangents = o.mTangents;
    mNormals = o.mNormals;
    mBinormals = o.mBinormals;
}

} // namespace zemora
