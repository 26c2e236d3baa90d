// The main scene pass limits, engine-free: which first queue each overlay and camera state asks for, and how the
// lesson's queue ids land on the engine's.
#include "app/scene/MainScenePass.h"

#include <OgreRenderQueue.h>

#include <gtest/gtest.h>

namespace zemora {
namespace {

TEST(MainScenePass, FirstQueueFollowsTheOverlayThenTheScopeMode)
{
    const struct {
        bool overlay;
        bool scopeMode;
        int first;
    } cases[] = {{true, true, 254}, {true, false, 254}, {false, true, 32}, {false, false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(mainScenePassFirstQueue(c.overlay, c.scopeMode), c.first) << c.overlay << c.scopeMode;
}

TEST(MainScenePass, QueueIdsBelowTheOverlaysKeepTheirValueTheOverlaysBecomeTheEngines)
{
    const struct {
        int queue;
        int engine;
    } cases[] = {{-5, 0},   {0, 0},   {32, 32},  {64, 64},  {99, 99},
                 {100, 99}, {253, 99}, {254, Ogre::RENDER_QUEUE_OVERLAY}, {255, Ogre::RENDER_QUEUE_OVERLAY}};
    for (const auto& c : cases)
        EXPECT_EQ(int(engineRenderQueue(c.queue)), c.engine) << c.queue;
    // The lesson's own queue stays drawn in scope mode and is left out under the overlay.
    EXPECT_LT(engineRenderQueue(mainScenePassFirstQueue(false, true)), 64);
    EXPECT_GT(engineRenderQueue(mainScenePassFirstQueue(true, false)), 64);
}

} // namespace
} // namespace zemora
