/*
 * Checks that EventDispatcher sends each event code to the right EventReceiver calls, depending on
 * the DispatchState flags for a running session, an inserted scope and playback. A CallLog
 * receiver turns the calls into one string such as "picture:2001 goals:2001", so the test compares
 * both which receivers were called and their order. applyEvent is checked against a table of
 * routes and against the flag combinations. processEvents is checked for recording each event
 * before applying it, and for what it skips outside a session or in playback. viewOfTab and the
 * isGoalAction list are also checked against the dispatcher.
 */
#include "interaction/EventDispatcher.h"

#include "content/EventCodes.h"
#include "interaction/ActionTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zemora {
namespace {

// Writes down which receiver got which event, in order.
class CallLog : public EventReceiver {
public:
    // Each override logs "receiver:code". actionPerformed logs under "goals", so the expected
    // strings name the goals rather than the method.
    void scopeControlEvent(QueuedEvent& e) override { add("scope", e); }
    void pictureControlEvent(QueuedEvent& e) override { add("picture", e); }
    void cameraEvent(QueuedEvent& e) override { add("camera", e); }
    void guiEvent(QueuedEvent& e) override { add("gui", e); }
    void sessionEvent(QueuedEvent& e) override { add("session", e); }
    void snapshotEvent(QueuedEvent& e) override { add("snapshot", e); }
    void handsetEvent(QueuedEvent& e) override { add("handset", e); }
    void actionPerformed(const QueuedEvent& e) override { add("goals", e); }
    void recordEvent(const QueuedEvent& e) override { add("record", e); }

    // Joins the entries with single spaces and no leading space. A log with no calls gives "",
    // which matches the routes that expect nothing.
    std::string calls() const
    {
        std::string all;
        for (const std::string& c : mCalls)
            all += (all.empty() ? "" : " ") + c;
        return all;
    }
    void clear() { mCalls.clear(); }

private:
    // For example, the snapshot code reaching snapshotEvent adds "snapshot:1003".
    void add(const char* who, const QueuedEvent& e) { mCalls.push_back(std::string(who) + ":" + std::to_string(e.code)); }
    std::vector<std::string> mCalls;
};

// Only sessionRunning is set. Every other flag keeps its default, which here means the scope is
// out and the session is live.
DispatchState running()
{
    DispatchState s;
    s.sessionRunning = true;
    return s;
}

struct Route {
    int code;
    const char* calls;  // the receivers reached, then the goals for a goal action
    // Streamed with the code when a route fails, so the failure says what was meant.
    const char* why;
};

// Where each code goes in a running live session with the scope out.
TEST(EventDispatcher, EveryCodeReachesTheSubsystemThatOwnsItsEffect)
{
    using namespace event;
    // Within each string, the order is the order the dispatcher must call the receivers. For
    // example, oxygen must reach the picture controls, then the gui, then the goals. 12345 is no
    // named code and must call nothing.
    const Route routes[] = {
        {kNoAction, "", "no action has no effect"},
        {kSnapshot, "snapshot:1003 goals:1003", "the snapshot is the frame listener's job and a goal action"},
        {kDeepBreath, "session:1004 goals:1004", "the physiology requests the breath"},
        {kOxygenAlarm, "goals:1005", "the alarm is only a goal action"},
        {kChoiceResultsOk, "gui:1006 session:1006", "the dialog closes, then the goals look at their areas"},
        {kSuction, "picture:2001 goals:2001", "suction clears the lens"},
        {kOxygen, "picture:2002 gui:2002 goals:2002", "oxygen, then its button follows"},
        {kLabels, "gui:2004", "a check box"},
        {kRetired2005, "", "a code of earlier versions"},
        {kMap, "gui:2006", "a check box"},
        {kInserted, "scope:2007 goals:2007", "the scope goes in"},
        {kAntiFog, "picture:2008 goals:2008", "anti-fog"},
        {kPanel, "session:2009", "the in-session panel moves"},
        {kScopeInverted, "scope:2010 gui:2010 goals:2010", "the angle turns and the icon stays down"},
        {kShowTab, "gui:3001", "a tab of the panel"},
        {kButtonDown, "scope:3002", "handset buttons are scope control"},
        {kButtonUp, "scope:3003", "handset buttons are scope control"},
        {kViewTab, "camera:3004", "the view tabs change the camera"},
        {kPoseSample, "", "a marker for the recording"},
        {kAreaEntered, "session:4002", "goal events go to the goals"},
        {kGoalFailed, "session:4005", "goal events go to the goals"},
        {kEntryPoint, "session:4006 goals:4006", "the session moves the scope to the entry point"},
        {kDeepBreathStart, "session:4007 goals:4007", "the breath starts"},
        {kFocus, "goals:5001", "a recorded value and a goal action"},
        {kWipeLens, "picture:5004 goals:5004", "wiping clears the fog"},
        {kLever, "scope:5005", "the lever bends the tip"},
        {kFog, "picture:5008", "the fog value reaches the picture controls"},
        {kLidocaine, "session:7001 goals:7001", "the spray numbs the throat"},
        {kBloodCollision, "session:8001 goals:8001", "the session shows the contact"},
        {kFluidContact, "session:8002 goals:8002", "the session shows the contact"},
        {kIdle, "", "idle times are only recorded"},
        {kScopeMotion, "scope:10002", "scope motion"},
        {kHandsetLog, "", "the handset's log is only recorded"},
        {kChoiceAchieved, "session:10005", "a recorded answer"},
        {kHandsetSignal, "handset:10007", "the static-error signal resets the handset"},
        {kQuestionAnswer, "session:10008", "the question's OK button"},
        {12345, "", "an unknown code does nothing"},
    };
    // One dispatcher and log serve every route. The log is cleared before each event so that each
    // expectation sees only that code's calls.
    CallLog log;
    EventDispatcher dispatcher(log);
    for (const Route& r : routes) {
        log.clear();
        // The payload is empty, so these routes depend on the code alone.
        QueuedEvent e{r.code, kSourceUser, {}};
        dispatcher.applyEvent(e, running());
        EXPECT_EQ(log.calls(), r.calls) << r.code << ": " << r.why;
    }
}

TEST(EventDispatcher, EntryPointIsChosenOnlyWithTheScopeOutAndNeverInPlayback)
{
    CallLog log;
    EventDispatcher dispatcher(log);
    // The same entry-point event is sent under the four combinations of inserted and playback.
    struct Case {
        bool inserted, playback;
        const char* calls;
    } cases[] = {
        {false, false, "session:4006 goals:4006"},
        {true, false, "goals:4006"},  // still a goal action: the trainee pressed it
        {false, true, ""},
        {true, true, ""},
    };
    for (const Case& c : cases) {
        log.clear();
        DispatchState s = running();
        s.scopeInserted = c.inserted;
        s.playback = c.playback;
        // The payload is an int32 of 1.
        QueuedEvent e{event::kEntryPoint, kSourceUser, std::int32_t(1)};
        dispatcher.applyEvent(e, s);
        EXPECT_EQ(log.calls(), c.calls) << "inserted " << c.inserted << " playback " << c.playback;
    }
}

// In playback the session still gets the lidocaine event, but actionPerformed is never called.
TEST(EventDispatcher, PlaybackAppliesEffectsButTellsTheGoalsNothing)
{
    CallLog log;
    EventDispatcher dispatcher(log);
    DispatchState s = running();
    s.playback = true;
    QueuedEvent e{event::kLidocaine, kSourceUser, std::string("LIDOCAINE:2%:2cc")};
    dispatcher.applyEvent(e, s);
    EXPECT_EQ(log.calls(), "session:7001");
}

TEST(EventDispatcher, LiveQueueIsRecordedFirstAndAppliedOnlyInARunningSession)
{
    CallLog log;
    EventDispatcher dispatcher(log);
    // Builds a fresh list of three events, so each processEvents call below gets its own copy.
    const auto queue = [] {
        EventList events;
        events.push_back(makeEvent(event::kSuction, kSourceUser, true));
        events.push_back(makeEvent(event::kUnknownAction, kSourceUser));
        events.push_back(makeEvent(event::kHandsetSignal, kSourceHandset, IdTextPayload{1, "static"}));
        return events;
    };

    EventList live = queue();
    dispatcher.processEvents(live, running());
    // Recording is interleaved with applying: each event is recorded, then applied, before the
    // next one. The unknown action (1001) is only recorded.
    EXPECT_EQ(log.calls(), "record:2001 picture:2001 goals:2001 record:1001 record:10007 handset:10007")
        << "an unknown action is recorded but never applied";

    log.clear();
    EventList menu = queue();
    // A default DispatchState has no running session.
    dispatcher.processEvents(menu, DispatchState{});
    EXPECT_EQ(log.calls(), "record:2001 record:1001 record:10007 handset:10007")
        << "outside a session only the handset's signal applies";

    log.clear();
    DispatchState playback = running();
    playback.playback = true;
    EventList replay = queue();
    dispatcher.processEvents(replay, playback);
    // In playback no record calls appear, and the goals are not called.
    EXPECT_EQ(log.calls(), "picture:2001 handset:10007") << "playback records nothing and tells the goals nothing";
}

TEST(EventDispatcher, ViewTabsSelectTheScopeAndOrbitViewsAndTheBook)
{
    // Values of the view tabs' events: 1 scope, 2 orbit, 5 the reference book; 3 and 0 select nothing.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {4, 3}, {5, 4}, {3, -1}, {0, -1}, {-1, -1}, {6, -1}};
    for (const auto& [tab, view] : cases)
        EXPECT_EQ(viewOfTab(tab), view) << tab;
}

TEST(EventDispatcher, EveryGoalActionIsHandedToTheGoals)
{
    // The dispatcher's own table and the goals' list of actions must agree: an action code that no receiver
    // takes would still count for the goals but change nothing in the simulator.
    CallLog log;
    EventDispatcher dispatcher(log);
    // Scans every code from 1000 to 10010 inclusive, which covers the highest code in the route
    // table, 10008.
    for (int code = 1000; code <= 10010; ++code) {
        if (!isGoalAction(code))
            continue;
        log.clear();
        QueuedEvent e{code, kSourceUser, {}};
        dispatcher.applyEvent(e, running());
        const std::string calls = log.calls();
        EXPECT_NE(calls.find("goals:" + std::to_string(code)), std::string::npos) << code;
        // These four codes may reach only the goals. For every other goal action, the log must
        // differ from "goals:N" alone, so some other receiver was called as well.
        if (code != event::kOxygenAlarm && code != event::kFocus && code != event::kWhiteBalance &&
            code != event::kBrightness)
            EXPECT_NE(calls, "goals:" + std::to_string(code)) << code << " changes nothing";
    }
}

} // namespace
} // namespace zemora
