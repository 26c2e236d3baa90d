/*
 * Tests the task list's layout and animation through a fake window layer that records every call
 * it gets, and a clock owned by the fixture. The static helpers come first: lookAt turns a size
 * value into a line height and text alphas, and sectionSize gives each section's target size. The
 * other tests add entries and move them between sections with hold and flight times. They then
 * advance the clock and call animateTaskEntries, and read positions, looks and removals back from
 * the fake's maps.
 */
#include "assessment/TaskList.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace zemora {
namespace {

// The GUI as the task list sees it: where each window stands and how it looks.
class FakeWindows : public TaskWindows {
public:
    // Only the set of live ids is kept; creating an id twice leaves one entry in it.
    void createEntry(int id) override { live.insert(id); }
    void destroyEntry(int id) override
    {
        live.erase(id);
        // Kept in call order, so a test can see which entries were torn down and when.
        destroyed.push_back(id);
    }
    void setIcon(int id, const std::string& image) override { icons[id] = image; }
    void setTexts(int id, const std::string& big, const std::string& small) override { texts[id] = {big, small}; }
    void place(int id, const TaskPlace& p, const TaskLook& l) override
    {
        places[id] = p;
        looks[id] = l;
    }
    void moveToScorePane(int id, float x, float y) override { pane[id] = {x, y}; }
    // Fixed rectangles give the list a stable screen to lay out against; the score pane is 360 by
    // 300 pixels.
    ScreenRect overlayRect() const override { return {0, 0, 1280, 1024}; }
    ScreenRect paneRect() const override { return {900, 200, 1260, 500}; }
    void setFillerHeight(float pixels) override { filler = pixels; }
    // Counts calls only, so a test can check that landing in the pane scrolled it at least once.
    void scrollPaneToEnd() override { ++scrolls; }

    std::set<int> live;
    std::vector<int> destroyed;
    std::map<int, std::string> icons;
    std::map<int, std::pair<std::string, std::string>> texts;
    std::map<int, TaskPlace> places;
    std::map<int, TaskLook> looks;
    std::map<int, std::pair<float, float>> pane;
    float filler = 0.0f;
    int scrolls = 0;
};

struct Fixture {
    FakeWindows windows;
    double now = 1000.0;
    // The list reads time through this lambda, so raising now is how a test moves time. The lambda
    // captures this, so a Fixture must stay where it was built.
    TaskList list{windows, [this] { return now; }};
};

TEST(TaskList, SizeDrivesHeightAndTheCrossFade)
{
    struct Case {
        float t;
        const char* big;
        const char* small;
        float height, alphaBig, alphaSmall, alpha;
    };
    // Height runs from 25 px at size 0 to 50 px at size 1, e.g. 0.75 gives 25 + 18.75 = 43.75. The
    // rows with an empty text expect every alpha to be zero.
    const Case cases[] = {
        {1.0f, "Reach the carina", "Reach the carina", 50.0f, 1.0f, 0.0f, 1.0f},
        {0.0f, "Reach the carina", "Reach the carina", 25.0f, 0.0f, 1.0f, 1.0f},
        {0.5f, "a", "b", 37.5f, 0.0f, 0.0f, 0.0f},
        {0.75f, "a", "b", 43.75f, 0.5f, 0.0f, 0.5f},
        {1.0f, "", "b", 50.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, "a", "", 25.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const TaskLook look = TaskList::lookAt(c.t, c.big, c.small);
        EXPECT_FLOAT_EQ(look.height, c.height) << c.t;
        EXPECT_FLOAT_EQ(look.alphaBig, c.alphaBig) << c.t;
        EXPECT_FLOAT_EQ(look.alphaSmall, c.alphaSmall) << c.t;
        EXPECT_FLOAT_EQ(look.alpha, c.alpha) << c.t;
    }
    EXPECT_FLOAT_EQ(TaskList::sectionSize(kSectionAnnouncement, 0.3f), 1.0f);
    EXPECT_FLOAT_EQ(TaskList::sectionSize(kSectionLive, 0.3f), 0.0f);
    EXPECT_FLOAT_EQ(TaskList::sectionSize(kSectionLeaving, 0.3f), 0.3f);
    // Section 3, which is none of the three named sections, expects 0.5.
    EXPECT_FLOAT_EQ(TaskList::sectionSize(3, 0.3f), 0.5f);
    EXPECT_STREQ(TaskList::iconImage(TaskIcon::Partial), "Velmor/TaskPartial");
}

TEST(TaskList, NewEntriesAreAnnouncedInTheMiddleThenFlyDownToTheLiveList)
{
    Fixture f;
    f.list.addTaskEntry(1, TaskIcon::ToDo, "Reach the carina");
    f.list.addTaskEntry(2, TaskIcon::Warn, "Avoid the wall");
    f.list.addTaskEntry(1, TaskIcon::Done, "ignored: the entry exists");
    EXPECT_EQ(f.windows.live, (std::set<int>{1, 2}));
    EXPECT_EQ(f.windows.icons[1], "Velmor/TaskToDo");
    // Announced entries stack down from the middle; the second sits 50 px lower, one big line.
    EXPECT_EQ(f.windows.places[1], (TaskPlace{{0.5f, -300.0f}, {0.5f, 0.0f}}));
    EXPECT_EQ(f.windows.places[2], (TaskPlace{{0.5f, -300.0f}, {0.5f, 50.0f}}));
    EXPECT_FLOAT_EQ(f.windows.looks[1].height, 50.0f);

    // Holds for 3000 ms, then flies for 500 ms.
    f.list.moveTaskEntry(1, kSectionLive, 3000, 500, "");
    f.now += 2999.0;
    f.list.animateTaskEntries();
    EXPECT_EQ(f.windows.places[1], (TaskPlace{{0.5f, -300.0f}, {0.5f, 0.0f}})) << "held for 3 s";

    // 3250 ms in, 250 of the 500 ms flight: x relative goes 0.5 to 0.25, y relative 0.5 to 0.75,
    // height 50 to 37.5.
    f.now += 251.0;  // half way through the flight
    f.list.animateTaskEntries();
    EXPECT_FLOAT_EQ(f.windows.places[1].x.relative, 0.25f);
    EXPECT_FLOAT_EQ(f.windows.places[1].y.relative, 0.75f);
    EXPECT_FLOAT_EQ(f.windows.looks[1].height, 37.5f);

    f.now += 250.0;
    f.list.animateTaskEntries();
    EXPECT_EQ(f.list.currentSection(1), kSectionLive);
    // A live entry hangs from the bottom edge by one small line, 25 px.
    EXPECT_EQ(f.windows.places[1], (TaskPlace{{0.0f, 0.0f}, {1.0f, -25.0f}}));
    EXPECT_EQ(f.list.sectionOrder(kSectionAnnouncement), std::vector<int>{2});

    // Entry 2 closes the gap over half a second.
    f.now += 500.0;
    f.list.animateTaskEntries();
    // Entry 2 now sits where entry 1 stood in the announcement.
    EXPECT_EQ(f.windows.places[2], (TaskPlace{{0.5f, -300.0f}, {0.5f, 0.0f}}));

    // The live list grows upward: the newest entry at the bottom, the older one moves up.
    f.list.moveTaskEntryNow(2, kSectionLive, "");
    EXPECT_EQ(f.windows.places[2], (TaskPlace{{0.0f, 0.0f}, {1.0f, -25.0f}}));
    f.now += 500.0;
    f.list.animateTaskEntries();
    // The older entry is pushed one small line higher, to -50.
    EXPECT_EQ(f.windows.places[1], (TaskPlace{{0.0f, 0.0f}, {1.0f, -50.0f}}));
}

TEST(TaskList, EntriesFlyingOnTogetherAllReachTheLiveList)
{
    // A goal's children are announced together and sent to the live list together. The first to land leaves the
    // announcement; the others, still standing there but bound for the live list, keep their course.
    Fixture f;
    for (int id = 1; id <= 3; ++id)
        f.list.addTaskEntry(id, TaskIcon::ToDo, "Task " + std::to_string(id));
    for (int id = 1; id <= 3; ++id)
        f.list.moveTaskEntry(id, kSectionLive, 3000, 500, "");
    // 40 steps of 100 ms add up to 4000 ms, past the 3500 ms hold plus flight.
    for (int step = 0; step < 40; ++step) {
        f.now += 100.0;
        f.list.animateTaskEntries();
    }
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(f.list.currentSection(id), kSectionLive);
        // Newest at the bottom: entry 3 at 100 % - 25 px, entry 1 two lines above.
        EXPECT_EQ(f.windows.places[id], (TaskPlace{{0.0f, 0.0f}, {1.0f, 25.0f * float(id - 1) - 75.0f}}));
        EXPECT_FLOAT_EQ(f.windows.looks[id].height, 25.0f) << "one small line in the live list";
    }
    EXPECT_TRUE(f.list.sectionOrder(kSectionAnnouncement).empty());
}

TEST(TaskList, ReachedEntriesLandInTheScorePaneAndLeavingOnesFadeAway)
{
    Fixture f;
    f.list.addTaskEntry(1, TaskIcon::ToDo, "Carina");
    f.list.addTaskEntry(2, TaskIcon::ToDo, "Right main bronchus");
    f.list.setTaskIcon(1, TaskIcon::Done);
    EXPECT_EQ(f.windows.icons[1], "Velmor/TaskDone");

    f.list.moveTaskEntryNow(1, kSectionReached, "Carina reached");
    EXPECT_EQ(f.list.currentSection(1), kSectionReached);
    // The first entry in the pane lands at (5, 5), with 35 px of filler set below it.
    EXPECT_EQ(f.windows.pane[1], (std::pair<float, float>{5.0f, 5.0f}));
    EXPECT_FLOAT_EQ(f.windows.filler, 35.0f);
    EXPECT_GT(f.windows.scrolls, 0);
    EXPECT_EQ(f.windows.texts[1].first, "Carina reached") << "the shown small text is copied to the big side";

    // Entry 2 first slides into the place entry 1 left; a move keeps a pending animation's times, so the
    // leaving starts after that slide.
    f.now += 600.0;
    f.list.animateTaskEntries();
    // No hold and a 1000 ms fade, timed from when entry 2's slide ends.
    f.list.moveTaskEntry(2, kSectionLeaving, 0, 1000, "");
    f.now += 500.0;
    f.list.animateTaskEntries();
    // Halfway through the fade, so alpha is about 0.5.
    EXPECT_NEAR(f.windows.looks[2].alpha, 0.5f, 1e-3f);
    f.now += 600.0;
    // 1100 ms after the fade starts the entry is gone from the list and from the fake.
    f.list.animateTaskEntries();
    EXPECT_FALSE(f.list.hasEntry(2));
    EXPECT_EQ(f.windows.live.count(2), 0u);

    f.list.clearTaskList();
    EXPECT_TRUE(f.windows.live.empty());
    // Clearing the list resets the filler to 1 px.
    EXPECT_FLOAT_EQ(f.windows.filler, 1.0f);
    f.list.moveTaskEntry(1, kSectionLive, 0, 0, "");  // unknown after the clear: nothing happens
    EXPECT_FALSE(f.list.hasEntry(1));
}

} // namespace
} // namespace zemora
