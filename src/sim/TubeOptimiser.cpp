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
        // L-BFGS reports the point its line search evaluated last, whose active points are still on the tape;
        // otherwise they are mapped again.
        const GraphDeriv& graph = *s.mGraph;
        if (graph.hasInputs(x, m)) {
            for (std::size_t j = 0; j < s.mPointNodes.size(); ++j) {
                const GraphVec3& p = s.mPointNodes[j];
                const Vec3d moved{graph.value(p.x), graph.value(p.y), graph.value(p.z)};
                if (lengthSquared(moved - s.mPoints[s.mOptimisationStart + j]) > 1.0)
                    return kStoppedByProgress;
            }
            return 0;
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
    // The graph's variables are the blended pair (a_j, b_j) of every active joint, each a combination of the
    // lateral variables, then the length variable itself; the optimiser's variables are the inputs.
    mVariables.clear();
    std::vector<std::pair<int, double>> terms;
    const int pairs = (m - 1) / 2;
    for (int j = 0; j < mActiveCount && start + j < n; ++j)
        for (int side = 0; side < 2; ++side) {
            terms.clear();
            for (int p = 0; p < pairs; ++p) {
                const double weight = basisWeight(j, p, m, mActiveCount);
                if (weight != 0.0)
                    terms.emplace_back(2 * p + side, weight);
            }
            mVariables.push_back(graph.combination(terms.data(), static_cast<int>(terms.size())));
        }
    const std::pair<int, double> lengthTerm{m - 1, 1.0};
    const GraphNode lengthVariable = graph.combination(&lengthTerm, 1);
    bendActivePoints<GraphNode>(mPoints, mNormals, mBinormals, mActiveCount, mSpacing,
                                [&](int j, GraphNode& a, GraphNode& b) {
                                    a = mVariables[2 * j];
                                    b = mVariables[2 * j + 1];
                                },
                                mPointNodes);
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
    graph.setInputs(x, m);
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
    graph.inputGradient(gradient, m);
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
    // The optimisation's own budget, cut short by the end of the pass, so that a pass overruns its deadline by
    // at most one L-BFGS iteration.
    mDeadline = std::min(now() + mBudget.optimisationSeconds, mPassDeadline);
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
