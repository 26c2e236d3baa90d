// Each handset callback posts its one event with source 1; the lever is shaped, "no handset found" posts
// nothing, a fatal line marks the handset unplugged. Also through the real HID thread and the simulated handset.
#include "device/HandsetThread.h"
#include "device/SimulatedHandset.h"
#include "content/EventCodes.h"
#include "interaction/control/HandsetEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace zemora {
namespace {

struct Collected {
    std::mutex mutex;
    std::vector<EventPtr> events;
    HandsetEvents::Post post()
    {
        return [this](EventPtr e) {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(std::move(e));
        };
    }
    size_t count(int code)
    {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        for (const EventPtr& e : events)
            n += e->code == code;
        return n;
    }
};

TEST(HandsetEvents, EachCallbackPostsItsEvent)
{
    Collected c;
    HandsetEvents h(c.post());
    h.moved(1.5f, -2.25f, 123.9f);
    h.buttonPressed(3);
    h.buttonReleased(4);
    h.pressure(0.75f);
    h.lever(-0.5f);
    h.inserted(true);
    h.errorLog(2, 17, "warning");
    h.signal(1, "static");
    ASSERT_EQ(c.events.size(), 8u);
    for (const EventPtr& e : c.events)
        EXPECT_EQ(e->source, kSourceHandset);

    const auto& m = std::get<ScopeMotionPayload>(c.events[0]->payload);
    EXPECT_EQ(c.events[0]->code, event::kScopeMotion);
    EXPECT_EQ(m.insertion, 1.5f);
    EXPECT_EQ(m.rotation, -2.25f);
    EXPECT_EQ(m.angle, 123) << "truncated";
    EXPECT_EQ(c.events[1]->code, event::kButtonDown);
    EXPECT_EQ(std::get<std::int16_t>(c.events[1]->payload), 3);
    EXPECT_EQ(c.events[2]->code, event::kButtonUp);
    EXPECT_EQ(std::get<std::int16_t>(c.events[2]->payload), 4);
    EXPECT_EQ(c.events[3]->code, event::kPressure);
    EXPECT_EQ(std::get<float>(c.events[3]->payload), 0.75f);
    EXPECT_EQ(c.events[4]->code, event::kLever);
    EXPECT_NEAR(std::get<float>(c.events[4]->payload), -0.343508f, 1e-5f) << "shaped";
    EXPECT_EQ(c.events[5]->code, event::kInserted);
    EXPECT_TRUE(std::get<bool>(c.events[5]->payload));
    const auto& log = std::get<HandsetLogPayload>(c.events[6]->payload);
    EXPECT_EQ(c.events[6]->code, event::kHandsetLog);
    EXPECT_EQ(log.severity, 2);
    EXPECT_EQ(log.code, 17);
    EXPECT_EQ(log.message, "warning");
    const auto& signal = std::get<IdTextPayload>(c.events[7]->payload);
    EXPECT_EQ(c.events[7]->code, event::kHandsetSignal);
    EXPECT_EQ(signal.id, 1);
    EXPECT_EQ(signal.text, "static");
    EXPECT_FALSE(h.unplugged());
}

TEST(HandsetEvents, NoHandsetFatalLinesAndZeroLeverScaling)
{
    Collected c;
    HandsetEvents h(c.post());
    h.errorLog(2, -1, "No matching USB device");
    EXPECT_TRUE(c.events.empty());
    EXPECT_FALSE(h.unplugged());
    h.errorLog(1, 5, "USB Device has disconnected");
    EXPECT_EQ(c.events.size(), 1u);
    EXPECT_TRUE(h.unplugged());

    h.setLeverScaling(0.0f);
    h.lever(0.5f);
    EXPECT_EQ(c.count(event::kLever), 0u) << "no NaN lever";
    h.moved(0, 0, -1.0f);
    EXPECT_EQ(std::get<ScopeMotionPayload>(c.events.back()->payload).angle, -1);
}

TEST(HandsetEvents, TheHidThreadDeliversSimulatedMotionAsEvents)
{
    Collected c;
    HandsetEvents h(c.post());
    SimulatedHandset handset;
    HandsetThread thread(handset.transportFactory(), h, "");
    thread.start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!thread.status().calibrated.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(thread.status().calibrated.load());
    handset.insertTube(0);
    handset.move(5.0f, 0.0f);
    handset.setButtons(1);
    while (c.count(event::kButtonDown) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    thread.stop();
    thread.join();
    EXPECT_GE(c.count(event::kScopeMotion), 1u);
    EXPECT_GE(c.count(event::kInserted), 1u);
    EXPECT_EQ(c.count(event::kButtonDown), 1u);
}

} // namespace
} // namespace zemora
