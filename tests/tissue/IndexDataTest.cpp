#include <gtest/gtest.h>

#include <cstdint>

#include "platform/LogCapture.h"
#include "sim/tissue/IndexData.h"

namespace zemora {
namespace {

TEST(IndexData, ListsStripsAndBadInput)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> indices;
        IndexTopology topology;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"list", {0, 1, 2, 2, 1, 3}, IndexTopology::TriangleList, {0, 1, 2, 2, 1, 3}},
        {"list with a partial triangle", {0, 1, 2, 3}, IndexTopology::TriangleList, {0, 1, 2}},
        // Every other strip triangle has its winding flipped; the degenerate (2, 2, 3) is skipped.
        {"strip", {0, 1, 2, 3}, IndexTopology::TriangleStrip, {0, 1, 2, 2, 1, 3}},
        {"strip with degenerate", {0, 1, 2, 2, 3, 4}, IndexTopology::TriangleStrip, {0, 1, 2, 3, 2, 4}},
        {"other topology", {0, 1, 2}, IndexTopology::Other, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> narrow(c.indices.begin(), c.indices.end());
        EXPECT_EQ(triangleListFromIndices(c.indices.data(), c.indices.size(), 4, c.topology, 10, "m"), c.expected)
            << c.name << " (32-bit)";
        EXPECT_EQ(triangleListFromIndices(narrow.data(), narrow.size(), 2, c.topology, 10, "m"), c.expected)
            << c.name << " (16-bit)";
    }
    const std::uint32_t bytes[] = {0, 1, 2};
    EXPECT_TRUE(triangleListFromIndices(bytes, 3, 1, IndexTopology::TriangleList, 10, "m").empty());
}

TEST(IndexData, TrianglesBeyondTheVerticesAreDroppedAndLogged)
{
    LogCapture log;
    const std::uint32_t indices[] = {0, 1, 2, 0, 1, 7};
    EXPECT_EQ(triangleListFromIndices(indices, 6, 4, IndexTopology::TriangleList, 3, "Wall"),
              (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(log.contains("\"Wall\""));
}

} // namespace
} // namespace zemora
