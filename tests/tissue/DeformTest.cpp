#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../platform/TempFolder.h"
#include "TissueFixtures.h"

namespace zemora {
namespace {

constexpr double kRadius = 1.5;

struct PressedSheet {
    PressedSheet()
    {
        area.defaultValue = 1.0f;
        area.defaultCollisionFactor = 0.7f;
        cache = std::make_unique<VertexCache>(test::makeSource(test::makeSheet(40, 40, 0.5), &area, kRadius),
                                              nullptr);
    }
    // The tube lies along +X one unit above the sheet, its tip at x = 4, reaching back past the sheet's edge.
    std::vector<TubePose> tube() const { return test::straightTube({4.0, 0.0, 1.0}, {1.0, 0.0, 0.0}, 30); }
    double axisDistance(int v) const
    {
        const Vec3d p = cache->currentPosition(v);
        return std::hypot(p.y, p.z - 1.0);
    }

    SquishArea area;
    std::unique_ptr<VertexCache> cache;
};

TEST(TissueDeform, SheetPressedByATubeEndsJustOutsideIt)
{
    PressedSheet s;
    for (int pass = 0; pass < 40; ++pass)
        s.cache->deform(s.tube());
    int checked = 0;
    for (int v = 0; v < s.cache->vertexCount(); ++v) {
        const Vec3d rest = s.cache->getVertex(v).position;
        // Under the body of the tube, away from its tip and from the pinned border.
        if (rest.x < -8.0 || rest.x > 1.0 || std::abs(rest.y) > 0.6)
            continue;
        const double d = s.axisDistance(v);
        EXPECT_GE(d, kRadius) << "vertex " << v << " left inside the tube";
        EXPECT_LE(d, 1.1 * kRadius) << "vertex " << v << " pushed too far";
        ++checked;
    }
    EXPECT_GT(checked, 20);
    EXPECT_GT(s.cache->touchedCount(), 0);
}

TEST(TissueDeform, DentsDecayAndAreReleased)
{
    PressedSheet s;
    for (int pass = 0; pass < 20; ++pass)
        s.cache->deform(s.tube());
    const float dent = s.cache->largestDisplacement();
    ASSERT_GT(dent, 0.3f);
    // The tube withdrawn: the dents shrink pass by pass until every vertex is released.
    float previous = dent;
    int passes = 0;
    while (s.cache->deform({}) && passes < 100) {
        EXPECT_LE(s.cache->largestDisplacement(), previous + 1e-6f);
        previous = s.cache->largestDisplacement();
        ++passes;
    }
    EXPECT_LT(passes, 30);
    EXPECT_EQ(s.cache->touchedCount(), 0);
    for (int v = 0; v < s.cache->vertexCount(); ++v) {
        const Vec3d p = s.cache->currentPosition(v), rest = s.cache->getVertex(v).position;
        EXPECT_NEAR(length(p - rest), 0.0, 1e-6) << "vertex " << v;
    }
    EXPECT_FALSE(s.cache->deform({}));
}

TEST(TissueDeform, PinnedBordersNeverMove)
{
    PressedSheet s;
    int pinned = 0;
    for (int v = 0; v < s.cache->vertexCount(); ++v) {
        const Vec3d p = s.cache->getVertex(v).position;
        const bool border = std::abs(std::abs(p.x) - 10.0) < 1e-9 || std::abs(std::abs(p.y) - 10.0) < 1e-9;
        EXPECT_EQ(s.cache->isPinned(v), border) << "vertex " << v;
        pinned += border;
    }
    EXPECT_EQ(pinned, 160);
    for (int pass = 0; pass < 30; ++pass)
        s.cache->deform(s.tube());
    bool moved = false;
    for (int v = 0; v < s.cache->vertexCount(); ++v) {
        const double shift = length(s.cache->currentPosition(v) - s.cache->getVertex(v).position);
        if (s.cache->isPinned(v)) {
            EXPECT_EQ(shift, 0.0) << "pinned vertex " << v << " moved";
        } else {
            moved = moved || shift > 0.1;
        }
    }
    EXPECT_TRUE(moved);
}

TEST(TissueDeform, CylinderZoneWrapsAroundTheTubeAndFollowsIt)
{
    SquishArea area;
    SquishZone wrap;
    wrap.value = 1.0f;
    wrap.solver = SolverFlavour::Cylinder;
    area.zones = {wrap};
    test::TempFolder folder;
    VertexCacheSource source = test::makeSource(test::makeSheet(40, 40, 0.5), &area, kRadius);
    source.zoneImagePath = folder.str() + "white.png";
    ASSERT_TRUE(test::writePixelImage(source.zoneImagePath, 255, 255, 255));
    VertexCache cache(std::move(source), nullptr);
    ASSERT_TRUE(cache.isDeformable());
    auto wrappedAround = [&](double axisY) {
        int wrapped = 0;
        for (int v = 0; v < cache.vertexCount(); ++v) {
            const Vec3d rest = cache.getVertex(v).position;
            if (rest.x < -8.0 || rest.x > 1.0 || std::abs(rest.y) > 1.0)
                continue;
            const Vec3d p = cache.currentPosition(v);
            EXPECT_NEAR(std::hypot(p.y - axisY, p.z - 1.0), 1.1 * kRadius, 1e-4) << "vertex " << v;
            ++wrapped;
        }
        return wrapped;
    };
    for (int pass = 0; pass < 3; ++pass)
        cache.deform(test::straightTube({4.0, 0.0, 1.0}, {1.0, 0.0, 0.0}, 30));
    EXPECT_GT(wrappedAround(0.0), 20);
    // The tube moves sideways: the wrapped tissue moves with it.
    cache.deform(test::straightTube({4.0, 0.4, 1.0}, {1.0, 0.0, 0.0}, 30));
    EXPECT_GT(wrappedAround(0.4), 20);
}

TEST(TissueDeform, SheetZoneMovesThroughItsNodeNetwork)
{
    SquishArea area;
    SquishZone membrane;
    membrane.value = 1.0f;
    membrane.solver = SolverFlavour::Sheet;
    area.zones = {membrane};
    test::TempFolder folder;
    VertexCacheSource source = test::makeSource(test::makeSheet(40, 40, 0.5), &area, kRadius);
    source.zoneImagePath = folder.str() + "white.png";
    ASSERT_TRUE(test::writePixelImage(source.zoneImagePath, 255, 255, 255));
    VertexCache cache(std::move(source), nullptr);
    const auto tube = test::straightTube({4.0, 0.0, 1.0}, {1.0, 0.0, 0.0}, 30);
    for (int pass = 0; pass < 30; ++pass)
        cache.deform(tube);
    const int under = 20 * 41 + 12;  // (-4, 0, 0), under the tube's body
    ASSERT_EQ(cache.getVertex(under).position, (Vec3d{-4.0, 0.0, 0.0}));
    const double dent = -cache.currentPosition(under).z;
    EXPECT_GT(dent, 0.8);
    for (int v = 0; v < cache.vertexCount(); ++v)
        if (cache.isPinned(v)) {
            EXPECT_EQ(cache.currentPosition(v), cache.getVertex(v).position) << "pinned vertex " << v;
        }
    // The tube gone, the network's rest pull brings the sheet back.
    for (int pass = 0; pass < 40; ++pass)
        cache.deform({});
    EXPECT_LT(-cache.currentPosition(under).z, dent * 0.8);
}

TEST(TissueDeform, TipTouchReportsImpactAngleAndFactor)
{
    PressedSheet s;
    // The tip runs into the sheet at 30 degrees.
    const auto oblique = test::obliqueTube();
    s.cache->deform(oblique);
    s.cache->deform(oblique);
    EXPECT_TRUE(s.cache->tipTouched());
    EXPECT_NEAR(s.cache->touchAngle(), 30.0f, 1e-3);
    EXPECT_FLOAT_EQ(s.cache->touchFactor(), 0.7f);
    s.cache->deform({});
    EXPECT_FALSE(s.cache->tipTouched());
    EXPECT_EQ(s.cache->touchAngle(), 0.0f);
    EXPECT_EQ(s.cache->touchFactor(), 1.0f);
}

TEST(TissueDeform, RigidOrDisabledCachesNeverDeform)
{
    SquishArea soft;
    soft.defaultValue = 1.0f;
    VertexCache rigid(test::makeSource(test::makeSheet(10, 10, 0.5), nullptr, kRadius), nullptr);
    VertexCacheSource disabledSource = test::makeSource(test::makeSheet(10, 10, 0.5), &soft, kRadius);
    disabledSource.enabled = false;
    VertexCache disabled(std::move(disabledSource), nullptr);
    const auto tube = test::straightTube({2.0, 0.0, 1.0}, {1.0, 0.0, 0.0}, 20);
    for (VertexCache* c : {&rigid, &disabled}) {
        EXPECT_FALSE(c->deform(tube));
        EXPECT_EQ(c->touchedCount(), 0);
    }
}

// Keeps the last uploaded position of every vertex and the runs in order.
struct RecordingSink : VertexUploadSink {
    explicit RecordingSink(int vertexCount) : values(static_cast<std::size_t>(vertexCount) * 3, 1e30f) {}
    void upload(int firstVertex, int count, const std::vector<float>& xyz) override
    {
        runs.push_back({firstVertex, count});
        EXPECT_EQ(xyz.size(), static_cast<std::size_t>(count) * 3);
        std::copy(xyz.begin(), xyz.end(), values.begin() + static_cast<std::ptrdiff_t>(firstVertex) * 3);
    }
    std::vector<std::pair<int, int>> runs;
    std::vector<float> values;
};

TEST(TissueUpload, DirtyBlocksAreUploadedOnceAsRuns)
{
    SquishArea soft;
    soft.defaultValue = 1.0f;
    // 101 x 51 vertices: six 1024-vertex blocks, the last one partial.
    VertexCache cache(test::makeSource(test::makeSheet(100, 50, 0.5), &soft, kRadius), nullptr);
    RecordingSink sink(cache.vertexCount());
    EXPECT_EQ(cache.frameUpdate({0, 0, 50}, {0, 0, -1}, 0.1, &sink), 0);
    // A tube across the sheet along Y, through its middle rows only.
    cache.deform(test::straightTube({0.0, 3.0, 1.0}, {0.0, 1.0, 0.0}, 12));
    std::vector<bool> dirty((cache.vertexCount() + 1023) / 1024, false);
    for (int v = 0; v < cache.vertexCount(); ++v)
        if (cache.currentPosition(v) != cache.getVertex(v).position)
            dirty[v / 1024] = true;
    std::vector<std::pair<int, int>> expected;
    for (int b = 0; b < static_cast<int>(dirty.size()); ++b) {
        if (!dirty[b])
            continue;
        const int first = b * 1024, count = std::min(cache.vertexCount(), first + 1024) - first;
        if (!expected.empty() && expected.back().first + expected.back().second == first)
            expected.back().second += count;
        else
            expected.push_back({first, count});
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), dirty.size());  // some blocks stay clean
    const int uploaded = cache.frameUpdate({0, 0, 50}, {0, 0, -1}, 0.1, &sink);
    EXPECT_EQ(sink.runs, expected);
    int total = 0;
    for (const auto& run : expected) {
        total += run.second;
        for (int v = run.first; v < run.first + run.second; ++v)
            ASSERT_FLOAT_EQ(sink.values[3 * v + 2], static_cast<float>(cache.currentPosition(v).z)) << v;
    }
    EXPECT_EQ(uploaded, total);
    EXPECT_EQ(cache.frameUpdate({0, 0, 50}, {0, 0, -1}, 0.1, &sink), 0);
}

TEST(TissueUpload, NearCameraClearancePushesTissueOutOfView)
{
    PressedSheet s;
    const auto oblique = test::obliqueTube();
    s.cache->deform(oblique);
    s.cache->deform(oblique);
    ASSERT_TRUE(s.cache->tipTouched());
    // The camera 0.05 above the sheet looking down, near plane 0.1: the sheet lies between the lens and the near
    // plane, so the clearance moves it to 0.05 beyond the near plane in this frame's upload.
    const Vec3d camera{3.0, 3.0, 0.05};
    RecordingSink sink(s.cache->vertexCount());
    ASSERT_GT(s.cache->frameUpdate(camera, {0.0, 0.0, -1.0}, 0.1, &sink), 0);
    bool cleared = false;
    for (int v = 0; v < s.cache->vertexCount(); ++v) {
        const Vec3d rest = s.cache->getVertex(v).position;
        if (std::hypot(rest.x - 3.0, rest.y - 3.0) < 0.2)
            cleared = cleared || std::abs(sink.values[3 * v + 2] + 0.1f) < 1e-4f;
    }
    // The deformer then relaxes the pushed vertices like any dent, back to rest.
    for (int pass = 0; pass < 5; ++pass)
        s.cache->deform({});
    EXPECT_EQ(s.cache->touchedCount(), 0);
    for (int v = 0; v < s.cache->vertexCount(); ++v)
        EXPECT_EQ(s.cache->currentPosition(v).z, 0.0) << "vertex " << v;
    EXPECT_TRUE(cleared);
}

} // namespace
} // namespace zemora
