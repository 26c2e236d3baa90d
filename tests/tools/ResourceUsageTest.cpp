// The resource listing's text: one block per manager, nine-character states, the total in megabytes.
#include "interaction/tools/ResourceUsage.h"

#include <gtest/gtest.h>

using namespace zemora;

// Sizes are right-aligned to ten characters, and the total is in units of 1048576 bytes: 1048576 +
// 524288 = 1572864 gives 1.5Mb. A manager with no resources still gets its block, with 0.0Mb.
TEST(ResourceUsage, ListsEachManagerWithItsTotal)
{
    std::vector<ResourceManagerRecord> managers(2);
    managers[0].type = "Mesh";
    managers[0].resources = {{1048576, 2, "airway.mesh", "General", "models"}, {524288, 0, "tip.mesh", "General", ""}};
    managers[1].type = "Texture";
    const std::string text = resourceUsageText(managers);
    EXPECT_EQ(text, "\n\nMesh\n----------\n"
                    "   1048576\t( LOADED  )\tairway.mesh\tGeneral\tmodels\n"
                    "    524288\t(Unloaded )\ttip.mesh\tGeneral\t\n"
                    "----------\n1.5Mb\n"
                    "\n\nTexture\n----------\n----------\n0.0Mb\n");
}

// States -1 to 6 all have names padded to nine characters; an unknown state such as 9 gets a
// centred question mark.
TEST(ResourceUsage, EveryStateIsNineCharacters)
{
    for (int state = -1; state <= 6; ++state)
        EXPECT_EQ(std::string(resourceStateText(state)).size(), 9u) << state;
    EXPECT_STREQ(resourceStateText(5), "Preparing");
    EXPECT_STREQ(resourceStateText(9), "    ?    ");
}
