#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "sim/GraphDeriv.h"

namespace zemora {
namespace {

TEST(GraphDerivFolding, TrivialAlgebraMakesNoNodes)
{
    GraphDeriv g;
    const GraphNode x = g.variable();
    const GraphNode zero = g.constant(0.0);
    const GraphNode one = g.constant(1.0);
    const int before = g.nodeCount();

    EXPECT_EQ((x + zero).index, x.index);
    EXPECT_EQ((zero + x).index, x.index);
    EXPECT_EQ((x * one).index, x.index);
    EXPECT_TRUE(g.isConstant(x * zero, 0.0));
    EXPECT_TRUE(g.isConstant(zero * x, 0.0));
    EXPECT_TRUE(g.isConstant(g.constant(2.0) * g.constant(3.5), 7.0));
    EXPECT_TRUE(g.isConstant(g.constant(2.0) + g.constant(3.5), 5.5));
    EXPECT_TRUE(g.isConstant(sReciprocal(g.constant(4.0)), 0.25));
    EXPECT_EQ(g.nodeCount(), before);
}

TEST(GraphDerivFolding, SharedSubExpressionsAndConstantsAreStoredOnce)
{
    GraphDeriv g;
    const GraphNode x = g.variable(), y = g.variable();
    EXPECT_EQ((x + y).index, (y + x).index);
    EXPECT_EQ((x * y).index, (y * x).index);
    EXPECT_NE((x - y).index, (y - x).index);
    const int constants = g.constantCount();
    g.constant(2.5);
    g.constant(2.5);
    g.constant(-0.0);
    g.constant(0.0);
    EXPECT_EQ(g.constantCount(), constants + 2);
    const int nodes = g.nodeCount();
    EXPECT_EQ((sExp(x) * 2.5).index, (sExp(x) * 2.5).index);
    EXPECT_EQ(g.nodeCount(), nodes + 3);  // exp, the constant 2.5 on the tape, the product
}

TEST(GraphDerivEvaluation, PenaltyValuesAndSlopes)
{
    struct Case {
        double x, value, slope;
    };
    const Case cases[] = {{-1.0, 0.0, 0.0}, {0.5, 0.25, 1.0}, {2.0, 3.0, 2.0}, {3.0, 5.125, 2.5}};
    for (const Case& c : cases) {
        GraphDeriv g;
        const GraphNode x = g.variable();
        g.setOutput(sPenalty(x));
        g.setVariables(&c.x, 1);
        EXPECT_DOUBLE_EQ(g.forward(), c.value) << c.x;
        g.clearAdjoints();
        g.seed();
        g.backward();
        EXPECT_DOUBLE_EQ(g.adjoint(x), c.slope) << c.x;
    }
}

TEST(GraphDerivEvaluation, VariableOutsideTheOutputHasZeroAdjoint)
{
    GraphDeriv g;
    const GraphNode x = g.variable(), y = g.variable();
    (void)y;
    g.setOutput(x * x);
    const double v[2] = {3.0, 4.0};
    g.setVariables(v, 2);
    EXPECT_DOUBLE_EQ(g.forward(), 9.0);
    g.clearAdjoints();
    g.seed();
    g.backward();
    EXPECT_DOUBLE_EQ(g.adjoint(x), 6.0);
    EXPECT_EQ(g.adjoint(y), 0.0);
}

// Every operation against central finite differences, at points inside each operation's domain.
TEST(GraphDerivGradient, EveryOperationMatchesCentralDifferences)
{
    using Build = std::function<GraphNode(const GraphNode&, const GraphNode&)>;
    struct Case {
        const char* name;
        Build build;
        double x, y;
    };
    const Case cases[] = {
        {"add", [](auto& a, auto& b) { return a + b; }, 0.7, -1.3},
        {"subtract", [](auto& a, auto& b) { return a - b; }, 0.7, -1.3},
        {"multiply", [](auto& a, auto& b) { return a * b; }, 0.7, -1.3},
        {"divide", [](auto& a, auto& b) { return a / b; }, 0.7, -1.3},
        {"abs+", [](auto& a, auto& b) { return sAbs(a) * b; }, 0.7, -1.3},
        {"abs-", [](auto& a, auto& b) { return sAbs(a) * b; }, -0.7, -1.3},
        {"erf", [](auto& a, auto& b) { return sErf(a * b); }, 0.7, -1.3},
        {"exp", [](auto& a, auto& b) { return sExp(a * b); }, 0.7, -1.3},
        {"penalty-quadratic", [](auto& a, auto&) { return sPenalty(a); }, 0.7, 0.0},
        {"penalty-linear", [](auto& a, auto&) { return sPenalty(a); }, 1.7, 0.0},
        {"penalty-deep", [](auto& a, auto&) { return sPenalty(a); }, 3.7, 0.0},
        {"log", [](auto& a, auto& b) { return sLog(a * a + b * b); }, 0.7, -1.3},
        {"reciprocal", [](auto& a, auto& b) { return sReciprocal(a - b); }, 0.7, -1.3},
        {"sqrt", [](auto& a, auto& b) { return sSqrt(a * a + b * b); }, 0.7, -1.3},
        {"rsqrt", [](auto& a, auto& b) { return sRsqrt(a * a + b * b); }, 0.7, -1.3},
        {"mixed-double", [](auto& a, auto& b) { return (2.0 - a) * (b / 3.0) + (1.5 / (a + 4.0)); }, 0.7, -1.3},
        {"vector", [](auto& a, auto& b) {
             const GraphVec3 u(a, b, a * b), v(b, 2.0, a);
             const GraphVec3 n = normalised(cross(u, v) + reject(u, normalised(v)));
             return dot(n, u) + lengthSquared(v);
         }, 0.7, -1.3},
    };
    for (const Case& c : cases) {
        GraphDeriv g;
        const GraphNode x = g.variable(), y = g.variable();
        g.setOutput(c.build(x, y));
        auto value = [&](double a, double b) {
            const double v[2] = {a, b};
            g.setVariables(v, 2);
            return g.forward();
        };
        const double h = 1e-6;
        const double dx = (value(c.x + h, c.y) - value(c.x - h, c.y)) / (2 * h);
        const double dy = (value(c.x, c.y + h) - value(c.x, c.y - h)) / (2 * h);
        value(c.x, c.y);
        g.clearAdjoints();
        g.seed();
        g.backward();
        EXPECT_NEAR(g.adjoint(x), dx, 1e-6 * (1 + std::fabs(dx))) << c.name;
        EXPECT_NEAR(g.adjoint(y), dy, 1e-6 * (1 + std::fabs(dy))) << c.name;
    }
}

// Combination variables: their values are the weighted sums of the inputs, plain variables beside them keep
// what setVariables gave them, and the input gradient is exact against central differences.
TEST(GraphDerivCombination, ValuesAndInputGradientsMatchCentralDifferences)
{
    GraphDeriv g;
    const std::pair<int, double> uTerms[] = {{0, 2.0}, {2, -0.5}};
    const std::pair<int, double> vTerms[] = {{1, 1.5}, {2, 0.25}, {0, 1.0}};
    const GraphNode u = g.combination(uTerms, 2);
    const GraphNode plain = g.variable();
    const GraphNode v = g.combination(vTerms, 3);
    g.setOutput(sExp(u * v) + sSqrt(v * v + plain * plain) + u * plain);
    // setVariables writes every variable by index; setInputs then overwrites the combinations only.
    const double direct[3] = {9.0, 0.3, 9.0};
    g.setVariables(direct, 3);
    auto value = [&](const std::vector<double>& x) {
        g.setInputs(x.data(), static_cast<int>(x.size()));
        return g.forward();
    };
    const std::vector<double> x = {0.4, -0.7, 1.1};
    value(x);
    EXPECT_DOUBLE_EQ(g.value(u), 2.0 * 0.4 - 0.5 * 1.1);
    EXPECT_DOUBLE_EQ(g.value(v), 1.5 * -0.7 + 0.25 * 1.1 + 0.4);
    EXPECT_DOUBLE_EQ(g.value(plain), 0.3);
    g.clearAdjoints();
    g.seed();
    g.backward();
    std::vector<double> gradient(3);
    g.inputGradient(gradient.data(), 3);
    const double h = 1e-6;
    for (int k = 0; k < 3; ++k) {
        std::vector<double> plus = x, minus = x;
        plus[k] += h;
        minus[k] -= h;
        const double fd = (value(plus) - value(minus)) / (2 * h);
        EXPECT_NEAR(gradient[k], fd, 1e-6 * (1 + std::fabs(fd))) << "input " << k;
    }
    // An input no combination uses has no derivative; reset forgets the terms.
    std::vector<double> wider(5, 7.0);
    g.inputGradient(wider.data(), 5);
    EXPECT_EQ(wider[3], 0.0);
    EXPECT_EQ(wider[4], 0.0);
    g.reset();
    const GraphNode w = g.variable();
    g.setOutput(w * 3.0);
    const double one = 1.0;
    g.setVariables(&one, 1);
    g.setInputs(x.data(), 3);
    EXPECT_DOUBLE_EQ(g.forward(), 3.0);
}

// Nodes added after an evaluation are evaluated too, and constants keep their values across evaluations.
TEST(GraphDerivEvaluation, GrowingTheTapeAfterAnEvaluation)
{
    GraphDeriv g;
    const GraphNode x = g.variable();
    const GraphNode first = x * 2.0 + 1.0;
    g.setOutput(first);
    double v = 3.0;
    g.setVariables(&v, 1);
    EXPECT_DOUBLE_EQ(g.forward(), 7.0);
    g.setOutput(first * sExp(x) + 5.0);
    EXPECT_DOUBLE_EQ(g.forward(), 7.0 * std::exp(3.0) + 5.0);
    v = -1.0;
    g.setVariables(&v, 1);
    EXPECT_DOUBLE_EQ(g.forward(), -1.0 * std::exp(-1.0) + 5.0);
    g.clearAdjoints();
    g.seed();
    g.backward();
    // d/dx (2x + 1) e^x = (2x + 3) e^x
    EXPECT_NEAR(g.adjoint(x), 1.0 * std::exp(-1.0), 1e-15);
}

// Tapes longer than 32767 nodes keep exact gradients: indices must not wrap.
TEST(GraphDerivCapacity, LongTapesKeepCorrectGradients)
{
    GraphDeriv g;
    const GraphNode x = g.variable();
    GraphNode sum = x;
    for (int i = 1; i <= 30000; ++i)
        sum = sum + sExp(x * (1.0 / i)) * 1e-3;
    g.setOutput(sum);
    ASSERT_GT(g.nodeCount(), 70000);
    const double v = 0.5;
    g.setVariables(&v, 1);
    g.forward();
    g.clearAdjoints();
    g.seed();
    g.backward();
    double expected = 1.0;
    for (int i = 1; i <= 30000; ++i)
        expected += std::exp(v / i) / i * 1e-3;
    EXPECT_NEAR(g.adjoint(x), expected, 1e-9 * expected);
    EXPECT_FALSE(g.overflowed());
}

TEST(GraphDerivCapacity, OverflowIsFlaggedAndClearedByReset)
{
    GraphDeriv g(100);
    GraphNode x = g.variable();
    for (int i = 0; i < 200; ++i)
        x = x * sExp(x);
    EXPECT_TRUE(g.overflowed());
    EXPECT_LE(g.nodeCount(), 100);
    g.reset();
    EXPECT_FALSE(g.overflowed());
    EXPECT_EQ(g.nodeCount(), 0);
}

} // namespace
} // namespace zemora
