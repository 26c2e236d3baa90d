// The procedural sphere's counts and shape, and the built-in resource table with its pack scan.
#include "app/ResourceTable.h"
#include "app/SphereGeometry.h"

#include "../platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace zemora {
namespace {

TEST(SphereGeometry, Counts)
{
    struct Case {
        int rings, segments;
        size_t vertices, indices;
    };
    const Case cases[] = {
        {2, 4, 15, 60},           // "OctahedronMesh"
        {128, 256, 33153, 197376}, // "SphereMesh": 128 x 257 x 6
        {1, 1, 4, 12},
        {0, 4, 0, 0},
        {4, 0, 0, 0},
        {256, 256, 0, 0},          // 66049 vertices do not fit 16-bit indices
    };
    for (const Case& c : cases) {
        const SphereGeometry sphere = buildSphereGeometry(c.rings, c.segments);
        EXPECT_EQ(sphere.vertexCount(), c.vertices) << c.rings << "x" << c.segments;
        EXPECT_EQ(sphere.indices.size(), c.indices) << c.rings << "x" << c.segments;
        if (!sphere.indices.empty()) {
            EXPECT_LT(*std::max_element(sphere.indices.begin(), sphere.indices.end()), sphere.vertexCount());
        }
    }
}

TEST(SphereGeometry, OctahedronVerticesAndTriangles)
{
    const SphereGeometry sphere = buildSphereGeometry(2, 4);
    // Vertex 6 is ring 1, segment 1: a = 90 degrees, b = 90 degrees.
    const float* v = &sphere.vertices[6 * SphereGeometry::kFloatsPerVertex];
    const float expected[] = {1, 0, 0, 1, 0, 0, 0.25f, 0.5f};
    for (int i = 0; i < SphereGeometry::kFloatsPerVertex; ++i)
        EXPECT_NEAR(v[i], expected[i], 1e-6) << i;
    EXPECT_NEAR(sphere.vertices[1], 1.0f, 1e-6);    // north pole
    EXPECT_NEAR(sphere.vertices.back() - 1.0f, 0.0f, 1e-6);  // last texture v
    const std::vector<std::uint16_t> firstTwo(sphere.indices.begin(), sphere.indices.begin() + 12);
    EXPECT_EQ(firstTwo, (std::vector<std::uint16_t>{5, 0, 4, 5, 1, 0, 6, 1, 5, 6, 2, 1}));
}

TEST(ResourceTable, OrderAndPacks)
{
    test::TempFolder packs;
    for (const char* name : {"b.oa", "a.oa", "upper.OA", "note.txt", "double.oa.bak"})
        std::ofstream(packs.path() / name) << "x";
    std::filesystem::create_directories(packs.path() / "folder.oa");

    const std::vector<ResourceLocation> table = resourceTable({"Low", "Ultra", "Medium"}, packs.path().string());
    std::vector<std::string> fileSystem;
    std::vector<std::string> found;
    for (const ResourceLocation& entry : table) {
        EXPECT_EQ(entry.group, "General");
        (entry.type == "FileSystem" ? fileSystem : found).push_back(entry.location);
        if (entry.type != "FileSystem") {
            EXPECT_EQ(entry.type, "OA");
        }
    }
    EXPECT_EQ(fileSystem, (std::vector<std::string>{
                              "../../media/meshes/General", "../../media/textures/General",
                              "../../media/materials/General", "../../media/meshes/Low", "../../media/textures/Ultra",
                              "../../media/materials/Medium", "../../media/textures/General/mesh-Low",
                              "../../media/textures/Ultra/mesh-Low"}));
    // Packs come last; the extension comparison is exact.
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table[8].type, "OA");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{(packs.path() / "a.oa").string(), (packs.path() / "b.oa").string()}));

    EXPECT_EQ(resourceTable({}, (packs.path() / "missing").string()).size(), 8u);
}

} // namespace
} // namespace zemora
