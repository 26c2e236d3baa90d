/*
 * Exercises the scope model as the frame thread sees it: the insertion ramp and how it holds while
 * collidables are missing, the display state that trails the solver's published tube, playback
 * shapes that override the solver, pose resets, and a real physics thread running beside the frame
 * loop. Most tests use SolverScenario, which pairs one display update with one solver pass per
 * frame on a stepped clock. The last test uses the real clock and a PhysicsThread instead, so its
 * waits are bounded by a deadline rather than a frame count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "SolverScenario.h"
#include "sim/PhysicsThread.h"
#include "sim/SyntheticAirways.h"

namespace zemora {
namespace {

TEST(ScopeModel, InsertionIsHeldUntilCollidablesAreReady)
{
    TubeParameters params;
    // With no collision world, insertion stops at 4 however many frames request 100.
    ScopeModel noWorld(params, {0, 0, 0}, Quatd{}, nullptr);
    for (int f = 0; f < 5; ++f)
        noWorld.updateFrame(0.016f, 100.0f, 0.0f, 0.0f, 0);
    EXPECT_FLOAT_EQ(noWorld.inputs().insertion, 4.0f);

    MeshCollisionWorld world;
    const int pipe = world.addMesh(makeStraightPipe(4.0, 50.0, 10.0));
    // A mesh marked not ready holds the ramp the same way, still at 4 after two frames.
    world.setReady(pipe, false);
    ScopeModel waiting(params, {0, 0, 0}, Quatd{}, &world);
    waiting.updateFrame(0.016f, 100.0f, 0.0f, 0.0f, 0);
    waiting.updateFrame(0.016f, 100.0f, 0.0f, 0.0f, 0);
    EXPECT_FLOAT_EQ(waiting.inputs().insertion, 4.0f);
}

TEST(ScopeModel, InsertionRisesByFourPerFrameAndFallsAtOnce)
{
    SolverScenario s(makeStraightPipe(4.0, 50.0, 10.0));
    // Requesting 100 every frame climbs 4, 8, 12, 16, while bend and rotation are taken in full on
    // the first frame.
    const float expected[] = {4.0f, 8.0f, 12.0f, 16.0f};
    for (float e : expected) {
        s.model->updateFrame(0.016f, 100.0f, 12.5f, -30.0f, 0);
        EXPECT_FLOAT_EQ(s.model->inputs().insertion, e);
    }
    EXPECT_FLOAT_EQ(s.model->inputs().bend, 12.5f);
    EXPECT_FLOAT_EQ(s.model->inputs().rotation, -30.0f);
    // A request below the current 16 is taken at once instead of ramping down.
    s.model->updateFrame(0.016f, 2.0f, 0.0f, 0.0f, 0);
    EXPECT_FLOAT_EQ(s.model->inputs().insertion, 2.0f);
}

TEST(ScopeModel, DisplayFollowsThePublishedTubeSmoothly)
{
    SolverScenario s(makeStraightPipe(4.0, 200.0, 60.0));
    for (int f = 0; f < 60; ++f)
        s.frame(80.0f);
    TubeState shown(s.params);
    s.model->copyDisplayState(shown);
    // After 60 frames requesting 80, the display has passed 60 but never runs ahead of the
    // published length.
    const TubeState published = s.published();
    EXPECT_LE(shown.mLength, published.mLength + 1e-9);
    EXPECT_GT(shown.mLength, 60.0);
    std::vector<TubePose> samples;
    s.model->sampleDisplayedTube(samples);
    // One pose comes back per unit of displayed length, rounded up, and the first sample lies a
    // full displayed length down z from the entry.
    EXPECT_EQ(static_cast<int>(samples.size()), static_cast<int>(std::ceil(shown.mLength)));
    EXPECT_NEAR(samples[0].position.z, -shown.mLength + shown.mEntryPosition.z, 1e-6);
    const Vec3d tip = s.model->getTipPosition();
    // The reported tip sits 0.5 further along +z than the display state's tip position.
    EXPECT_NEAR(tip.z, shown.mTipPosition.z + 0.5, 1e-9);
}

TEST(ScopeModel, PlaybackShapeOverridesTheTipAndRoundTripsTheRecording)
{
    SolverScenario recorded(makeStraightPipe(4.0, 200.0, 60.0));
    for (int f = 0; f < 40; ++f)
        recorded.frame(70.0f, 20.0f);
    TubeRecordingState state;
    // Forty frames at insertion 70 and bend 20 give a recording that has points and keeps the
    // requested bend.
    recorded.model->getRecordingState(state);
    EXPECT_FALSE(state.points.empty());
    EXPECT_FLOAT_EQ(state.bend, 20.0f);

    SolverScenario player(makeStraightPipe(4.0, 200.0, 60.0));
    const Vec3d overridePosition{1.0, 2.0, -50.0};
    // The playback shape's tip position and orientation are reported exactly as given, and while
    // it holds, step() returns false.
    player.model->setPlaybackShape(overridePosition, state.tipOrientation, state.entryOrientation, state.points,
                                   state.insertion, state.length);
    EXPECT_EQ(player.model->getTipPosition(), overridePosition);
    EXPECT_EQ(player.model->getTipOrientation(), state.tipOrientation);
    EXPECT_FALSE(player.model->step());  // the solver rests during playback

    TubeState shown(player.params);
    player.model->copyDisplayState(shown);
    // The display keeps floor(length / spacing) points, while the published chain takes the
    // recorded points as given.
    EXPECT_EQ(shown.pointCount(), static_cast<int>(std::floor(state.length / shown.mSpacing)));
    const TubeState published = player.published();
    ASSERT_EQ(published.pointCount(), static_cast<int>(state.points.size()));
    EXPECT_FLOAT_EQ(static_cast<float>(published.mPoints[5].z), state.points[5][2]);

    // Shorter and longer recorded shapes resize the shared chains without reading out of bounds.
    std::vector<std::array<float, 3>> shortShape(state.points.begin(), state.points.begin() + 3);
    // Three recorded points against a length of 60 still sample to 60 finite poses.
    player.model->setPlaybackShape(overridePosition, state.tipOrientation, state.entryOrientation, shortShape, 5.0f,
                                   60.0f);
    std::vector<TubePose> samples;
    player.model->sampleDisplayedTube(samples);
    EXPECT_EQ(samples.size(), 60u);
    for (const TubePose& p : samples)
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.orientation.w));

    // Putting the scope back at a start point ends the override.
    player.model->resetPose({0, 0, 0}, Quatd{});
    EXPECT_NE(player.model->getTipPosition(), overridePosition);
}

TEST(ScopeModel, ResetPoseRestartsTheSolverAtTheNewAnchor)
{
    SolverScenario s(makeStraightPipe(4.0, 200.0, 60.0));
    for (int f = 0; f < 30; ++f)
        s.frame(60.0f);
    s.model->resetPose({10.0, 0.0, 0.0}, Quatd{});
    // Resetting the pose also drops the insertion to zero.
    EXPECT_FLOAT_EQ(s.model->inputs().insertion, 0.0f);
    s.frame(0.0f);
    const TubeState t = s.published();
    // One frame after the reset, both the published anchor and the first point sit at the new x of
    // 10.
    EXPECT_EQ(t.mPosition, (Vec3d{10.0, 0.0, 0.0}));
    EXPECT_NEAR(t.mPoints[0].x, 10.0, 1e-9);
}

// The physics thread against the frame thread and a sampling reader, with the real clock.
TEST(PhysicsThread, RunsAlongsideTheFrameLoopAndStopsCleanly)
{
    TubeParameters params;
    MeshCollisionWorld world;
    world.addMesh(makeTorusPipe(60.0, 4.0, 300.0, 60.0));
    ScopeModel model(params, {0, 0, 0}, Quatd{}, &world);
    {
        PhysicsThread physics(model);
        std::vector<TubePose> samples;
        for (int f = 0; f < 200; ++f) {
            // Frames of 5 ms requesting 120 run while the solver thread works, and each frame also
            // samples the display and reads a recording, so all three touch the model together.
            model.updateFrame(0.005f, 120.0f, 20.0f, 10.0f, 1);
            model.sampleDisplayedTube(samples);
            TubeRecordingState rec;
            model.getRecordingState(rec);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The published length is polled every 20 ms until it reaches 60 or 20 seconds pass, so a
        // slow machine waits instead of failing at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        TubeState published(params);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            model.copyPublishedState(published);
        } while (published.mLength < 60.0 && std::chrono::steady_clock::now() < deadline);
        EXPECT_GE(published.mLength, 60.0);
        EXPECT_GT(model.solveTime(), 0.0f);
    }
    EXPECT_EQ(model.stopCounter().load(), 2);  // set to 1, plus one for the thread that left its loop
}

} // namespace
} // namespace zemora
