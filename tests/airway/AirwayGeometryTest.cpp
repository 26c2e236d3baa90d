// Geometry of the generated airway, measured on the visual mesh the generator writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "AirwayField.h"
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
    for (const SurfaceMesh* mesh : {&airway.mResult.mVisual, &airway.mResult.mCollision}) {
        std::set<std::string> openEntries;
        int borderEdges = 0;
        for (const auto& [edge, uses] : edgeUses(*mesh)) {
            ASSERT_LE(uses, 2) << "an edge shared by more than two triangles at "
                               << mesh->mPositions[edge.first].transpose();
            if (uses == 2)
                continue;
            ++borderEdges;
            const Eigen::Vector3d middle =
                ((mesh->mPositions[edge.first] + mesh->mPositions[edge.second]) * 0.5f).cast<double>();
            const EntryPoint* entry = openingAt(airway.mResult.mTree, middle, 1.0);
            ASSERT_NE(entry, nullptr) << "a hole away from the entries at " << middle.transpose();
            openEntries.insert(entry->mName);
        }
        EXPECT_GT(borderEdges, 0);
        EXPECT_EQ(openEntries, (std::set<std::string>{"Mouth", "Nose"}));
    }
}

// The tube meets the wall at the collision mesh's vertex planes: no stretch of wall may lie far from a vertex,
// or the tube passes through it there. Edges of at most 2.5 keep every wall point within 1.5 of a corner.
TEST(AirwayGeometry, CollisionWallHasAVertexNearEveryPoint)
{
    const SurfaceMesh& mesh = generatedAirway().mResult.mCollision;
    float longest = 0.0f;
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t)
        for (int k = 0; k < 3; ++k)
            longest = std::max(longest, (mesh.mPositions[mesh.mIndices[3 * t + k]] -
                                         mesh.mPositions[mesh.mIndices[3 * t + (k + 1) % 3]]).norm());
    EXPECT_LE(longest, 2.5f);
    EXPECT_GT(mesh.triangleCount(), 10000u) << "the whole airway, not a piece of it";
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
std::vector<double> tissueRuns(const GeneratedAirway& airway, const Eigen::Vector3d& from, const Eigen::Vector3d& to,
                               double step = 0.1)
{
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

// Two of the branches below a division: where they leave the parent's axis and which way they go.
struct Division {
    Eigen::Vector3d mPoint, mFirst, mSecond;  // where the branches leave the parent's axis; their directions
    Eigen::Vector3d mAcross;                  // unit normal of the plane the two branches span

    Division(const AirwayTree& tree, const char* first, const char* second)
    {
        const Branch& a = *tree.find(first);
        const Branch& b = *tree.find(second);
        mPoint = a.mStart;
        mFirst = a.direction();
        mSecond = b.direction();
        mAcross = mFirst.cross(mSecond).normalized();
    }
    // The points `along` mm down each branch's axis, shifted `aside` mm out of the branches' plane.
    Eigen::Vector3d first(double along, double aside) const { return mPoint + mFirst * along + mAcross * aside; }
    Eigen::Vector3d second(double along, double aside) const { return mPoint + mSecond * along + mAcross * aside; }
};

// How far down the branches, `aside` mm out of their plane, the line from one axis to the other first meets the
// ridge of tissue between them; -1 when it does not within `deepest` mm.
double ridgeDepth(const GeneratedAirway& airway, const Division& division, double aside, double deepest)
{
    for (double along = 0.5; along <= deepest; along += 0.25)
        if (!tissueRuns(airway, division.first(along, aside), division.second(along, aside), 0.2).empty())
            return along;
    return -1.0;
}

// Connected pieces of lumen in the square of half-size `reach` around `centre`, across `normal`, sampled every
// `step` mm; each piece is returned as its sample points.
std::vector<std::vector<Eigen::Vector3d>> lumenPieces(const GeneratedAirway& airway, const Eigen::Vector3d& centre,
                                                      const Eigen::Vector3d& normal, double reach, double step)
{
    const Eigen::Vector3d u = normal.unitOrthogonal(), v = normal.cross(u);
    const int n = int(2 * reach / step) + 1;
    std::vector<int> piece(n * n, -1);
    std::vector<char> lumen(n * n);
    const auto at = [&](int i, int j) { return centre + u * (i * step - reach) + v * (j * step - reach); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            lumen[i * n + j] = airway.insideLumen(at(i, j));
    std::vector<std::vector<Eigen::Vector3d>> pieces;
    for (int seed = 0; seed < n * n; ++seed) {
        if (!lumen[seed] || piece[seed] >= 0)
            continue;
        pieces.emplace_back();
        std::vector<int> open = {seed};
        piece[seed] = int(pieces.size()) - 1;
        while (!open.empty()) {
            const int k = open.back();
            open.pop_back();
            pieces.back().push_back(at(k / n, k % n));
            const int i = k / n, j = k % n;
            for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int ni = i + di, nj = j + dj;
                if (ni < 0 || nj < 0 || ni >= n || nj >= n || !lumen[ni * n + nj] || piece[ni * n + nj] >= 0)
                    continue;
                piece[ni * n + nj] = piece[seed];
                open.push_back(ni * n + nj);
            }
        }
    }
    return pieces;
}

TEST(AirwayGeometry, MainCarinaIsASharpRidgeWhereTheMainBronchiMeet)
{
    const GeneratedAirway& airway = generatedAirway();
    const AirwayTree& tree = airway.mResult.mTree;
    const Branch& trachea = *tree.find("Trachea");
    const Branch& right = *tree.find("RightMainBronchus");
    const Branch& left = *tree.find("LeftMainBronchus");
    const Division carina(tree, "RightMainBronchus", "LeftMainBronchus");
    ASSERT_TRUE(carina.mPoint.isApprox(trachea.mEnd));

    // The ridge is where the bronchi's inner walls meet, a little way below the end of the trachea's axis, and
    // it rises front and back into the tracheal wall: a saddle, not a fin with a level edge standing in a dome.
    const double middle = ridgeDepth(airway, carina, 0.0, 25.0);
    ASSERT_GT(middle, 0.0) << "no ridge between the main bronchi";
    EXPECT_GE(middle, 5.0);
    EXPECT_LE(middle, 16.0);
    const double wall = trachea.mStartRadius * trachea.mOtherScale;
    for (double aside : {-0.6 * wall, 0.6 * wall}) {
        const double off = ridgeDepth(airway, carina, aside, 25.0);
        EXPECT_GT(off, 0.0) << aside;
        EXPECT_LT(off, middle - 2.0) << "the ridge " << aside << " mm out of the bronchi's plane";
    }

    // Sharp: a millimetre below its edge the ridge is thin, and it widens as the bronchi's walls part.
    const struct {
        double mBelowEdge, mThinnest, mThickest;
    } thickness[] = {{1.0, 0.2, 2.5}, {3.0, 1.5, 5.5}};
    for (const auto& c : thickness) {
        const double along = middle + c.mBelowEdge;
        const std::vector<double> runs = tissueRuns(airway, carina.first(along, 0.0), carina.second(along, 0.0));
        ASSERT_EQ(runs.size(), 1u) << c.mBelowEdge << " mm below the edge";
        EXPECT_GE(runs[0], c.mThinnest) << c.mBelowEdge << " mm below the edge";
        EXPECT_LE(runs[0], c.mThickest) << c.mBelowEdge << " mm below the edge";
    }

    // Across the trachea's axis two millimetres below the edge: two separate orifices, each around its
    // bronchus's axis, and the ridge between them left of the trachea's axis (nearer the narrower left bronchus).
    const Eigen::Vector3d down = trachea.direction();
    const Eigen::Vector3d level = carina.first(middle + 2.0, 0.0);
    const Eigen::Vector3d centre = carina.mPoint + down * (level - carina.mPoint).dot(down);
    const auto pieces = lumenPieces(airway, centre, down, 16.0, 0.4);
    const auto pieceOf = [&](const Branch& b) {
        const double along = (centre - b.mStart).dot(down) / b.direction().dot(down);
        const Eigen::Vector3d axis = b.mStart + b.direction() * along;
        EXPECT_TRUE(airway.insideLumen(axis)) << b.mName;
        for (std::size_t k = 0; k < pieces.size(); ++k)
            for (const Eigen::Vector3d& p : pieces[k])
                if ((p - axis).norm() < 0.3)
                    return int(k);
        return -1;
    };
    const int rightPiece = pieceOf(right), leftPiece = pieceOf(left);
    ASSERT_GE(rightPiece, 0);
    ASSERT_GE(leftPiece, 0);
    EXPECT_NE(rightPiece, leftPiece);
    // The right orifice is the wider one, measured front to back.
    const auto width = [&](int piece) {
        double low = 1e9, high = -1e9;
        for (const Eigen::Vector3d& p : pieces[piece]) {
            low = std::min(low, p.dot(carina.mAcross));
            high = std::max(high, p.dot(carina.mAcross));
        }
        return high - low;
    };
    EXPECT_GT(width(rightPiece), width(leftPiece) + 0.4);
    const double ridgeAside = (carina.first(middle, 0.0) + carina.second(middle, 0.0)).x() * 0.5 - centre.x();
    EXPECT_GT(ridgeAside, 0.0) << "the ridge stands left of the trachea's axis";
    EXPECT_LT(ridgeAside, 6.0);
}

TEST(AirwayGeometry, LobarAndSegmentalDivisionsHaveTheirOwnRidge)
{
    const GeneratedAirway& airway = generatedAirway();
    const AirwayTree& tree = airway.mResult.mTree;
    // Pairs of neighbouring branches below a division; the ridge between them stands within two of the parent's
    // widths of where they leave, and a millimetre below its edge it is hardly thicker than the parting walls.
    const struct {
        const char* mFirst;
        const char* mSecond;
    } pairs[] = {
        {"RightUpperLobeBronchus", "BronchusIntermedius"}, {"MiddleLobeBronchus", "RightLowerLobeBronchus"},
        {"LeftUpperLobeBronchus", "LeftLowerLobeBronchus"}, {"LeftUpperDivision", "LingularBronchus"},
        {"RB1", "RB2"}, {"RB4", "RB5"}, {"LB1+2", "LB3"}, {"LB4", "LB5"}, {"RB7", "RB9"}, {"LB9", "LB10"},
    };
    for (const auto& pair : pairs) {
        const Division division(tree, pair.mFirst, pair.mSecond);
        const Branch& parent = tree.mBranches[tree.find(pair.mFirst)->mParent];
        const double edge = ridgeDepth(airway, division, 0.0, 4.0 * parent.mEndRadius);
        ASSERT_GT(edge, 0.0) << pair.mFirst << " / " << pair.mSecond;
        // The walls part at the angle between the branches; a rounded ridge would add to that.
        const double halfAngle = 0.5 * std::acos(std::clamp(division.mFirst.dot(division.mSecond), -1.0, 1.0));
        const std::vector<double> runs =
            tissueRuns(airway, division.first(edge + 1.0, 0.0), division.second(edge + 1.0, 0.0));
        ASSERT_EQ(runs.size(), 1u) << pair.mFirst << " / " << pair.mSecond;
        EXPECT_LE(runs[0], 2.0 * std::sin(halfAngle) + 1.2) << pair.mFirst << " / " << pair.mSecond;
    }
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
