// The L-BFGS optimisation of the tube's distal shape: a few smooth lateral variables and a length variable,
// with the energy and its exact gradient from the expression graph plus the numerically evaluated collision term.
#include <lbfgs.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/DebugOutput.h"
#include "sim/TubeEnergy.h"
#include "sim/TubeState.h"

namespace zemora {
namespace {

// Lateral pairs beyond this add nothing the smooth basis can use, and would only grow the graph.
const int kMaxPairs = 64;
// A progress stop is a normal end of the run, not a failure: lbfgs returns this value unchanged.
const int kStoppedByProgress = 1;

} // namespace

std::string lbfgsFailureText(int status)
{
    if (status >= 0)
        return {};
    const char* text = "";
    switch (status) {
    case LBFGSERR_ROUNDING_ERROR: text = "(Rounding error)"; break;
    case LBFGSERR_MAXIMUMLINESEARCH: text = "(Maximum line search)"; break;
    case LBFGSERR_MAXIMUMITERATION: text = "(Maximum iteration)"; break;
    case LBFGSERR_WIDTHTOOSMALL: text = "(Width too small)"; break;
    case LBFGSERR_INCREASEGRADIENT: text = "(Increase Gradient)"; break;
    default: break;
    }
    char line[96];
    std::snprintf(line, sizeof line, "LBFGS failed with error %d %s\n", status, text);
    return line;
}

struct TubeOptimiserCallbacks {
    static lbfgsfloatval_t evaluate(void* instance, const lbfgsfloatval_t* x, lbfgsfloatval_t* g, int m,
                                    lbfgsfloatval_t)
    {
        return static_cast<TubeState*>(instance)->evaluateOptimisation(x, g, m);
    }

    // Ends the run at the deadline, or once a point would leave the neighbourhood its contacts were gathered in.
    static int progress(void* instance, const lbfgsfloatval_t* x, const lbfgsfloatval_t*, const lbfgsfloatval_t,
                        const lbfgsfloatval_t, const lbfgsfloatval_t, const lbfgsfloatval_t, int m, int, int)
    {
        TubeState& s = *static_cast<TubeState*>(instance);
        if (s.now() > s.mDeadline) {
            ++s.mStats.optimisationBudgetStops;
            return kStoppedByProgress;
        }
        std::vector<Vec3d>& moved = s.mEvaluationChain;
        mapActivePoints(s.mPoints, s.mNormals, s.mBinormals, s.mActiveCount, s.mSpacing, x, m, moved);
        for (std::size_t j = 0; j < moved.size(); ++j)
            if (lengthSquared(moved[j] - s.mPoints[s.mOptimisationStart + j]) > 1.0)
                return kStoppedByProgress;
        return 0;
    }
};

int TubeState::prepareOptimisation()
{
    const int n = pointCount();
    if (n < 4)
        return 0;
    const int k = std::min(4 * mIteration + 11, 2 * n - 5);
    mActiveCount = std::min((k - 1) / 2, n - 3);
    const int m = 2 * std::min(k / 4, kMaxPairs) + 1;
    const int start = std::max(2, n - mActiveCount);
    mOptimisationStart = start;

    updateFrames();
    if (!mGraph)
        mGraph = std::make_unique<GraphDeriv>();
    GraphDeriv& graph = *mGraph;
    graph.reset();
    graph.makeCurrent();
    mVariables.clear();
    for (int i = 0; i < m; ++i)
        mVariables.push_back(graph.variable());
    mapActivePoints(mPoints, mNormals, mBinormals, mActiveCount, mSpacing, mVariables.data(), m, mPointNodes);
    const GraphNode& lengthVariable = mVariables[m - 1];
    mLengthNode = lengthVariable * sReciprocal(sAbs(lengthVariable) + 1.0) + mLength;

    EnergySettings e;
    e.pointCount = n;
    e.first = start;
    e.spacing = mSpacing;
    e.radius = mParams->radius;
    e.neck = mParams->neck;
    e.tip = mParams->tip;
    e.restCurvature = mRestCurvature;
    e.targetLength = mTargetLength;
    e.gravity = mParams->gravity;
    e.anchor = mPosition;
    e.startNormal = mNormals[start - 2];
    e.selfContacts = &mSelfContacts;
    auto chain = [&](int i) {
        if (i >= start)
            return mPointNodes[i - start];
        const Vec3d& p = mPoints[std::max(i, 0)];
        return GraphVec3(p.x, p.y, p.z);
    };
    graph.setOutput(tubeEnergy(e, chain, mLengthNode));
    if (graph.overflowed()) {
        ++mStats.optimisationsSkipped;
        return 0;
    }
    return m;
}

double TubeState::evaluateOptimisation(const double* x, double* gradient, int m)
{
    ++mStats.evaluations;
    GraphDeriv& graph = *mGraph;
    graph.setVariables(x, m);
    double energy = graph.forward();
    graph.clearAdjoints();
    graph.seed();

    // The collision term at the active points' current values; each point's gradient goes into the adjoints
    // of the graph nodes it came from before the backward pass.
    const int n = pointCount();
    const int start = mOptimisationStart;
    std::vector<Vec3d>& chain = mEvaluationChain;
    chain = mPoints;
    for (int i = start; i < n; ++i) {
        const GraphVec3& p = mPointNodes[i - start];
        chain[i] = {graph.value(p.x), graph.value(p.y), graph.value(p.z)};
    }
    const double w = graph.value(mLengthNode);
    for (int i = start; i < n; ++i) {
        Vec3d gPrevious, gPoint;
        double gLength;
        const double e = pointCollision(chain, i, w, gPrevious, gPoint, gLength);
        if (e < 0.0)
            break;
        energy += e;
        const GraphVec3& p = mPointNodes[i - start];
        graph.addAdjoint(p.x, gPoint.x);
        graph.addAdjoint(p.y, gPoint.y);
        graph.addAdjoint(p.z, gPoint.z);
        if (i > start) {
            const GraphVec3& q = mPointNodes[i - 1 - start];
            graph.addAdjoint(q.x, gPrevious.x);
            graph.addAdjoint(q.y, gPrevious.y);
            graph.addAdjoint(q.z, gPrevious.z);
        }
        graph.addAdjoint(mLengthNode, gLength);
    }
    graph.backward();
    for (int k = 0; k < m; ++k)
        gradient[k] = graph.adjoint(mVariables[k]);
    return energy;
}

void TubeState::optimise()
{
    const int m = prepareOptimisation();
    if (m == 0)
        return;
    lbfgs_parameter_t param;
    lbfgs_parameter_init(&param);
    param.m = 6;
    param.epsilon = 1e-5;
    param.past = 0;
    param.delta = 1e-5;
    param.max_iterations = 0;
    param.linesearch = LBFGS_LINESEARCH_BACKTRACKING_WOLFE;
    param.max_linesearch = 40;
    param.min_step = 1e-20;
    param.max_step = 1e20;
    param.ftol = 1e-4;
    param.wolfe = 0.9;
    param.gtol = 0.9;
    param.xtol = 1e-16;
    param.orthantwise_c = 0.0;

    lbfgsfloatval_t* x = lbfgs_malloc(m);
    if (!x)
        return;
    std::fill(x, x + m, 0.0);
    mDeadline = now() + mBudget.optimisationSeconds;
    lbfgsfloatval_t fx = 0.0;
    ++mStats.optimisations;
    const int status = lbfgs(m, x, &fx, &TubeOptimiserCallbacks::evaluate, &TubeOptimiserCallbacks::progress, this,
                             &param);
    if (status < 0) {
        ++mStats.lbfgsFailures;
        debugOutput(lbfgsFailureText(status));
    }

    std::vector<Vec3d> moved;
    mapActivePoints(mPoints, mNormals, mBinormals, mActiveCount, mSpacing, x, m, moved);
    for (std::size_t j = 0; j < moved.size(); ++j)
        mPoints[mOptimisationStart + j] = moved[j];
    const double lengthStep = x[m - 1];
    mLength += lengthStep / (std::fabs(lengthStep) + 1.0);
    lbfgs_free(x);
    updateFrames();
}

} // namespace zemora
