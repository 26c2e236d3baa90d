/*
 * Checks the tube's rest shape and sampling with a neck of 36, a tip of 2 and a radius of 2, so
 * the bending section runs from 2 to 36 before the distal end. A helper builds the rest chain for
 * a given insertion and bend. The tests compare that chain against the closed form (straight
 * shaft, circular arc, straight tip) and check that a negative bend mirrors a positive one. They
 * also confirm that the bending term vanishes on the rest arc and that rotation rolls the entry
 * about the tube axis. The rest cover sampling beyond the chain's ends, smooth sampling,
 * orthonormal frames with a forward-looking tip, and resampling.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim/TubeEnergy.h"
#include "sim/TubeState.h"

namespace zemora {
namespace {

const double kPi = 3.14159265358979323846;

class TubeShapeTest : public ::testing::Test {
protected:
    TubeShapeTest() : mState(mParams)
    {
        mParams.neck = 36.0;
        mParams.tip = 2.0;
        mParams.radius = 2.0;
        mState.reset({0.0, 0.0, 0.0}, Quatd{}, false);
    }

    // Builds the rest chain for an inserted length and bend.
    void restChain(float insertion, float bend)
    {
        mState.mBend = bend;
        mState.setInsertion(insertion);
        mState.computeRestCurvature();
        // The length never drops below neck + 6 = 42, so even a short insertion holds the whole
        // bending section plus some shaft.
        mState.mLength = std::max(mParams.neck + 6.0, static_cast<double>(insertion));
        // Four points beyond the length: at length 100, floor(50 + 4) gives 54 points.
        const int count = static_cast<int>(std::floor(mState.mLength / mState.mSpacing + 4.0));
        mState.mPoints.clear();
        for (int i = 0; i < count; ++i)
            mState.mPoints.push_back(mState.restPoint(i));
        mState.updateFrames();
    }

    TubeParameters mParams;
    TubeState mState;
};

TEST_F(TubeShapeTest, ResetLeavesTheDistalPartOfTheChainBehindTheAnchor)
{
    // After the reset, 25 points at spacing 2 run from z = 42 down to 42 - 48 = -6, straight with
    // no rest curvature.
    EXPECT_DOUBLE_EQ(mState.mLength, 42.0);
    EXPECT_EQ(mState.pointCount(), 25);
    EXPECT_NEAR(mState.mPoints[0].z, 42.0, 1e-12);  // neck + 6 behind the anchor along +Z
    for (int i = 1; i < mState.pointCount(); ++i)
        EXPECT_NEAR(length(mState.mPoints[i] - mState.mPoints[i - 1]), 2.0, 1e-12);
    EXPECT_NEAR(mState.mPoints.back().z, 42.0 - 24 * 2.0, 1e-12);
    EXPECT_EQ(mState.mRestCurvature, 0.0);
}

TEST_F(TubeShapeTest, BentRestShapeMatchesTheClosedForm)
{
    struct Case {
        float insertion, bend;
    };
    for (const Case c : {Case{100.0f, 90.0f}, Case{60.0f, 45.0f}, Case{100.0f, -120.0f}}) {
        restChain(c.insertion, c.bend);
        // The arc has radius rho = 34 / theta: a bend of 90 gives theta = pi/2 and rho of about
        // 21.65.
        const double theta = c.bend * kPi / 180.0;
        const double section = mParams.neck - mParams.tip;
        const double rho = section / theta;
        const double shaftEnd = mState.mLength - mParams.neck;
        const Vec3d entry = mState.mEntryPosition;
        for (int i = 0; i < mState.pointCount(); ++i) {
            // s is the distance still to go to the distal end: straight shaft where s >= 36, arc
            // where s >= 2, and a straight tip below that.
            const double s = mState.mLength - i * 2.0;
            const Vec3d p = mState.mPoints[i] - entry;
            if (s >= mParams.neck) {
                EXPECT_NEAR(p.y, 0.0, 1e-9) << i;
                EXPECT_NEAR(p.z, -i * 2.0, 1e-9) << i;
            } else if (s >= mParams.tip) {
                // On the circle of radius rho centred at (0, rho, -shaftEnd), at the angle reached so far.
                const double dy = p.y - rho, dz = p.z + shaftEnd;
                EXPECT_NEAR(std::sqrt(dy * dy + dz * dz), std::fabs(rho), 1e-9) << i;
                const double angle = theta * (1.0 - (s - mParams.tip) / section);
                EXPECT_NEAR(p.y, rho * (1.0 - std::cos(angle)), 1e-9) << i;
            } else {
                const Vec3d end{0.0, rho * (1.0 - std::cos(theta)), -shaftEnd - rho * std::sin(theta)};
                // The tip continues straight from the arc's end along its final direction (0, sin
                // theta, -cos theta).
                const Vec3d expected = end + Vec3d{0.0, std::sin(theta), -std::cos(theta)} * (mParams.tip - s);
                EXPECT_NEAR(length(p - expected), 0.0, 1e-9) << i;
            }
            EXPECT_NEAR(p.x, 0.0, 1e-12);
        }
        // phi is the turn across one spacing of 2. The rest curvature is tan(phi / 2) carrying
        // theta's sign: for a bend of 90, phi = pi/34 and the curvature is about 0.0462.
        const double phi = theta * 2.0 / section;
        EXPECT_NEAR(mState.mRestCurvature, std::copysign(std::tan(std::fabs(phi) / 2), theta), 1e-12);
    }
}

TEST_F(TubeShapeTest, NegativeBendMirrorsThePositiveOne)
{
    restChain(80.0f, 70.0f);
    const std::vector<Vec3d> up = mState.mPoints;
    const double upCurvature = mState.mRestCurvature;
    restChain(80.0f, -70.0f);
    for (std::size_t i = 0; i < up.size(); ++i) {
        // The mirrored chain flips y only and keeps z, and its rest curvature is negated.
        EXPECT_NEAR(mState.mPoints[i].y, -up[i].y, 1e-9);
        EXPECT_NEAR(mState.mPoints[i].z, up[i].z, 1e-9);
    }
    EXPECT_DOUBLE_EQ(mState.mRestCurvature, -upCurvature);
}

// The bending term vanishes inside the bending section of the rest shape: the rest curvature is its own.
TEST_F(TubeShapeTest, BendingTermVanishesInsideTheRestArc)
{
    restChain(100.0f, 80.0f);
    EnergySettings e;
    e.pointCount = mState.pointCount();
    e.spacing = 2.0;
    e.radius = 2.0;
    e.neck = mParams.neck;
    e.tip = mParams.tip;
    e.restCurvature = mState.mRestCurvature;
    e.targetLength = mState.mLength;
    // Three points are trimmed from each end of the arc to keep clear of the shaft and tip
    // transitions. At length 100, the energy covers points 35 to 46.
    const int sectionStart = static_cast<int>(std::ceil((mState.mLength - mParams.neck) / 2.0)) + 3;
    const int sectionEnd = static_cast<int>(std::floor((mState.mLength - mParams.tip) / 2.0)) - 3;
    ASSERT_LT(sectionStart, sectionEnd);
    e.first = sectionStart;
    e.pointCount = sectionEnd;
    e.startNormal = mState.mNormals[sectionStart - 2];
    const double bent = tubeEnergy(e, [&](int i) { return mState.mPoints[i]; }, mState.mLength);
    EXPECT_NEAR(bent, 0.0, 1e-6);
    // With zero rest curvature, the same arc costs more than 0.01.
    e.restCurvature = 0.0;
    EXPECT_GT(tubeEnergy(e, [&](int i) { return mState.mPoints[i]; }, mState.mLength), 0.01);
}

TEST_F(TubeShapeTest, RotationRollsTheEntryAboutTheTubeAxis)
{
    mState.mRotation = 90.0f;
    mState.setInsertion(50.0f);
    const Vec3d up = mState.mEntryOrientation.yAxis();
    // A roll of 90 turns the entry's y axis onto ±x, while its z axis stays on +z.
    EXPECT_NEAR(std::fabs(up.x), 1.0, 1e-9);
    EXPECT_NEAR(length(mState.mEntryOrientation.zAxis() - Vec3d{0, 0, 1}), 0.0, 1e-9);
}

TEST_F(TubeShapeTest, SamplingOutsideTheChainExtendsAlongTheEnds)
{
    restChain(60.0f, 90.0f);
    const int n = mState.pointCount();
    const Vec3d before = mState.positionAt(-3.0);
    // Sampling 3 spacings before the first point extends straight back 6 along +z.
    EXPECT_NEAR(length(before - (mState.mPoints[0] + Vec3d{0, 0, 6.0})), 0.0, 1e-9);
    const Vec3d lastDirection = normalised(mState.mPoints[n - 1] - mState.mPoints[n - 2]);
    const Vec3d beyond = mState.positionAt(n + 1.0);
    // Beyond the last point, n + 1 lies 2 spacings past it, so 4 along the last segment's
    // direction.
    EXPECT_NEAR(length(beyond - (mState.mPoints[n - 1] + lastDirection * 4.0)), 0.0, 1e-9);
    Vec3d p;
    Quatd q;
    for (double u : {-5.0, -0.5, n - 1.0, n + 0.5, n + 10.0}) {
        mState.samplePose(u, p, q);
        mState.sampleSmooth(u, p, q);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(q.w)) << u;
    }
    TubeState empty(mParams);
    empty.mPosition = {1, 2, 3};
    // A state with no points samples its anchor position.
    empty.samplePose(4.0, p, q);
    EXPECT_EQ(p, (Vec3d{1, 2, 3}));
}

TEST_F(TubeShapeTest, SmoothSamplingRoundsTheBentPolylineOnly)
{
    restChain(60.0f, 90.0f);
    Vec3d linear, smooth;
    Quatd q;
    mState.samplePose(3.5, linear, q);
    mState.sampleSmooth(3.5, smooth, q);
    // Sampling halfway between points 3 and 4 of the straight shaft gives identical results from
    // both samplers.
    EXPECT_NEAR(length(linear - smooth), 0.0, 1e-12);  // straight shaft: nothing to round
    const int bentJoint = mState.pointCount() - 5;
    // Halfway past point n - 5 lies near the distal end of the bend, where smoothing moves the
    // sample.
    mState.samplePose(bentJoint + 0.5, linear, q);
    mState.sampleSmooth(bentJoint + 0.5, smooth, q);
    EXPECT_GT(length(linear - smooth), 1e-4);
}

TEST_F(TubeShapeTest, FramesAreOrthonormalAndTipPoseLooksForward)
{
    restChain(80.0f, 60.0f);
    for (int i = 0; i < mState.pointCount(); ++i) {
        EXPECT_NEAR(length(mState.mTangents[i]), 1.0, 1e-9);
        EXPECT_NEAR(dot(mState.mTangents[i], mState.mNormals[i]), 0.0, 1e-9);
        EXPECT_NEAR(length(mState.mBinormals[i]), 1.0, 1e-9);
    }
    mState.updateTipPose();
    // The tip looks along its orientation's -z axis, which should point along the 60 degree bend
    // direction.
    const Vec3d forward = -mState.mTipOrientation.zAxis();
    const double theta = 60.0 * kPi / 180.0;
    EXPECT_NEAR(dot(forward, Vec3d{0.0, std::sin(theta), -std::cos(theta)}), 1.0, 1e-3);
}

TEST_F(TubeShapeTest, ResamplingBlendsExtendsAndShortensSafely)
{
    restChain(30.0f, 0.0f);  // the first point lies off the origin: a zero first point means "no chain yet"
    TubeState target(mParams);
    target.mSpacing = 2.0;
    // An empty target copies the source and then cuts it to 10 points.
    target.resampleFrom(mState, 10, 0.5);  // empty target: copies, then cuts
    ASSERT_EQ(target.pointCount(), 10);
    EXPECT_EQ(target.mPoints[3], mState.mPoints[3]);
    // Extending four points past the source keeps every segment exactly 2 long.
    target.resampleFrom(mState, mState.pointCount() + 4, 0.5);
    ASSERT_EQ(target.pointCount(), mState.pointCount() + 4);
    for (int i = 1; i < target.pointCount(); ++i)
        EXPECT_NEAR(length(target.mPoints[i] - target.mPoints[i - 1]), 2.0, 1e-9);
    // Blending halfway towards a shifted source.
    TubeState shifted(mParams);
    shifted.copyFrom(mState);
    for (Vec3d& p : shifted.mPoints)
        p += Vec3d{1.0, 0.0, 0.0};
    target.resampleFrom(shifted, 5, 0.5);
    ASSERT_EQ(target.pointCount(), 5);
    // The straight chain lies on x = 0, so blending halfway towards the copy shifted by 1 gives x
    // = 0.5.
    EXPECT_NEAR(target.mPoints[2].x, 0.5, 1e-9);
    // A displayed chain shorter than its tip still samples the tip safely.
    target.mLength = 40.0;
    target.updateFrames();
    target.updateTipPose();
    EXPECT_TRUE(std::isfinite(target.mTipPosition.z));
}

} // namespace
} // namespace zemora
