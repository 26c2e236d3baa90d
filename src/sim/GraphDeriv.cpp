/*
 * Records a formula as a tape of (op, a, b) triples. The builders fold constants and identities,
 * and give identical triples one index through mNodeMap. Constants stay off the tape until an
 * operation uses them. `compile` orders the computing nodes by depth; `forward` runs that order
 * over mValues, and `backward` runs it in reverse, accumulating mAdjoints. Combination variables
 * are set from outside inputs by `setInputs`, and `inputGradient` maps their adjoints back onto
 * those inputs. Calls go in this order: build, `setOutput`, `setVariables`/`setInputs`, `forward`,
 * `clearAdjoints`, `seed`, optionally `addAdjoint`, then `backward`, and only after that
 * `adjoint`/`inputGradient`.
 */
#include "sim/GraphDeriv.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/DebugOutput.h"

namespace zemora {
namespace {

// The graphs on a thread form a chain through mPrevious. A new graph becomes current, and a
// destroyed one hands the role back only if it is still current.
thread_local GraphDeriv* tCurrentGraph = nullptr;

// Constants are keyed by their exact bit pattern, so values with different bits stay separate.
// Zero is normalised before this, so -0 and +0 share one key.
std::uint64_t bitsOf(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

const double kTwoOverSqrtPi = 1.1283791670955126;

} // namespace

// This needs a graph alive on the calling thread, because it dereferences `current()`.
GraphNode::GraphNode(double value) { *this = GraphDeriv::current()->constant(value); }

GraphDeriv::GraphDeriv(int capacity) : mCapacity(capacity), mPrevious(tCurrentGraph) { tCurrentGraph = this; }

GraphDeriv::~GraphDeriv()
{
    if (tCurrentGraph == this)
        tCurrentGraph = mPrevious;
}

GraphDeriv* GraphDeriv::current() { return tCurrentGraph; }

void GraphDeriv::makeCurrent() { tCurrentGraph = this; }

// The capacity and the thread chain survive a reset. mTermStart goes back to {0}, so no
// combination variables remain. The hash indexes clear in O(1).
void GraphDeriv::reset()
{
    mConstants.clear();
    mConstantMap.clear();
    mValues.clear();
    mAdjoints.clear();
    mOps.clear();
    mNodeMap.clear();
    mVariableCount = 0;
    mOutput = GraphNode();
    mProgram.clear();
    mCompiledCount = 0;
    mTermStart.assign(1, 0);
    mTermInputs.clear();
    mTermWeights.clear();
    mInputs.clear();
    mOverflowed = false;
}

GraphNode GraphDeriv::variable() { return combination(nullptr, 0); }

// Variables bypass the node map, so every call makes a new node. `setVariables` and `setInputs`
// treat tape indices 0 .. mVariableCount - 1 as the variables, so variables must be created before
// any other node. Terms are recorded only when the node extends mVariableCount, which also skips
// the index 0 returned on overflow. `variable()` records an empty term range.
GraphNode GraphDeriv::combination(const std::pair<int, double>* terms, int count)
{
    GraphNode n = intern(kOpVariable, nodeCount(), -1);
    if (n.index + 1 > mVariableCount) {
        mVariableCount = n.index + 1;
        for (int k = 0; k < count; ++k) {
            mTermInputs.push_back(terms[k].first);
            mTermWeights.push_back(terms[k].second);
        }
        mTermStart.push_back(static_cast<int>(mTermInputs.size()));
    }
    return n;
}

// The result is a handle with index -1; `indexOf` puts it on the tape later.
GraphNode GraphDeriv::constant(double value)
{
    if (value == 0.0)
        value = 0.0;  // one entry for +0 and -0
    const std::uint64_t key = bitsOf(value);
    int c = mConstantMap.find(key);
    if (c < 0) {
        c = constantCount();
        mConstants.push_back(value);
        mConstantMap.insert(key, c);
    }
    GraphNode n;
    n.graph = this;
    n.kind = kOpConstant;
    n.a = c;
    return n;
}

double GraphDeriv::constantValue(const GraphNode& node) const { return mConstants[node.a]; }

bool GraphDeriv::isConstant(const GraphNode& node, double value) const
{
    return node.kind == kOpConstant && node.a >= 0 && constantValue(node) == value;
}

// Only non-variable triples are looked up, so every repeated sub-expression reuses its first
// index.
GraphNode GraphDeriv::intern(int op, int a, int b)
{
    GraphNode n;
    n.graph = this;
    n.kind = op;
    n.a = a;
    n.b = b;
    const Triple t{op, a, b};
    int index = op == kOpVariable ? -1 : mNodeMap.find(t);
    if (index < 0) {
        if (nodeCount() >= mCapacity) {
            if (!mOverflowed)
                debugOutput("GraphDeriv capacity exceeded\n");
            mOverflowed = true;
            index = 0;  // a valid index keeps later building safe; the caller must not use the result
        } else {
            index = nodeCount();
            mValues.push_back(0.0);
            mAdjoints.push_back(0.0);
            mOps.push_back(t);
            mNodeMap.insert(t, index);
        }
    }
    n.index = index;
    return n;
}

// Interning (kOpConstant, c, -1) gives each constant at most one tape node, however often it is
// referenced.
int GraphDeriv::indexOf(const GraphNode& node)
{
    if (node.index >= 0)
        return node.index;
    // A constant reaches the tape the first time something refers to it.
    return intern(kOpConstant, node.a, -1).index;
}

// Operands are ordered by index, so x + y and y + x intern the same triple. For example, indices 5
// and 2 both give (add, 2, 5).
GraphNode GraphDeriv::add(const GraphNode& x, const GraphNode& y)
{
    if (isConstant(y, 0.0))
        return x;
    if (isConstant(x, 0.0))
        return y;
    if (x.kind == kOpConstant && y.kind == kOpConstant)
        return constant(constantValue(x) + constantValue(y));
    const int ia = indexOf(x), ib = indexOf(y);
    return ia <= ib ? intern(kOpAdd, ia, ib) : intern(kOpAdd, ib, ia);
}

// A constant subtrahend becomes an addition of its negation, so that the folding in `add` applies.
// For example, x - 3 becomes x + (-3), and x - 0 becomes x. Otherwise the operand order is kept,
// since subtraction does not commute.
GraphNode GraphDeriv::subtract(const GraphNode& x, const GraphNode& y)
{
    if (y.kind == kOpConstant)
        return add(x, constant(-constantValue(y)));
    const int ia = indexOf(x), ib = indexOf(y);
    return intern(kOpSubtract, ia, ib);
}

// Multiplication by 0 folds to the constant 0 whatever x is, and multiplication by 1 returns the
// other operand unchanged.
GraphNode GraphDeriv::multiply(const GraphNode& x, const GraphNode& y)
{
    if (isConstant(y, 1.0))
        return x;
    if (isConstant(y, 0.0))
        return constant(0.0);
    if (isConstant(x, 1.0))
        return y;
    if (isConstant(x, 0.0))
        return constant(0.0);
    if (x.kind == kOpConstant && y.kind == kOpConstant)
        return constant(constantValue(x) * constantValue(y));
    const int ia = indexOf(x), ib = indexOf(y);
    return ia <= ib ? intern(kOpMultiply, ia, ib) : intern(kOpMultiply, ib, ia);
}

// For a constant divisor the reciprocal folds, so x / 4 becomes x * 0.25.
GraphNode GraphDeriv::divide(const GraphNode& x, const GraphNode& y) { return multiply(x, reciprocal(y)); }

GraphNode GraphDeriv::reciprocal(const GraphNode& x)
{
    if (x.kind == kOpConstant)
        return constant(1.0 / constantValue(x));
    return unary(kOpReciprocal, x);
}

GraphNode GraphDeriv::unary(GraphOp op, const GraphNode& x) { return intern(op, indexOf(x), -1); }

// Calling `indexOf` gives a constant output a tape node, so `forward` can read it from mValues.
void GraphDeriv::setOutput(const GraphNode& node)
{
    mOutput = node;
    mOutput.index = indexOf(node);
}

// This copies at most min(count, mVariableCount) values into the leading tape slots.
void GraphDeriv::setVariables(const double* x, int count)
{
    for (int i = 0; i < count && i < mVariableCount; ++i)
        mValues[i] = x[i];
}

// Input indices outside [0, count) contribute nothing. For example, terms (0, 2) and (3, 0.5) over
// inputs {1, _, _, 4} give 2 * 1 + 0.5 * 4 = 4.
void GraphDeriv::setInputs(const double* x, int count)
{
    mInputs.assign(x, x + count);
    const int variables = static_cast<int>(mTermStart.size()) - 1;
    for (int i = 0; i < variables; ++i) {
        const int first = mTermStart[i], last = mTermStart[i + 1];
        if (first == last)
            continue;  // a plain variable keeps the value `setVariables` gave it
        double sum = 0.0;
        for (int k = first; k < last; ++k)
            if (mTermInputs[k] >= 0 && mTermInputs[k] < count)
                sum += x[mTermInputs[k]] * mTermWeights[k];
        mValues[i] = sum;
    }
}

bool GraphDeriv::hasInputs(const double* x, int count) const
{
    return static_cast<int>(mInputs.size()) == count && std::equal(mInputs.begin(), mInputs.end(), x);
}

// The chain rule through the linear layer: each term adds the variable's adjoint times the term's
// weight to the gradient of its input. Input indices outside [0, count) are dropped, as in
// `setInputs`.
void GraphDeriv::inputGradient(double* gradient, int count) const
{
    std::fill(gradient, gradient + count, 0.0);
    const int variables = static_cast<int>(mTermStart.size()) - 1;
    for (int i = 0; i < variables; ++i) {
        const double g = mAdjoints[i];
        for (int k = mTermStart[i]; k < mTermStart[i + 1]; ++k)
            if (mTermInputs[k] >= 0 && mTermInputs[k] < count)
                gradient[mTermInputs[k]] += g * mTermWeights[k];
    }
}

// Constant nodes get their values here and nowhere else.
void GraphDeriv::compile()
{
    // Each computing node's depth: one more than its deepest operand (leaves have depth 0). Nodes of one depth
    // do not depend on each other, so the program runs depth by depth, and within a depth groups equal
    // operations together: the dispatch then repeats the same case and independent nodes overlap. A counting
    // sort on (depth, operation) keeps tape order within each group.
    const int n = nodeCount();
    mDepths.assign(n, 0);
    int deepest = 0;
    int computing = 0;
    for (int i = 0; i < n; ++i) {
        const Triple& t = mOps[i];
        if (t.op == kOpConstant) {
            mValues[i] = mConstants[t.a];
        } else if (t.op != kOpVariable) {
            // A node's operands were interned before it, so their indices are lower and their
            // depths are already known in this single tape-order pass.
            mDepths[i] = 1 + std::max(mDepths[t.a], t.b >= 0 ? mDepths[t.b] : 0);
            deepest = std::max(deepest, mDepths[i]);
            ++computing;
        }
    }
    auto bucketOf = [&](int i) {
        // There are kOperationSlots = 46 - 31 + 1 = 16 slots. For example, a multiply at depth 2
        // lands in bucket 2 * 16 + 4 = 36.
        const int slot = std::min(std::max(mOps[i].op - kFirstComputingOp, 0), kOperationSlots - 1);
        return mDepths[i] * kOperationSlots + slot;
    };
    // This is a counting sort: each bucket's size is counted at bucket + 1, the prefix sum turns
    // sizes into start offsets, and placement advances each start.
    mBucketStarts.assign(static_cast<std::size_t>(deepest + 1) * kOperationSlots + 1, 0);
    for (int i = 0; i < n; ++i)
        if (mDepths[i] > 0)
            ++mBucketStarts[bucketOf(i) + 1];
    for (std::size_t k = 1; k < mBucketStarts.size(); ++k)
        mBucketStarts[k] += mBucketStarts[k - 1];
    mProgram.resize(computing);
    for (int i = 0; i < n; ++i)
        if (mDepths[i] > 0) {
            const Triple& t = mOps[i];
            mProgram[mBucketStarts[bucketOf(i)]++] = Step{t.op, t.a, t.b, i};
        }
    // `forward` and `backward` recompile only when the tape has grown since this point.
    mCompiledCount = n;
}

// The leaves must already hold their values: variables from `setVariables`/`setInputs`, and
// constants from `compile`. The result is 0 when no output was set.
double GraphDeriv::forward()
{
    if (mCompiledCount != nodeCount())
        compile();
    double* v = mValues.data();
    for (const Step& t : mProgram) {
        const int i = t.out;
        switch (t.op) {
        case kOpAdd: v[i] = v[t.a] + v[t.b]; break;
        case kOpSubtract: v[i] = v[t.a] - v[t.b]; break;
        case kOpMultiply: v[i] = v[t.a] * v[t.b]; break;
        case kOpAbs: v[i] = std::fabs(v[t.a]); break;
        case kOpErf: v[i] = std::erf(v[t.a]); break;
        case kOpExp: v[i] = std::exp(v[t.a]); break;
        case kOpPenalty: v[i] = penalty(v[t.a]); break;
        case kOpLog: v[i] = std::log(v[t.a]); break;
        case kOpReciprocal: v[i] = 1.0 / v[t.a]; break;
        case kOpSqrt: v[i] = std::sqrt(v[t.a]); break;
        default: break;
        }
    }
    // The `default` case above skips steps whose op is not listed.
    return mOutput.index >= 0 && mOutput.index < nodeCount() ? v[mOutput.index] : 0.0;
}

void GraphDeriv::clearAdjoints() { std::fill(mAdjoints.begin(), mAdjoints.end(), 0.0); }

// Adjoints accumulate, so `clearAdjoints` must run before seeding.
void GraphDeriv::seed()
{
    if (mOutput.index >= 0 && mOutput.index < nodeCount())
        mAdjoints[mOutput.index] = 1.0;
}

void GraphDeriv::addAdjoint(const GraphNode& node, double value)
{
    if (node.index >= 0 && node.index < nodeCount())
        mAdjoints[node.index] += value;
}

// Reverse depth order finishes every consumer of a node before that node propagates, so its
// adjoint is complete when read. Nodes whose adjoint is exactly zero are skipped.
void GraphDeriv::backward()
{
    if (mCompiledCount != nodeCount())
        compile();
    const double* v = mValues.data();
    double* d = mAdjoints.data();
    for (auto step = mProgram.rbegin(); step != mProgram.rend(); ++step) {
        const Step& t = *step;
        const int i = t.out;
        const double g = d[i];
        if (g == 0.0)
            continue;
        switch (t.op) {
        case kOpAdd:
            d[t.a] += g;
            d[t.b] += g;
            break;
        case kOpSubtract:
            d[t.a] += g;
            d[t.b] -= g;
            break;
        case kOpMultiply:
            d[t.a] += g * v[t.b];
            d[t.b] += g * v[t.a];
            break;
        // At 0 the derivative is taken as +1.
        case kOpAbs: d[t.a] += v[t.a] >= 0.0 ? g : -g; break;
        // The derivative of erf(x) is 2 / sqrt(pi) * exp(-x^2).
        case kOpErf: d[t.a] += g * kTwoOverSqrtPi * std::exp(-v[t.a] * v[t.a]); break;
        // These rules reuse the node's own output: exp' = exp(x), (1/x)' = -(1/x)^2 and sqrt' =
        // 0.5 / sqrt(x).
        case kOpExp: d[t.a] += g * v[i]; break;
        case kOpPenalty: d[t.a] += g * penaltySlope(v[t.a]); break;
        case kOpLog: d[t.a] += g / v[t.a]; break;
        case kOpReciprocal: d[t.a] -= g * v[i] * v[i]; break;
        case kOpSqrt: d[t.a] += g * 0.5 / v[i]; break;
        default: break;
        }
    }
}

double GraphDeriv::adjoint(const GraphNode& node) const
{
    return node.index >= 0 && node.index < nodeCount() ? mAdjoints[node.index] : 0.0;
}

// A constant not yet on the tape still reports its value, and any other handle outside the tape
// reads as 0.
double GraphDeriv::value(const GraphNode& node) const
{
    if (node.index >= 0 && node.index < nodeCount())
        return mValues[node.index];
    return node.kind == kOpConstant && node.a >= 0 ? constantValue(node) : 0.0;
}

namespace {
// The left operand's graph is used unless it is null.
GraphDeriv* graphOf(const GraphNode& x, const GraphNode& y) { return x.graph ? x.graph : y.graph; }
} // namespace

GraphNode operator+(const GraphNode& x, const GraphNode& y) { return graphOf(x, y)->add(x, y); }
GraphNode operator-(const GraphNode& x, const GraphNode& y) { return graphOf(x, y)->subtract(x, y); }
GraphNode operator*(const GraphNode& x, const GraphNode& y) { return graphOf(x, y)->multiply(x, y); }
GraphNode operator/(const GraphNode& x, const GraphNode& y) { return graphOf(x, y)->divide(x, y); }
// The mixed overloads put the double into the node's own graph, not into `current()`.
GraphNode operator+(const GraphNode& x, double y) { return x.graph->add(x, x.graph->constant(y)); }
GraphNode operator-(const GraphNode& x, double y) { return x.graph->subtract(x, x.graph->constant(y)); }
GraphNode operator*(const GraphNode& x, double y) { return x.graph->multiply(x, x.graph->constant(y)); }
GraphNode operator/(const GraphNode& x, double y) { return x.graph->divide(x, x.graph->constant(y)); }
GraphNode operator+(double x, const GraphNode& y) { return y.graph->add(y.graph->constant(x), y); }
GraphNode operator-(double x, const GraphNode& y) { return y.graph->subtract(y.graph->constant(x), y); }
GraphNode operator*(double x, const GraphNode& y) { return y.graph->multiply(y.graph->constant(x), y); }
GraphNode operator/(double x, const GraphNode& y) { return y.graph->divide(y.graph->constant(x), y); }
GraphNode& operator+=(GraphNode& x, const GraphNode& y) { return x = x + y; }
GraphNode& operator*=(GraphNode& x, const GraphNode& y) { return x = x * y; }

GraphNode sAbs(const GraphNode& x) { return x.graph->unary(kOpAbs, x); }
GraphNode sErf(const GraphNode& x) { return x.graph->unary(kOpErf, x); }
GraphNode sExp(const GraphNode& x) { return x.graph->unary(kOpExp, x); }
GraphNode sLog(const GraphNode& x) { return x.graph->unary(kOpLog, x); }
GraphNode sSqrt(const GraphNode& x) { return x.graph->unary(kOpSqrt, x); }
// This is built as a reciprocal of a sqrt node. Unary operations are not folded, so a constant
// argument still puts nodes on the tape.
GraphNode sRsqrt(const GraphNode& x) { return x.graph->reciprocal(sSqrt(x)); }
GraphNode sPenalty(const GraphNode& x) { return x.graph->unary(kOpPenalty, x); }
GraphNode sReciprocal(const GraphNode& x) { return x.graph->reciprocal(x); }

} // namespace zemora
