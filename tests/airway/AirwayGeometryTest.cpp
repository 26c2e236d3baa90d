// Geometry of the generated airway, measured on the visual mesh the generator writes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "AirwayField.h"
#include "AirwayKeels.h"
#include "GeneratedAirway.h"
#include "ModelDefinition.h"

namespace zemora::airway::test {
namespace {

std::map<std::pair<std::uint32_t, std::uint32_t>, int> edgeUses(const SurfaceMesh& mesh)
{
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
    for (std::size_t i = 0; i < mesh.mIndices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = mesh.mIndices[i + k], b = mesh.mIndices[i + (k + 1) % 3];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    return uses;
}

// The entry whose opening lies within `tolerance` of p, or null.
const EntryPoint* openingAt(const AirwayTree& tree, const Eigen::Vector3d& p, double tolerance)
{
    for (const EntryPoint& e : tree.mEntries) {
        const Branch& b = tree.mBranches[e.mBranch];
        const double reach = std::max(b.mStartRadius, b.mEndRadius) * std::max(b.mLateralScale, b.mOtherScale) + 2;
        const Eigen::Vector3d offset = p - e.mOpening;
        const double along = offset.dot(e.mInward);
        if (std::abs(along) < tolerance && (offset - e.mInward * along).norm() < reach)
            return &e;
    }
    return nullptr;
}

TEST(AirwayGeometry, WallIsClosedExceptAtTheEntries)
{
    const GeneratedAirway& airway = generatedAirway();
    const SurfaceMesh& mesh = airway.mResult.mVisual;
    std::set<std::string> openEntries;
    int borderEdges = 0;
    for (const auto& [edge, uses] : edgeUses(mesh)) {
        ASSERT_LE(uses, 2) << "an edge shared by more than two triangles at "
                           << mesh.mPositions[edge.first].transpose();
        if (uses == 2)
            continue;
        ++borderEdges;
        const Eigen::Vector3d middle = ((mesh.mPositions[edge.first] + mesh.mPositions[edge.second]) * 0.5f).cast<double>();
        const EntryPoint* entry = openingAt(airway.mResult.mTree, middle, 1.0);
        ASSERT_NE(entry, nullptr) << "a hole away from the entries at " << middle.transpose();
        openEntries.insert(entry->mName);
    }
    EXPECT_GT(borderEdges, 0);
    EXPECT_EQ(openEntries, (std::set<std::string>{"Mouth", "Nose"}));
}

TEST(AirwayGeometry, NormalsFaceTheCentreLine)
{
    const GeneratedAirway& airway = generatedAirway();
    const AirwayTree& tree = airway.mResult.mTree;
    for (const SurfaceMesh* mesh : {&airway.mResult.mVisual, &airway.mResult.mCollision}) {
        // Per region: the tubes must face their axis everywhere; in the upper airway the epiglottis and the
        // vocal folds stand in the lumen, and their sides away from the axis legitimately face elsewhere.
        std::map<Region, std::pair<int, int>> facing;  // region -> (toward axis, total)
        for (std::size_t v = 0; v < mesh->mPositions.size(); ++v) {
            const Branch& b = nearestBranch(tree, mesh->mPositions[v]);
            const Eigen::Vector3d p = mesh->mPositions[v].cast<double>();
            const Eigen::Vector3d toAxis = b.pointAt(b.parameterOf(p)) - p;
            auto& [toward, total] = facing[b.mRegion];
            toward += mesh->mNormals[v].cast<double>().dot(toAxis) > 0 ? 1 : 0;
            ++total;
        }
        const std::map<Region, double> required = {
            {Region::Upper, 0.95}, {Region::Trachea, 0.995}, {Region::Bronchus, 0.99}};
        for (const auto& [region, counts] : facing)
            EXPECT_GE(double(counts.first) / counts.second, required.at(region))
                << "region " << int(region) << ": " << counts.first << " of " << counts.second;
    }
}

TEST(AirwayGeometry, EveryAreaLiesOnTheCentreLineInsideTheLumen)
{
    const GeneratedAirway& airway = generatedAirway();
    const AirwayTree& tree = airway.mResult.mTree;
    const std::vector<SphereSpec> areas = airwayAreas(tree);
    std::set<std::string> names;
    for (const SphereSpec& area : areas) {
        names.insert(area.mArea);
        double offAxis = 1e9;
        for (const Branch& b : tree.mBranches)
            offAxis = std::min(offAxis, (b.pointAt(b.parameterOf(area.mCentre)) - area.mCentre).norm());
        EXPECT_LT(offAxis, 0.01) << area.mArea;
        EXPECT_TRUE(airway.insideLumen(area.mCentre)) << area.mArea;
        EXPECT_GT(airway.wallDistance(area.mCentre), 1.0) << area.mArea;
    }
    for (const char* name : {"RB1", "RB2", "RB3", "RB4", "RB5", "RB6", "RB7", "RB8", "RB9", "RB10", "LB1+2", "LB3",
                             "LB4", "LB5", "LB6", "LB8", "LB9", "LB10", "RUL", "RML", "RLL", "LUL", "Lingula", "LLL",
                             "BronchusIntermedius", "MainCarina", "VocalCords", "SYSTEM/InsideVocalCordsArea",
                             "SYSTEM/LidocaineSprayArea"})
        EXPECT_TRUE(names.count(name)) << name;
}

struct Clearance {
    double mDistance = 1e9;
    Eigen::Vector3d mWhere = Eigen::Vector3d::Zero();
};

std::ostream& operator<<(std::ostream& out, const Clearance& c)
{
    return out << c.mDistance << " mm at (" << c.mWhere.transpose() << ")";
}

// Smallest wall distance along the centre line from an entry's scope start to `area`'s centre.
Clearance clearanceOnTheWay(const GeneratedAirway& airway, const EntryPoint& entry, const SphereSpec& area)
{
    const AirwayTree& tree = airway.mResult.mTree;
    const std::vector<int> path = tree.pathTo(tree.find(area.mBranch)->mId);
    EXPECT_EQ(path.front(), entry.mBranch);
    Clearance smallest;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Branch& b = tree.mBranches[path[i]];
        const double from = i == 0 ? 5.0 / b.length() : 0.0;  // the scope starts 5 mm inside the opening
        const double to = i + 1 < path.size() ? tree.mBranches[path[i + 1]].mParentFraction : area.mFraction;
        for (double t = from; t <= to; t += 0.5 / b.length()) {
            const double d = airway.wallDistance(b.pointAt(t));
            if (d < smallest.mDistance)
                smallest = {d, b.pointAt(t)};
        }
    }
    return smallest;
}

TEST(AirwayGeometry, ScopesPassAlongTheCentreLineToTheOrifices)
{
    const GeneratedAirway& airway = generatedAirway();
    const AirwayTree& tree = airway.mResult.mTree;
    const EntryPoint& mouth = tree.mEntries.front();
    ASSERT_EQ(mouth.mName, "Mouth");
    int segments = 0, lobes = 0;
    for (const SphereSpec& area : airwayAreas(tree)) {
        const Branch* b = tree.find(area.mBranch);
        if (b->mSegmental) {
            ++segments;
            const Clearance c = clearanceOnTheWay(airway, mouth, area);
            EXPECT_GE(c.mDistance, kThinScopeRadius + 0.5) << area.mArea << ": " << c;
        } else if (b->mRegion == Region::Bronchus) {
            ++lobes;
            const Clearance c = clearanceOnTheWay(airway, mouth, area);
            EXPECT_GE(c.mDistance, kStandardScopeRadius + 0.5) << area.mArea << ": " << c;
        }
    }
    EXPECT_EQ(segments, 18);
    EXPECT_EQ(lobes, 7);
}

// Where a line through the lumen crosses tissue: the lengths of its runs outside the lumen, in order.
std::vector<double> tissueRuns(const GeneratedAirway& airway, const Eigen::Vector3d& from, const Eigen::Vector3d& to)
{
    constexpr double step = 0.1;
    const double length = (to - from).norm();
    std::vector<double> runs;
    bool inTissue = false;
    for (double at = 0.0; at <= length; at += step) {
        const bool tissue = !airway.insideLumen(from + (to - from) * (at / length));
        if (tissue && !inTissue)
            runs.push_back(0.0);
        if (tissue)
            runs.back() += step;
        inTissue = tissue;
    }
    return runs;
}

// The point of branch b's axis at depth `depth` below the keel's division, measured along the keel's direction.
Eigen::Vector3d axisAtDepth(const Keel& keel, const Branch& b, double depth)
{
    const double along = depth / b.direction().dot(keel.mDown);
    return b.mStart + b.direction() * along;
}

TEST(AirwayGeometry, MainCarinaIsAThinKeelRightBelowTheDivision)
{
    const GeneratedAirway& airway = generatedAirway();
    const AirwayTree& tree = airway.mResult.mTree;
    const Keel* carina = nullptr;
    for (const Keel& k : airway.mResult.mKeels)
        carina = k.mName == "Trachea" ? &k : carina;
    ASSERT_NE(carina, nullptr);
    EXPECT_TRUE(carina->mPoint.isApprox(tree.find("Trachea")->mEnd));
    EXPECT_LE(carina->mTip, 10.0) << "the ridge stands close to where the trachea divides";
    const Branch& right = *tree.find("RightMainBronchus");
    const Branch& left = *tree.find("LeftMainBronchus");
    // Across from one main bronchus's axis to the other's: one opening above the ridge's edge, two below it,
    // parted by a thin ridge that widens only slowly.
    const struct {
        double mDepthBelowEdge;
        std::size_t mRuns;
        double mThinnest, mThickest;
    } cases[] = {
        {-1.5, 0, 0.0, 0.0},
        {1.0, 1, 0.3, 2.0},
        {3.0, 1, 0.6, 3.5},
    };
    for (const auto& c : cases) {
        const double depth = carina->mTip + c.mDepthBelowEdge;
        const std::vector<double> runs =
            tissueRuns(airway, axisAtDepth(*carina, right, depth), axisAtDepth(*carina, left, depth));
        ASSERT_EQ(runs.size(), c.mRuns) << "at " << c.mDepthBelowEdge << " mm below the edge";
        for (double run : runs) {
            EXPECT_GE(run, c.mThinnest) << "at " << c.mDepthBelowEdge << " mm below the edge";
            EXPECT_LE(run, c.mThickest) << "at " << c.mDepthBelowEdge << " mm below the edge";
        }
    }
    // Every lobar and segmental division gets its own spur; the subsegmental stubs part without one.
    std::set<std::string> divided;
    for (const Keel& k : airway.mResult.mKeels)
        divided.insert(k.mName);
    for (const char* name : {"Trachea", "RightMainBronchus", "BronchusIntermedius", "RightUpperLobeBronchus",
                             "RightLowerLobeBronchus", "LeftMainBronchus", "LeftLowerLobeBronchus"})
        EXPECT_TRUE(divided.count(name)) << name;
    for (const char* name : {"RB1", "LB10"})
        EXPECT_FALSE(divided.count(name)) << name;
}

TEST(AirwayGeometry, TracheaHasHorseshoeCartilageRings)
{
    const GeneratedAirway& airway = generatedAirway();
    const Branch& trachea = *airway.mResult.mTree.find("Trachea");
    const Eigen::Vector3d d = trachea.direction();
    const Eigen::Vector3d front = (Eigen::Vector3d::UnitZ() - d * d.z()).normalized();
    // Wall distance along lines 1.5 mm inside the front and the back wall: each ring is a dip in it. The first
    // centimetre lies within the larynx's wider lumen.
    const auto ringsAlong = [&](const Eigen::Vector3d& side) {
        const double wall = trachea.mStartRadius * trachea.mOtherScale;
        std::vector<double> distance;
        for (double at = 10.0; at <= trachea.length() - 5.0; at += 0.2)
            distance.push_back(airway.wallDistance(trachea.mStart + d * at + side * (wall - 1.5)));
        // A ring: a run of samples more than 0.25 mm nearer the wall than the highest within 3 mm either side.
        constexpr int window = 15;
        int rings = 0;
        bool inRing = false;
        for (std::size_t i = 0; i < distance.size(); ++i) {
            double high = 0;
            for (std::size_t j = i > window ? i - window : 0; j < std::min(distance.size(), i + window + 1); ++j)
                high = std::max(high, distance[j]);
            const bool ring = distance[i] < high - 0.25;
            rings += ring && !inRing ? 1 : 0;
            inRing = ring;
        }
        return rings;
    };
    const int frontRings = ringsAlong(front);
    EXPECT_GE(frontRings, 16);
    EXPECT_LE(frontRings, 20);
    EXPECT_EQ(ringsAlong(-front), 0) << "the membranous back wall has no cartilage";
}

TEST(AirwayGeometry, DimensionsFollowThePublishedAnatomy)
{
    const AirwayTree& tree = generatedAirway().mResult.mTree;
    const Branch& trachea = *tree.find("Trachea");
    const Branch& right = *tree.find("RightMainBronchus");
    const Branch& left = *tree.find("LeftMainBronchus");
    const auto angle = [](const Branch& a, const Branch& b) {
        return std::acos(std::clamp(a.direction().dot(b.direction()), -1.0, 1.0)) * 180.0 / M_PI;
    };
    const struct {
        const char* mWhat;
        double mValue, mLow, mHigh;
    } cases[] = {
        {"trachea length", trachea.length(), 100, 130},
        {"trachea width", 2 * trachea.mStartRadius * trachea.mLateralScale, 15, 17},
        {"trachea depth", 2 * trachea.mStartRadius * trachea.mOtherScale, 13, 15},
        {"right main bronchus length", right.length(), 15, 28},
        {"left main bronchus length", left.length(), 40, 55},
        {"right main bronchus angle", angle(trachea, right), 20, 35},
        {"left main bronchus angle", angle(trachea, left), 38, 55},
        {"right wider than left", 2 * right.mStartRadius - 2 * left.mStartRadius, 0.5, 4},
    };
    for (const auto& c : cases) {
        EXPECT_GE(c.mValue, c.mLow) << c.mWhat;
        EXPECT_LE(c.mValue, c.mHigh) << c.mWhat;
    }
}

}  // namespace
}  // namespace zemora::airway::test
