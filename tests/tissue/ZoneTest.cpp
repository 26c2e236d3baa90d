#include <gtest/gtest.h>

#include <fstream>

#include "../platform/TempFolder.h"
#include "TissueFixtures.h"
#include "platform/LogCapture.h"
#include "sim/tissue/SquishZones.h"

namespace zemora {
namespace {

Colour byteColour(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

SquishZone zone(const Colour& c, float value, float collisionFactor = 1.0f)
{
    SquishZone z;
    z.colour = c;
    z.value = value;
    z.collisionFactor = collisionFactor;
    return z;
}

TEST(Zones, BlendOfTheTwoNearestColours)
{
    const std::vector<SquishZone> two = {zone(byteColour(100, 0, 0), 2.0f, 0.5f), zone(byteColour(200, 0, 0), 4.0f)};
    const std::vector<SquishZone> three = {two[0], two[1], zone(byteColour(0, 0, 255), 9.0f)};
    struct Case {
        const char* name;
        const std::vector<SquishZone>* zones;
        std::array<float, 3> rgb;
        float squishiness;
        float collisionFactor;
    };
    // Squared distances weigh the blend: a quarter of the way gives (2 * 75^2 + 4 * 25^2) / (75^2 + 25^2) = 2.2.
    // The nearest zone supplies the collision factor.
    const Case cases[] = {
        {"exactly the first", &two, {100 / 255.0f, 0, 0}, 2.0f, 0.5f},
        {"quarter way", &two, {125 / 255.0f, 0, 0}, 2.2f, 0.5f},
        {"three quarters", &two, {175 / 255.0f, 0, 0}, 3.8f, 1.0f},
        {"far zone ignored", &three, {125 / 255.0f, 0, 0}, 2.2f, 0.5f},
    };
    for (const Case& c : cases) {
        const ZoneSample s = blendZones(*c.zones, c.rgb);
        EXPECT_NEAR(s.squishiness, c.squishiness, 1e-4) << c.name;
        EXPECT_FLOAT_EQ(s.collisionFactor, c.collisionFactor) << c.name;
    }
    EXPECT_NEAR(blendZones(two, {150 / 255.0f, 0, 0}).squishiness, 3.0f, 1e-4);
    EXPECT_FLOAT_EQ(blendZones({zone(byteColour(0, 255, 0), 12.0f)}, {0, 0, 0}).squishiness, 100.0f);
}

// Squishiness of a sheet whose every texel is one colour, through the whole cache construction.
TEST(Zones, CacheSquishinessFromAreaAndImage)
{
    test::TempFolder folder;
    const std::string between = folder.str() + "between.png";
    ASSERT_TRUE(test::writePixelImage(between, 150, 0, 0));
    const std::string garbage = folder.str() + "garbage.png";
    std::ofstream(garbage) << "not an image at all";

    SquishArea zoned;
    zoned.material = "Test";
    zoned.zones = {zone(byteColour(100, 0, 0), 2.0f), zone(byteColour(200, 0, 0), 4.0f)};
    SquishArea plain;
    plain.defaultValue = 1.5f;
    SquishArea rigid;  // default 0, no zones
    SquishArea noZonesButImage;
    noZonesButImage.defaultValue = 1.0f;
    SquishArea tooSoft;
    tooSoft.defaultValue = 11.0f;

    struct Case {
        const char* name;
        const SquishArea* area;
        std::string image;
        bool deformable;
        float squishiness;
        const char* logged;
    };
    const Case cases[] = {
        {"no area", nullptr, "", false, 0.0f, nullptr},
        {"area without give", &rigid, "", false, 0.0f, nullptr},
        {"default value", &plain, "", true, 1.5f, nullptr},
        {"default above 10", &tooSoft, "", true, 100.0f, nullptr},
        {"zone image", &zoned, between, true, 3.0f, nullptr},
        {"image without zones", &noZonesButImage, between, true, 100.0f, nullptr},
        {"missing image", &zoned, folder.str() + "absent.png", false, 0.0f, "absent.png"},
        {"malformed image", &zoned, garbage, false, 0.0f, "garbage.png"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        VertexCacheSource source = test::makeSource(test::makeSheet(2, 2, 1.0), c.area);
        source.zoneImagePath = c.image;
        VertexCache cache(std::move(source), nullptr);
        ASSERT_TRUE(cache.isReady()) << c.name;
        EXPECT_EQ(cache.isDeformable(), c.deformable) << c.name;
        EXPECT_TRUE(cache.isCollidable()) << c.name;
        for (int v = 0; v < cache.vertexCount(); ++v)
            EXPECT_NEAR(cache.getSquishiness(v), c.squishiness, 1e-4) << c.name << " vertex " << v;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
        }
    }
}

TEST(Zones, CollidableFlagFollowsAreaAndCaller)
{
    SquishArea off;
    off.collidable = false;
    VertexCache fromArea(test::makeSource(test::makeSheet(1, 1, 1.0), &off), nullptr);
    EXPECT_FALSE(fromArea.isCollidable());
    VertexCacheSource forbidden = test::makeSource(test::makeSheet(1, 1, 1.0), nullptr);
    forbidden.collidableAllowed = false;
    VertexCache fromCaller(std::move(forbidden), nullptr);
    EXPECT_FALSE(fromCaller.isCollidable());
    std::vector<CollisionHit> hits;
    fromCaller.query({0, 0, 0}, 5.0, true, true, false, true, hits);
    EXPECT_TRUE(hits.empty());
}

} // namespace
} // namespace zemora
