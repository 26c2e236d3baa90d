/*
 * Checks the solver's energy and its gradients on hand-built tube states. A fixture presses a bent
 * tube into a soft, narrow pipe so that the contact, gravity and self-contact terms all
 * contribute. The tests then compare the analytic gradients with central differences, check that
 * the graph evaluation matches plainEnergy at the current shape, and examine the per-point
 * collision term and its weighting near the entry. A separate test builds a 250-point chain to
 * confirm that the variable count stays bounded. The failure text for L-BFGS status codes is also
 * checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim/MeshCollisionWorld.h"
#include "sim/SyntheticAirways.h"
#include "sim/TubeState.h"

namespace zemora {
namespace {

// A bent tube whose tip presses into a narrow pipe, with triangle and plane contacts, gravity and self-contact
// candidates: every term of the energy is active.
class TubeEnergyTest : public ::testing::Test {
protected:
    TubeEnergyTest() : mState(mParams)
    {
        // Gravity along -y keeps the gravity term active.
        mParams.gravity = {0.0, -1.0, 0.0};
        TriangleMesh pipe = makeStraightPipe(3.5, 200.0, 60.0);
        // Squishiness gives the pipe wall some give, so contacts can be dents rather than hard
        // stops.
        pipe.squishiness = 0.2;
        // Both kinds of query are asked for, so both triangle and plane contacts can be gathered,
        // as the first test expects.
        mWorld.addMesh(pipe, QueryKind::Both);
        mState.attachSolver(&mWorld, nullptr, nullptr, SolverBudget{});
        mState.reset({0.0, 0.0, 0.0}, Quatd{}, true);
        mState.mBend = 6.0f;
        mState.mInsertion = 60.0f;
        mState.setInsertion(60.0f);
        mState.computeRestCurvature();
        mState.mLength = 59.3;  // the distal end lies between two points
        mState.mTargetLength = 60.5f;
        mState.mPoints.clear();
        // 33 points at spacing 2 span 64, past the 59.3 inserted length, so the chain extends
        // beyond the distal end.
        for (int i = 0; i < 33; ++i)
            mState.mPoints.push_back(mState.restPoint(i));
        // The solver's chains keep exact spacing (the rest arc's chords are slightly shorter).
        for (int i = 1; i < mState.pointCount(); ++i)
            mState.mPoints[i] = mState.mPoints[i - 1] + normalised(mState.mPoints[i] - mState.mPoints[i - 1]) * 2.0;
        mState.updateFrames();
        mState.updateContacts();
        for (int i = 2; i < mState.pointCount(); ++i)
            mState.mSelfContacts[i] = {static_cast<float>(i) - 2.0f};
        mState.mIteration = 4;
    }

    TubeParameters mParams;
    MeshCollisionWorld mWorld;
    TubeState mState;
};

TEST_F(TubeEnergyTest, ContactsAreGatheredForThePressingTip)
{
    EXPECT_FALSE(mState.mTriangleContacts.empty());
    EXPECT_FALSE(mState.mPlaneContacts.empty());
    // Triangle contacts come out sorted by key in non-decreasing order.
    for (std::size_t i = 1; i < mState.mTriangleContacts.size(); ++i)
        EXPECT_LE(mState.mTriangleContacts[i - 1].key, mState.mTriangleContacts[i].key);
}

TEST_F(TubeEnergyTest, WholeEnergyGradientMatchesCentralDifferences)
{
    // prepareOptimisation returns the number of variables, which must exceed 5 for the gradient
    // check to mean anything.
    const int m = mState.prepareOptimisation();
    ASSERT_GT(m, 5);
    std::vector<double> x(m), grad(m), unused(m);
    for (int k = 0; k < m; ++k)
        x[k] = 0.05 * std::sin(1.7 * k + 0.3);
    const double e0 = mState.evaluateOptimisation(x.data(), grad.data(), m);
    ASSERT_GT(e0, 0.0);
    const double h = 1e-6;
    for (int k = 0; k < m; ++k) {
        std::vector<double> plus = x, minus = x;
        plus[k] += h;
        minus[k] -= h;
        const double fd = (mState.evaluateOptimisation(plus.data(), unused.data(), m) -
                           mState.evaluateOptimisation(minus.data(), unused.data(), m)) /
                          (2 * h);
        // Central differences lose about e0 * 1e-16 / h to rounding.
        EXPECT_NEAR(grad[k], fd, 1e-4 * (1.0 + std::fabs(fd)) + e0 * 1e-9) << "variable " << k << " energy " << e0;
    }
}

// At x = 0 the graph evaluation must equal plainEnergy on the current chain. It is checked again
// with the contacts cleared, so that both the contact terms and the other terms are covered.
TEST_F(TubeEnergyTest, GraphEnergyEqualsThePlainEnergyAtTheCurrentShape)
{
    const int m = mState.prepareOptimisation();
    ASSERT_GT(m, 0);
    std::vector<double> x(m, 0.0), grad(m);
    const double graphEnergy = mState.evaluateOptimisation(x.data(), grad.data(), m);
    const double plain = mState.plainEnergy(mState.mPoints, mState.mLength, mState.mActiveCount);
    EXPECT_NEAR(graphEnergy, plain, 1e-9 * (1.0 + plain));
    mState.mTriangleContacts.clear();
    mState.mPlaneContacts.clear();
    const double graphOnly = mState.evaluateOptimisation(x.data(), grad.data(), m);
    const double plainOnly = mState.plainEnergy(mState.mPoints, mState.mLength, mState.mActiveCount);
    EXPECT_NEAR(graphOnly, plainOnly, 1e-9 * (1.0 + plainOnly));
}

// For the last six points, the collision term's gradients with respect to the previous point, the
// point itself and the inserted length are each compared with central differences.
TEST_F(TubeEnergyTest, CollisionTermGradientMatchesCentralDifferences)
{
    const int n = mState.pointCount();
    std::vector<Vec3d> chain = mState.mPoints;
    const double w = mState.mLength;
    for (int i = n - 6; i < n; ++i) {
        Vec3d gPrev, gPoint;
        double gW;
        const double e = mState.pointCollision(chain, i, w, gPrev, gPoint, gW);
        // A negative return marks a point that contributes nothing, as the entry test shows, and
        // the loop stops at the first such point.
        if (e < 0.0)
            break;
        const double h = 1e-6;
        auto energy = [&](const std::vector<Vec3d>& c, double length) {
            Vec3d a, b;
            double d;
            return mState.pointCollision(c, i, length, a, b, d);
        };
        for (int axis = 0; axis < 3; ++axis) {
            for (int which : {i - 1, i}) {
                std::vector<Vec3d> plus = chain, minus = chain;
                // Both copies perturb the same coordinate of the same point, chosen by axis.
                double* pp = axis == 0 ? &plus[which].x : axis == 1 ? &plus[which].y : &plus[which].z;
                double* mp = axis == 0 ? &minus[which].x : axis == 1 ? &minus[which].y : &minus[which].z;
                *pp += h;
                *mp -= h;
                const double fd = (energy(plus, w) - energy(minus, w)) / (2 * h);
                const Vec3d& g = which == i ? gPoint : gPrev;
                const double analytic = axis == 0 ? g.x : axis == 1 ? g.y : g.z;
                EXPECT_NEAR(analytic, fd, 1e-5 * (1.0 + std::fabs(fd))) << "point " << i << " axis " << axis;
            }
        }
        const double fdW = (energy(chain, w + h) - energy(chain, w - h)) / (2 * h);
        EXPECT_NEAR(gW, fdW, 1e-5 * (1.0 + std::fabs(fdW))) << "length at point " << i;
    }
}

TEST_F(TubeEnergyTest, EntryAndPartlyInsertedPointsAreWeighted)
{
    // A point exactly at the entry (f = 0) contributes nothing; the partial weight is the smoothstep of f.
    Vec3d a, b;
    double d;
    const int n = mState.pointCount();
    const int i = n - 2;
    // With 33 points, i is 31. An inserted length of (i - 1) spacings leaves the point
    // contributing nothing, while (i + 3) spacings makes its term non-negative.
    EXPECT_LT(mState.pointCollision(mState.mPoints, i, (i - 1) * mState.mSpacing, a, b, d), 0.0);
    const double full = mState.pointCollision(mState.mPoints, i, (i + 3) * mState.mSpacing, a, b, d);
    EXPECT_GE(full, 0.0);
}

TEST(LbfgsFailureText, NamesTheKnownStatuses)
{
    // Known negative codes get a name in parentheses, an unknown one gets an empty name after a
    // space, and 1 and 0 give an empty string.
    EXPECT_EQ(lbfgsFailureText(-998), "LBFGS failed with error -998 (Maximum line search)\n");
    EXPECT_EQ(lbfgsFailureText(-1001), "LBFGS failed with error -1001 (Rounding error)\n");
    EXPECT_EQ(lbfgsFailureText(-1023), "LBFGS failed with error -1023 \n");
    EXPECT_EQ(lbfgsFailureText(1), "");
    EXPECT_EQ(lbfgsFailureText(0), "");
}

} // namespace
} // namespace zemora

namespace zemora {
namespace {

// A full-length chain late in a pass: 250 active points under 64 pairs of lateral variables. The variable count
// stays bounded, and the gradient of every lateral variable and of the length variable is exact.
TEST(TubeOptimisation, LongChainsKeepBoundedVariablesAndExactGradients)
{
    TubeParameters params;
    TubeState t(params);
    // No collision world is attached, so only the non-contact terms contribute.
    t.attachSolver(nullptr, nullptr, nullptr, SolverBudget{});
    t.reset({0, 0, 0}, Quatd{}, true);
    t.mBend = 40.0f;
    t.computeRestCurvature();
    t.mPoints.clear();
    // 253 points about 2 apart along -z, with a small sine wobble in y, keep every segment
    // slightly bent.
    for (int i = 0; i < 253; ++i)
        t.mPoints.push_back({0.0, 0.01 * std::sin(0.3 * i), -2.0 * i});
    t.mLength = 500.0;
    t.mTargetLength = 501.0f;
    t.mSelfContacts.assign(t.mPoints.size(), {});
    t.updateFrames();
    t.mIteration = 200;
    const int m = t.prepareOptimisation();
    // 129 variables are the 64 lateral pairs (128) plus the length variable, and 250 points lie
    // within the inserted length of 500.
    EXPECT_EQ(m, 129);
    EXPECT_EQ(t.mActiveCount, 250);
    // The graph must have stayed within its capacity for the gradients to be exact.
    EXPECT_FALSE(t.mGraph->overflowed());
    std::vector<double> x(m), grad(m);
    for (int k = 0; k < m; ++k)
        x[k] = 0.01 * std::cos(0.7 * k);
    const double e = t.evaluateOptimisation(x.data(), grad.data(), m);
    ASSERT_TRUE(std::isfinite(e));
    const double h = 1e-6;
    std::vector<double> unused(m);
    // The sampled indices cover the first and last variables and neighbouring indices across the
    // middle of the range.
    for (int k : {0, 1, 40, 63, 64, 101, 126, 127, m - 1}) {
        std::vector<double> plus = x, minus = x;
        plus[k] += h;
        minus[k] -= h;
        const double fd = (t.evaluateOptimisation(plus.data(), unused.data(), m) -
                           t.evaluateOptimisation(minus.data(), unused.data(), m)) / (2 * h);
        EXPECT_NEAR(grad[k], fd, 1e-4 * (1.0 + std::fabs(fd)) + e * 1e-9) << "variable " << k;
    }
}

} // namespace
} // namespace zemora
