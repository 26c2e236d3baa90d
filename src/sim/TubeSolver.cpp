// One solver pass of the tube: extension towards the requested insertion, contact updates, straightening,
// the L-BFGS optimisation and the line search that accepts only improvements, then the contact measures.
#include <algorithm>
#include <cmath>

#include "sim/TriangleDistance.h"
#include "sim/TubeEnergy.h"
#include "sim/TubeState.h"

namespace zemora {

// Without a clock every reading is zero, so the pass deadline (passSeconds past zero) is never
// passed and only maxIterations ends a pass; the deadline check in straighten never fires either.
double TubeState::now() const { return mClock ? mClock->now() : 0.0; }

void TubeState::publish()
{
    // The tip pose is refreshed first so the link receives it together with the chain.
    updateTipPose();
    if (mLink)
        mLink->publish(*this);
}

// Returns true when the pass ends on its deadline or iteration cap, and false when the insertion
// falls below half a unit.
bool TubeState::solve()
{
    // Only the position is compared: a moved target position rebuilds the chain in its rest shape
    // at the new pose, with contacts allocated.
    if (mPosition != mTargetPosition)
        reset(mTargetPosition, mTargetOrientation, true);
    const double passStart = now();
    const double passDeadline = passStart + mBudget.passSeconds;
    // Kept in a member so straighten can stop partway through a sweep.
    mPassDeadline = passDeadline;
    // Without a link, the pass keeps the inputs it already holds.
    const TubeInputs in = mLink ? mLink->inputs() : TubeInputs{mInsertion, mBend, mRotation};
    applyInputs(in);
    refreshTriangleContacts();
    refreshPlaneContacts(true);
    mIteration = 0;
    bool result = false;
    for (;;) {
        const double iterationStart = now();
        ++mIteration;
        // Read again on every iteration, so input changes made during a pass take effect within
        // it.
        const TubeInputs inputs = mLink ? mLink->inputs() : in;
        // Phase timings only while the benchmark asks for them; the clock is not read otherwise.
        const bool timed = mStats.recordIterations;
        double mark = iterationStart;
        auto lap = [&](double& total) {
            if (!timed)
                return;
            const double t = now();
            total += t - mark;
            mark = t;
        };
        applyInputs(inputs);
        extend();
        lap(mStats.extendSeconds);
        updateContacts();
        lap(mStats.contactSeconds);
        straighten();
        lap(mStats.straightenSeconds);
        publish();
        // Applied again after publishing; in the solver, setInsertion moves the chain back to the
        // entry through a line search if the steps above shifted it.
        applyInputs(inputs);
        // Near-zero insertion ends the pass after straightening and skips the optimisation.
        if (mInsertion < 0.5f)
            break;

        // Snapshot taken before optimising; the line search searches between it and the optimised
        // chain and keeps only a better one.
        const std::vector<Vec3d> before = mPoints;
        updateFrames();
        updateContacts();
        lap(mStats.contactSeconds);
        const double startLength = mLength;
        optimise();
        lap(mStats.optimiseSeconds);
        lineSearch(before, startLength, mPoints, mLength);
        lap(mStats.lineSearchSeconds);
        publish();
        const double t = now();
        if (mStats.recordIterations)
            mStats.iterationSeconds.push_back(t - iterationStart);
        // The cap compares with maxIterations - 1, so a budget of 1000 stops right after the
        // 1000th iteration.
        if (t > passDeadline || mIteration > mBudget.maxIterations - 1) {
            result = true;
            break;
        }
    }
    if (mStats.recordIterations) {
        mStats.iterationsPerPass.push_back(mIteration);
        // An early finish counts as zero overrun.
        mStats.passOverrunSeconds.push_back(std::max(0.0, now() - passDeadline));
    }
    computeMeasures();
    return result;
}

void TubeState::extend()
{
    // The chain never reaches shorter than the neck plus 6, even at zero insertion.
    const double reach = std::max(mParams->neck + 6.0, static_cast<double>(mInsertion));
    double d = reach - mLength;
    // Worked example: length 42, insertion 100 gives d = 58, damped to 58 / 35.8 ≈ 1.62. A single
    // call can therefore advance less than 1 / 0.6 ≈ 1.67 units.
    if (d > 0.0)
        d = d / (0.6 * d + 1.0);  // an advance is damped; a retraction is taken in full
    mTargetLength = static_cast<float>(mLength + d);
    // At least two points lie past the distal end. For example, a length of 43.62 with spacing 2
    // gives ceil(21.81 + 2.2) = 25 points.
    const int count =
        static_cast<int>(std::ceil(std::max(static_cast<double>(mTargetLength), mLength) / mSpacing + 2.2));
    appendExtrapolated(count);
    // Appending grows the chain along its last segment; resize trims it when the tube retracts.
    mPoints.resize(count);
    updateFrames();
    // An advance must pass the line search, which limits the length change to ±1.5 and can refuse
    // it. A retraction is set directly.
    if (mLength < mTargetLength)
        lineSearch(mPoints, mLength, mPoints, mTargetLength);
    else
        mLength = mTargetLength;
}

double TubeState::restCurvatureAt(int h, double w) const
{
    // With no bend, the shared energy settings are not built.
    if (mRestCurvature == 0.0)
        return 0.0;
    EnergySettings e;
    e.spacing = mSpacing;
    e.neck = mParams->neck;
    e.tip = mParams->tip;
    e.restCurvature = mRestCurvature;
    return restCurvatureWindow(e, h, w);
}

// Sweeps from the distal end towards the entry, three joints at a time. Each sweep removes the
// discrete turn at every joint from j on and lays the following points back at spacing. The result
// is then capped in displacement and offered to the line search.
void TubeState::straighten()
{
    const int n = pointCount();
    if (n < 4)
        return;
    std::vector<Vec3d> a = mPoints, b = mPoints;
    int rejections = 0;
    // This sets how far towards the entry the sweeps go. n = 25 gives 3, so j runs 23, 20, …, 5. n
    // = 100 gives min(70, 15) = 15.
    const int lowest = std::min(std::max(n - 30, 3), 15);
    for (int j = n - 2; j > lowest; j -= 3) {
        for (int i = j; i <= n - 2; ++i) {
            const Vec3d tangent = normalised(b[i - 1] - b[i + 1]);
            const Vec3d normal = normalised(reject(mNormals[i], tangent));
            const Vec3d binormal = cross(normal, tangent);
            // The second difference, which is zero on a straight, evenly spaced run.
            Vec3d turn = b[i + 1] + b[i - 1] - b[i] * 2.0;
            const double kappa = restCurvatureAt(i, mLength);
            if (kappa != 0.0)
                turn += cross(binormal, b[i + 1] - b[i - 1]) * kappa;
            for (int k = i; k <= n - 2; ++k)
                b[k + 1] = b[k] + normalised(b[k + 1] - b[k] - turn) * mSpacing;
        }
        limitDisplacement(b);
        // After an acceptance, both copies restart from the accepted chain. After a rejection, b
        // keeps its changes for the next sweep while a stays the last accepted chain.
        if (lineSearch(a, mLength, b, mLength)) {
            a = mPoints;
            b = mPoints;
        } else if (++rejections >= 5) {
            break;
        }
        // On a long chain a full sweep can outlast the pass; the next pass continues from the improved shape.
        if (now() > mPassDeadline)
            break;
    }
    // The pass ends on the last accepted chain.
    mPoints = a;
}

// Compares the chain with the cached positions. If any point moved one unit or more, every
// displacement is scaled so the largest becomes exactly one. For example, a largest squared
// distance of 4 gives a scale of 0.5. The whole chain is then laid back at spacing.
void TubeState::limitDisplacement(std::vector<Vec3d>& points) const
{
    const std::size_t n = std::min(points.size(), mContactCache.size());
    float largest = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        largest = std::max(largest, static_cast<float>(lengthSquared(points[i] - mContactCache[i])));
    // An empty cache leaves largest at zero and returns here.
    if (largest < 1.0f)
        return;
    const double scale = 1.0 / std::sqrt(static_cast<double>(largest));
    for (std::size_t i = 0; i < n; ++i)
        points[i] = mContactCache[i] + (points[i] - mContactCache[i]) * scale;
    for (std::size_t i = 1; i < points.size(); ++i)
        points[i] = points[i - 1] + normalised(points[i] - points[i - 1]) * mSpacing;
}

double TubeState::plainEnergy(const std::vector<Vec3d>& points, double w, int count) const
{
    const int n = static_cast<int>(points.size());
    count = std::min(count, n);
    EnergySettings e;
    e.pointCount = n;
    // The energy never starts before point 2. For example, n = 25 with count 6 starts at point 19.
    e.first = std::max(2, n - count);
    e.spacing = mSpacing;
    e.radius = mParams->radius;
    e.neck = mParams->neck;
    e.tip = mParams->tip;
    e.restCurvature = mRestCurvature;
    e.targetLength = mTargetLength;
    e.gravity = mParams->gravity;
    e.anchor = mPosition;
    // Falls back to the entry's Y axis when the frames are shorter than the chain.
    e.startNormal = e.first - 2 < static_cast<int>(mNormals.size()) ? mNormals[e.first - 2] : mEntryOrientation.yAxis();
    // The entry term counts only when the whole chain is evaluated.
    e.includeEntry = count >= n;
    e.entryPosition = mEntryPosition;
    e.selfContacts = &mSelfContacts;
    double total = tubeEnergy(e, [&](int i) { return points[i]; }, w);
    Vec3d g0, g1;
    double gw;
    for (int i = std::max(1, n - count); i < n; ++i) {
        const double c = pointCollision(points, i, w, g0, g1, gw);
        // Summation stops at the first point outside the entry, which returns a negative value.
        if (c < 0.0)
            break;
        total += c;
    }
    return total;
}

// Takes `to` by value, so a caller may pass mPoints as both arguments, as extend does. Returns
// false, with the state set to `from`, when no step improves on it.
bool TubeState::lineSearch(const std::vector<Vec3d>& from, double fromLength, std::vector<Vec3d> to, double toLength)
{
    const int n = static_cast<int>(from.size());
    if (n == 0 || static_cast<int>(to.size()) != n)
        return false;
    // Worked example: fromLength 42 with toLength 50 becomes 43.5.
    toLength = std::min(std::max(toLength, fromLength - 1.5), fromLength + 1.5);
    int firstDifferent = n;
    for (int i = 0; i < n; ++i)
        if (from[i] != to[i]) {
            firstDifferent = i;
            break;
        }
    if (firstDifferent == n && toLength == fromLength)
        return true;
    // Moves at least the last 6 points, every point from the first difference on, and the points
    // past either inserted length. With n = 25, spacing 2, lengths 42 and 43.5, and the first
    // difference at 20, this gives max(6, 5, 4, 3) = 6.
    const int count = std::min(
        n, std::max({6, n - firstDifferent, static_cast<int>(std::floor(n - fromLength / mSpacing)),
                     static_cast<int>(std::floor(n - toLength / mSpacing))}));
    // Frames and contacts are rebuilt for the starting chain, so every candidate is judged against
    // the same contacts.
    mPoints = from;
    mLength = fromLength;
    updateFrames();
    updateContacts();

    // Keeps the inserted length inside the chain: 25 points at spacing 2 allow at most 47.99.
    const double maxLength = (n - 1) * mSpacing - 0.01;
    std::vector<Vec3d> candidate;
    auto build = [&](double t, double& w) {
        candidate = from;
        // Only point 0 and the last `count` points follow t; the points between keep their `from`
        // positions.
        candidate[0] = lerp(from[0], to[0], t);
        for (int i = std::max(1, n - count); i < n; ++i)
            candidate[i] = candidate[i - 1] + normalised(lerp(from[i], to[i], t) - candidate[i - 1]) * mSpacing;
        w = std::min(fromLength + t * (toLength - fromLength), maxLength);
        limitDisplacement(candidate);
    };
    // A candidate is first judged by its segments through the wall, then by its energy: the penalties keep the
    // points off the walls, and this keeps the segments between them from being pushed through a fold or an
    // edge. An accepted chain never has more such segments than the one it replaces. Soft tissue still lets the
    // tube dent it as far as it gives, so the tip can press into a wall.
    struct Score {
        int through;
        double energy;
        bool operator<(const Score& o) const { return through != o.through ? through < o.through : energy < o.energy; }
    };
    // Starts one segment before the moved points, so the segment joining the fixed part to the
    // moved part is checked too.
    const int firstSegment = std::max(0, n - count - 1);
    auto energyAt = [&](double t, double& w) {
        build(t, w);
        return Score{segmentsThroughTheWall(candidate, w, firstSegment), plainEnergy(candidate, w, count)};
    };

    double w = fromLength;
    Score best = energyAt(0.0, w);
    double bestT = 0.0, t = 1.0, delta = 1.0;
    // Each improvement steps 1.1 times further; a miss retries at bestT plus 0.3 of the last step.
    // t stays within [-1, 2] and the search ends once a step is under 0.03. For example, if t = 1
    // improves, the next try is 2.1, clamped to 2. If 2 is worse, the next try is 1 + 0.3 = 1.3.
    for (int evaluations = 0; evaluations < 64; ++evaluations) {
        const Score e = energyAt(t, w);
        double next;
        if (e < best) {
            best = e;
            bestT = t;
            next = t + 1.1 * delta;
        } else {
            next = bestT + 0.3 * delta;
        }
        next = std::min(std::max(next, -1.0), 2.0);
        delta = next - t;
        if (std::fabs(delta) < 0.03)
            break;
        t = next;
    }
    if (bestT == 0.0)
        return false;
    // The best candidate is rebuilt, because candidate holds the last one evaluated.
    build(bestT, w);
    mPoints = candidate;
    mLength = w;
    updateFrames();
    updateContacts();
    return true;
}

void TubeState::computeMeasures()
{
    const int n = pointCount();
    const double a = std::sqrt(std::max(plainEnergy(mPoints, mLength, static_cast<int>(mParams->neck / mSpacing)), 0.0));
    const double b = std::sqrt(std::max(plainEnergy(mPoints, mLength, 6), 0.0));
    // Worked example: energies giving a = 2 and b = 1 make 0.8. A target length 2 ahead adds (2 -
    // 0.5) × 0.5 = 0.75, for 1.55.
    double p = a * 0.1 + b * 0.6;
    if (mTargetLength - mLength > 0.5)
        p += (mTargetLength - mLength - 0.5) * 0.5;
    p = std::min(p, 3.0);
    const double old = mWallPressure;
    // The pressure rises with 0.7 weight on the new value but falls with only 0.3, so increases
    // show quickly and releases fade slowly.
    mWallPressure = static_cast<float>(p > old ? 0.7 * p + 0.3 * old : 0.3 * p + 0.7 * old);
    const double e = std::max(plainEnergy(mPoints, mLength, 3) * 10.0, 0.0);
    // Maps a non-negative energy into [0, 1).
    mTipPressure = static_cast<float>(e / (e + 1.0));

    // Impact angle: the direction of travel at the tip against the walls the last points press into.
    double impact = 0.0;
    if (n >= 2) {
        const Vec3d forward = normalised(mPoints[n - 1] - mPoints[n - 2]);
        for (const TriangleContact& c : mTriangleContacts)
            for (int i = std::max(0, n - 3); i < n; ++i) {
                const double d2 = lengthSquared(mPoints[i] - closestPointOnTriangle(mPoints[i], c.a, c.b, c.c));
                if (d2 >= static_cast<double>(c.radius) * c.radius)
                    continue;
                const double cosine = std::max(-1.0, std::min(1.0, dot(forward, c.normal)));
                // Angle to the contact normal minus 90 degrees: heading straight against the
                // normal gives 90, a grazing approach gives 0. Results below zero never raise
                // impact above its start of 0.
                impact = std::max(impact, std::acos(cosine) * 180.0 / 3.14159265358979323846 - 90.0);
            }
    }
    mTipImpactAngle = static_cast<float>(impact);
}

} // namespace zemora
