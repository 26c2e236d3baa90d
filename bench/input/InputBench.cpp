// Input-to-tube latency: frames from the frame in which a scope input event is posted (the input devices are
// polled at its start, so the event is applied in that same frame) to the first frame whose displayed tip pose
// has changed; 1 is the next frame. The real scope model and its physics thread run on a synthetic curved
// airway; the events go through the scope control integrator as in the frame loop (events applied, then the
// integrated input handed to the model, then the frame shows the displayed tube). Frames are paced at 60 per
// second.
#include "content/EventCodes.h"
#include "interaction/control/ScopeControl.h"
#include "platform/Log.h"
#include "sim/MeshCollisionWorld.h"
#include "sim/PhysicsThread.h"
#include "sim/ScopeModel.h"
#include "sim/SyntheticAirways.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace zemora;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct ModelSink : ScopeInputSink {
    ScopeModel& model;
    explicit ModelSink(ScopeModel& m) : model(m) {}
    void applyScopeInput(const ScopeInput& in) override
    {
        model.updateFrame(in.frameSeconds, in.depth, in.bend, in.twist, 1);
    }
};

class FrameLoop {
public:
    FrameLoop(ScopeModel& model)
        : mModel(model)
        , mSink(model)
        , mControl([this](EventPtr e) { mQueue.push_back(std::move(e)); })
    {
        mControl.setScope(&mLimits);
        mNext = Clock::now();
    }

    void post(EventPtr e) { mQueue.push_back(std::move(e)); }

    // One frame: the events posted since the last frame, the integrator, the displayed tip.
    Vec3d frame()
    {
        std::this_thread::sleep_until(mNext);
        mNext += kFrame;
        std::vector<EventPtr> events;
        events.swap(mQueue);
        for (EventPtr& e : events) {
            if (e->code == event::kInserted)
                mControl.applyInserted(std::get<bool>(e->payload), false, false);
            else if (e->code == event::kScopeMotion)
                mControl.applyScopeMotion(std::get<ScopeMotionPayload>(e->payload), e->source);
            else if (e->code == event::kLever)
                mControl.applyLever(std::get<float>(e->payload), e->source);
        }
        if (const std::optional<ScopeInput> in = mControl.integrate(kFrameSeconds, {}))
            mSink.applyScopeInput(*in);
        return mModel.getTipPosition();
    }

    const ScopeControl& control() const { return mControl; }

private:
    ScopeModel& mModel;
    ModelSink mSink;
    ScopeLimits mLimits;
    std::vector<EventPtr> mQueue;
    ScopeControl mControl;
    Clock::time_point mNext;
};

double distance(const Vec3d& a, const Vec3d& b)
{
    return length(a - b);
}

} // namespace

int main()
{
    setDebugOutputEnabled(false);
    TubeParameters params;
    MeshCollisionWorld world;
    world.addMesh(makeTorusPipe(150.0, 4.0, 300.0, 60.0));
    ScopeModel model(params, {0, 0, 0}, Quatd{}, &world);
    PhysicsThread physics(model);
    FrameLoop loop(model);

    // Push the scope 120 in with the mouse (upward motion) and let the tube settle.
    loop.post(makeEvent(event::kScopeMotion, kSourceUser, ScopeMotionPayload{-8.0f, 0.0f, -1}));
    for (int i = 0; i < 240; ++i)
        loop.frame();

    std::vector<int> latencies;
    for (int trial = 0; trial < 30; ++trial) {
        // Wait for a quiet tip: no frame-to-frame change above the threshold for 10 frames.
        constexpr double kMoved = 0.05;
        Vec3d previous = loop.frame();
        for (int quiet = 0, guard = 0; quiet < 10 && guard < 600; ++guard) {
            const Vec3d tip = loop.frame();
            quiet = distance(tip, previous) < kMoved * 0.5 ? quiet + 1 : 0;
            previous = tip;
        }
        // Alternate a small insertion step (mouse) and a bend of the tip (wheel).
        if (trial % 2 == 0)
            loop.post(makeEvent(event::kScopeMotion, kSourceUser,
                                ScopeMotionPayload{trial % 4 == 0 ? -0.2f : 0.2f, 0.0f, -1}));
        else
            loop.post(makeEvent(event::kLever, kSourceUser, trial % 4 == 1 ? -1.0f : 1.0f));
        // The posting frame itself.
        int frames = 0;
        for (Vec3d tip = loop.frame(); frames < 120 && distance(tip, previous) < kMoved; tip = loop.frame())
            ++frames;
        latencies.push_back(frames);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("input_to_tip_frames: %d frames\n", latencies[latencies.size() / 2]);
    std::printf("input_to_tip_frames_max: %d frames\n", latencies.back());
    std::printf("input_to_tip_frames_min: %d frames\n", latencies.front());
    std::printf("insertion_depth: %.1f units\n", loop.control().insertDepth());
    return 0;
}
