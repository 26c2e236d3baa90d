// An expression graph with reverse-mode derivatives. A formula over a few variables is recorded once as a flat
// tape of operations, with identical sub-expressions and constants stored once and trivial algebra folded while
// building; it is then evaluated forward and differentiated backward as often as needed.
//
// Node indices are 32-bit, so long chains cannot wrap them; a tape beyond its capacity is refused (reported once
// and flagged) so that the caller can skip the work instead of differentiating garbage.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "sim/HashIndex.h"
#include "sim/Vec3d.h"

namespace zemora {

enum GraphOp : int {
    kOpVariable = 6,
    kOpConstant = 7,
    kOpAdd = 31,
    kOpSubtract = 32,
    kOpMultiply = 35,
    kOpAbs = 38,
    kOpErf = 39,
    kOpExp = 40,
    kOpPenalty = 42,
    kOpLog = 43,
    kOpReciprocal = 45,
    kOpSqrt = 46,
};

class GraphDeriv;

// A handle to a graph value: a constant (kind 7, `a` its constant index, on the tape only once needed) or a node
// already on the tape. Copied freely.
struct GraphNode {
    GraphDeriv* graph = nullptr;
    int kind = kOpConstant;
    int a = -1;
    int b = -1;
    int index = -1;

    GraphNode() = default;
    // A constant in the current graph, so that doubles mix with nodes in formulas.
    GraphNode(double value);
};

class GraphDeriv {
public:
    static constexpr int kDefaultCapacity = 1 << 22;

    explicit GraphDeriv(int capacity = kDefaultCapacity);
    ~GraphDeriv();
    GraphDeriv(const GraphDeriv&) = delete;
    GraphDeriv& operator=(const GraphDeriv&) = delete;

    // The graph that new constants belong to: the most recently constructed one on this thread.
    static GraphDeriv* current();
    // Makes this graph the one new constants go to on the calling thread.
    void makeCurrent();

    void reset();

    GraphNode variable();
    // A variable whose value is a weighted sum of outside inputs, set by `setInputs`: a linear first layer kept
    // off the tape, so that a basis over many inputs costs one pass over its weights instead of a tape of
    // products and sums. Terms are (input index, weight) pairs.
    GraphNode combination(const std::pair<int, double>* terms, int count);
    GraphNode constant(double value);

    GraphNode add(const GraphNode& x, const GraphNode& y);
    GraphNode subtract(const GraphNode& x, const GraphNode& y);
    GraphNode multiply(const GraphNode& x, const GraphNode& y);
    GraphNode divide(const GraphNode& x, const GraphNode& y);
    GraphNode unary(GraphOp op, const GraphNode& x);
    GraphNode reciprocal(const GraphNode& x);

    void setOutput(const GraphNode& node);
    void setVariables(const double* x, int count);
    // Sets every combination variable from the inputs x[0 .. count).
    void setInputs(const double* x, int count);
    // After `backward`: the output's derivative with respect to each input of the combination variables.
    void inputGradient(double* gradient, int count) const;
    // Whether the last `setInputs` was given exactly these inputs, so that the values on the tape are theirs.
    bool hasInputs(const double* x, int count) const;
    double forward();
    void clearAdjoints();
    void seed();
    void backward();
    // Adds a contribution to a node's adjoint before `backward` (terms evaluated outside the graph).
    void addAdjoint(const GraphNode& node, double value);
    double adjoint(const GraphNode& node) const;
    double value(const GraphNode& node) const;

    bool isConstant(const GraphNode& node, double value) const;
    int nodeCount() const { return static_cast<int>(mOps.size()); }
    int constantCount() const { return static_cast<int>(mConstants.size()); }
    int variableCount() const { return mVariableCount; }
    // Set when a node beyond the capacity was refused since the last reset.
    bool overflowed() const { return mOverflowed; }

private:
    struct Triple {
        std::int32_t op, a, b;
        bool operator==(const Triple& o) const { return op == o.op && a == o.a && b == o.b; }
    };
    struct TripleHash {
        std::size_t operator()(const Triple& t) const
        {
            std::uint64_t h = static_cast<std::uint32_t>(t.op) * 0x9E3779B97F4A7C15ull;
            h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(t.a)) + 0x7F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
            h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(t.b)) + 0x3C6EF372ull) * 0x94D049BB133111EBull;
            return static_cast<std::size_t>(h ^ (h >> 31));
        }
    };
    struct BitsHash {
        std::size_t operator()(std::uint64_t v) const
        {
            v ^= v >> 33;
            v *= 0xFF51AFD7ED558CCDull;
            v ^= v >> 33;
            return static_cast<std::size_t>(v);
        }
    };

    // The computing operations' codes lie in [kFirstComputingOp, kFirstComputingOp + kOperationSlots).
    static constexpr int kFirstComputingOp = kOpAdd;
    static constexpr int kOperationSlots = kOpSqrt - kOpAdd + 1;

    // One operation of the evaluation program: a node that is neither a variable nor a constant.
    struct Step {
        std::int32_t op, a, b, out;
    };

    int indexOf(const GraphNode& node);
    GraphNode intern(int op, int a, int b);
    double constantValue(const GraphNode& node) const;
    void compile();

    std::vector<double> mConstants;
    HashIndex<std::uint64_t, BitsHash> mConstantMap;
    std::vector<double> mValues;
    std::vector<double> mAdjoints;
    std::vector<Triple> mOps;
    int mVariableCount = 0;
    HashIndex<Triple, TripleHash> mNodeMap;
    GraphNode mOutput;
    // The tape's operations without its leaves, ordered by depth, so that the forward and backward sweeps touch
    // only nodes that compute; constants get their values once, when compiled. Rebuilt when the tape has grown.
    std::vector<Step> mProgram;
    std::vector<int> mDepths;
    std::vector<int> mBucketStarts;
    int mCompiledCount = 0;
    // Combination variables: the terms of variable v are entries mTermStart[v] .. mTermStart[v + 1] - 1 of
    // mTermInputs and mTermWeights; the inputs of the last setInputs are kept in mInputs.
    std::vector<int> mTermStart{0};
    std::vector<int> mTermInputs;
    std::vector<double> mTermWeights;
    std::vector<double> mInputs;
    bool mOverflowed = false;
    int mCapacity;
    GraphDeriv* mPrevious = nullptr;
};

GraphNode operator+(const GraphNode& x, const GraphNode& y);
GraphNode operator-(const GraphNode& x, const GraphNode& y);
GraphNode operator*(const GraphNode& x, const GraphNode& y);
GraphNode operator/(const GraphNode& x, const GraphNode& y);
GraphNode operator+(const GraphNode& x, double y);
GraphNode operator-(const GraphNode& x, double y);
GraphNode operator*(const GraphNode& x, double y);
GraphNode operator/(const GraphNode& x, double y);
GraphNode operator+(double x, const GraphNode& y);
GraphNode operator-(double x, const GraphNode& y);
GraphNode operator*(double x, const GraphNode& y);
GraphNode operator/(double x, const GraphNode& y);
GraphNode& operator+=(GraphNode& x, const GraphNode& y);
GraphNode& operator*=(GraphNode& x, const GraphNode& y);

GraphNode sAbs(const GraphNode& x);
GraphNode sErf(const GraphNode& x);
GraphNode sExp(const GraphNode& x);
GraphNode sLog(const GraphNode& x);
GraphNode sSqrt(const GraphNode& x);
GraphNode sRsqrt(const GraphNode& x);
GraphNode sPenalty(const GraphNode& x);
GraphNode sReciprocal(const GraphNode& x);

using GraphVec3 = Vec3T<GraphNode>;

} // namespace zemora
