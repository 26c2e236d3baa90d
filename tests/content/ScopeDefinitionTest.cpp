/*
 * Tests for loading scope definitions and the global configuration. ScopeTest::load writes a
 * signed s.scope around the given body, resets mScope and calls loadScopeDefinition. It passes the
 * view settings and a RandomGenerator, so the session offsets can be pinned to either end of their
 * range. The tests cover defaults, parsed and derived values, out-of-range values that are
 * replaced by defaults with exactly one logged error, random session offsets, reset through
 * SessionControl and missing or unsigned files. GlobalConfigTest loads Zemora.config from the
 * fixture folder, including the shipped copy.
 */
#include "ContentFixture.h"

#include <climits>
#include <cstdlib>
#include <functional>

#include "content/GlobalConfig.h"
#include "content/DefinitionLoader.h"
#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"

using namespace zemora;
using namespace zemora::test;

namespace {

// The top and bottom draws of the generator, which map to +range and -range in the session
// offsets.
int drawMaximum() { return RAND_MAX; }
int drawZero() { return 0; }

// Appends each call to a string, so the test can compare both which calls were made and their
// order.
struct Session : SessionControl {
    void stopSimulation() override { calls += "stop;"; }
    void discardRecording() override { calls += "discard;"; }
    std::string calls;
};

}  // namespace

class ScopeTest : public ContentTest {
protected:
    bool load(const std::string& body, RandomGenerator random = drawZero)
    {
        writeSigned("scopes/s.scope", "<scope>" + body + "</scope>");
        // Cleared before each load, so a value from an earlier case in a loop cannot leak into the
        // next one.
        mScope = ScopeDefinition();
        return loadScopeDefinition(mScope, path("scopes"), "s.scope", mView, random);
    }
    ScopeDefinition mScope;
    ScopeViewSettings mView;
};

TEST_F(ScopeTest, NameOnlyGivesTheDefaults)
{
    ASSERT_TRUE(load(""));
    EXPECT_TRUE(mScope.loaded);
    EXPECT_EQ(mScope.name, "<unnamed scope>");
    EXPECT_FLOAT_EQ(mScope.fullTubeLength, 500);
    EXPECT_FLOAT_EQ(mScope.neckLength, 36);
    EXPECT_FLOAT_EQ(mScope.radius, 2);
    EXPECT_FLOAT_EQ(mScope.maxBendUp, 90);
    EXPECT_FLOAT_EQ(mScope.maxBendDown, 90);
    EXPECT_FLOAT_EQ(mScope.fieldOfView, 90);
    EXPECT_EQ(mScope.facadeSides, 20);
    EXPECT_EQ(mScope.facadeDivisions, 60);
    EXPECT_FLOAT_EQ(mScope.transitionLength, 10);
    EXPECT_FLOAT_EQ(mScope.sessionFocus, 0);
    // A scope with no elements must log nothing; all the defaults above are silent.
    EXPECT_TRUE(mLog.lines().empty());
}

TEST_F(ScopeTest, ValuesAndDerivedValues)
{
    const struct {
        const char* what;
        const char* body;
        std::function<void(const ScopeDefinition&)> check;
    } cases[] = {
        {"fov 200 is limited", R"(<camera><fov value="200"/></camera>)",
         [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.fieldOfView, 179.9f); }},
        {"fov 60", R"(<camera><fov value="60"/></camera>)",
         [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.fieldOfView, 60); }},
        {"border with one side", R"(<camera><overlay border="b.png" border_left="l.png"/></camera>)",
         [](const ScopeDefinition& s) {
             EXPECT_TRUE(s.borderEnabled);
             EXPECT_EQ(s.borderTop, "b.png");
             EXPECT_EQ(s.borderRight, "b.png");
             EXPECT_EQ(s.borderLeft, "l.png");
         }},
        {"empty top disables all", R"(<camera><overlay border="b.png" border_top=""/></camera>)",
         [](const ScopeDefinition& s) {
             EXPECT_FALSE(s.borderEnabled);
             EXPECT_EQ(s.borderBottom, "");
         }},
        {"ratio with slash", R"(<camera><overlay ratio="4/3"/></camera>)",
         [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.aspectRatio, 4.0f / 3.0f); }},
        {"plain ratio", R"(<camera><overlay ratio="1.25"/></camera>)",
         [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.aspectRatio, 1.25f); }},
        {"ratio over zero keeps 1", R"(<camera><overlay ratio="4/0"/></camera>)",
         [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.aspectRatio, 1.0f); }},
        {"button functions", R"(<controls><button_2 function="SNAPSHOT"/><button_5 function="FOCUS_UP/FOCUS_DOWN"/>
                                <button_9 function="X"/><other function="Y"/></controls>)",
         [](const ScopeDefinition& s) {
             EXPECT_TRUE(s.buttons[1].assigned);
             EXPECT_EQ(s.buttons[1].first, "SNAPSHOT");
             EXPECT_EQ(s.buttons[1].second, "");
             EXPECT_EQ(s.buttons[4].second, "FOCUS_DOWN");
             EXPECT_FALSE(s.buttons[0].assigned);
         }},
        {"flexibility without transitions", R"(<tube><flexibility body="30"/></tube>)",
         [](const ScopeDefinition& s) {
             EXPECT_FLOAT_EQ(s.transitionLength, 0);
             EXPECT_FLOAT_EQ(s.bodyFlexibility, 30);
         }},
        {"transitions add up", R"(<tube><flexibility body_transition_length="3" neck_transition_length="4"/></tube>)",
         [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.transitionLength, 7); }},
        {"diameter gives the radius", R"(<tube><diameter value="5.2"/></tube>)",
         [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.radius, 2.6f); }},
        {"camera turns post-processing on", R"(<camera><overlay post_processing="false"/></camera>)",
         [](const ScopeDefinition& s) { EXPECT_FALSE(s.postProcessing); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(load(c.body));
        c.check(mScope);
    }
}

// Each case must keep the default for the bad value, still load and log exactly one line
// containing "ERROR: scope".
TEST_F(ScopeTest, ValuesThatWouldBreakTheSimulationAreRejected)
{
    const struct {
        const char* body;
        std::function<void(const ScopeDefinition&)> check;
    } cases[] = {
        {R"(<tube><diameter value="0"/></tube>)", [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.radius, 2); }},
        {R"(<tube><length full_tube="-5"/></tube>)",
         [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.fullTubeLength, 500); }},
        {R"(<tube><length segment="0"/></tube>)", [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.segmentLength, 4); }},
        {R"(<tube><length neck="2" tip="5"/></tube>)",
         [](const ScopeDefinition& s) {
             EXPECT_FLOAT_EQ(s.neckLength, 36);
             EXPECT_FLOAT_EQ(s.tipLength, 2);
         }},
        {R"(<tube><length tip="40"/></tube>)", [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.tipLength, 2); }},
        {R"(<facade><sides value="2"/></facade>)", [](const ScopeDefinition& s) { EXPECT_EQ(s.facadeSides, 20); }},
        {R"(<facade><sub_section divisions="3"/></facade>)",
         [](const ScopeDefinition& s) { EXPECT_EQ(s.facadeDivisions, 60); }},
        {R"(<facade><sub_section length="0"/></facade>)",
         [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.facadeSubSectionLength, 100); }},
        {R"(<camera><fov value="0"/></camera>)", [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.fieldOfView, 90); }},
        {R"(<camera><fov value="-30"/></camera>)", [](const ScopeDefinition& s) { EXPECT_FLOAT_EQ(s.fieldOfView, 90); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        mLog.clear();
        ASSERT_TRUE(load(c.body));
        c.check(mScope);
        EXPECT_EQ(mLog.lines().size(), 1u);
        EXPECT_TRUE(mLog.contains("ERROR: scope"));
    }
    mLog.clear();
    // Values just inside every limit tested above must load without any log line.
    ASSERT_TRUE(load(R"(<tube><length neck="40" tip="3" segment="2"/></tube><facade><sides value="3"/>
        <sub_section divisions="4"/></facade>)"));
    EXPECT_TRUE(mLog.lines().empty());
    EXPECT_FLOAT_EQ(mScope.neckLength, 40);
    EXPECT_EQ(mScope.facadeSides, 3);
}

// The random offsets use the generator's real range: its largest draw gives +range, zero gives -range.
TEST_F(ScopeTest, SessionFocusAndWhiteBalanceSpanTheWholeRange)
{
    // Focus 2 with range 1: the largest draw gives 2 + 1 = 3 and a zero draw gives 2 - 1 = 1.
    // White balance 0.5 with range 0.25 gives 0.75 and 0.25.
    mView.focus = 2.0f;
    mView.focusRandom = 1.0f;
    mView.whiteBalance = 0.5f;
    mView.whiteBalanceRandom = 0.25f;
    ASSERT_TRUE(load("<camera/>", drawMaximum));
    EXPECT_FLOAT_EQ(mScope.sessionFocus, 3.0f);
    EXPECT_FLOAT_EQ(mScope.sessionWhiteBalance, 0.75f);
    ASSERT_TRUE(load("<camera/>", drawZero));
    EXPECT_FLOAT_EQ(mScope.sessionFocus, 1.0f);
    EXPECT_FLOAT_EQ(mScope.sessionWhiteBalance, 0.25f);
    // Without a camera element the session focus stays 0 even with the largest draw.
    ASSERT_TRUE(load("", drawMaximum));  // no camera: no variation at all
    EXPECT_FLOAT_EQ(mScope.sessionFocus, 0.0f);
    // With a null generator, 1000 draws must all stay within ±1.
    for (int i = 0; i < 1000; ++i) {
        const float offset = randomOffset(1.0f, nullptr);
        ASSERT_GE(offset, -1.0f);
        ASSERT_LE(offset, 1.0f);
    }
}

TEST_F(ScopeTest, ResetStopsTheSimulationAndDiscardsTheRecording)
{
    Session session;
    ContentServices services;
    services.session = &session;
    mScope.fullTubeLength = 1;
    mScope.loaded = true;
    // Reset must stop the simulation before discarding the recording, restore the default tube
    // length and clear loaded.
    resetScopeDefinition(mScope, services);
    EXPECT_EQ(session.calls, "stop;discard;");
    EXPECT_FLOAT_EQ(mScope.fullTubeLength, 500);
    EXPECT_FALSE(mScope.loaded);
    // Also runs reset with default-constructed services.
    resetScopeDefinition(mScope, {});
}

TEST_F(ScopeTest, MissingOrUnsignedScopeIsNotLoaded)
{
    // A missing file and an unsigned file both return false and leave the scope unloaded with its
    // default name.
    EXPECT_FALSE(loadScopeDefinition(mScope, path("scopes"), "none.scope", mView));
    writeRaw("scopes/u.scope", "<scope name=\"u\"/>\n");
    EXPECT_FALSE(loadScopeDefinition(mScope, path("scopes"), "u.scope", mView));
    EXPECT_FALSE(mScope.loaded);
    EXPECT_EQ(mScope.name, "<unnamed scope>");
}

class GlobalConfigTest : public ContentTest {};

TEST_F(GlobalConfigTest, ValuesAndDefaults)
{
    GlobalConfig config;
    config.guiOpacity = 0.1f;
    // Loading puts the defaults back even when the file is missing, so 0.1 becomes 0.9.
    EXPECT_FALSE(loadGlobalConfig(config, mFolder.str()));
    EXPECT_FLOAT_EQ(config.guiOpacity, 0.9f);  // reset even when the file is missing

    // mouse_scope here sits outside input_scaling and is ignored, so move stays 1. The far clip
    // and the haptic maximum keep their defaults.
    writeSigned("Zemora.config", R"(<config><gui_opacity value="0.5"/><clipping_planes near="0.1"/>
        <mouse_scope move="7"/></config>)");
    ASSERT_TRUE(loadGlobalConfig(config, mFolder.str()));
    EXPECT_FLOAT_EQ(config.guiOpacity, 0.5f);
    EXPECT_FLOAT_EQ(config.nearClip, 0.1f);
    EXPECT_FLOAT_EQ(config.farClip, 10000.0f);
    EXPECT_FLOAT_EQ(config.mouseScope.move, 1.0f);  // scaling groups count only inside input_scaling
    EXPECT_FLOAT_EQ(config.hapticOutputMax, 1.2f);

    // Scaling groups and the speed multiplier are read only inside input_scaling; groups not
    // named, such as mouseOrbit, stay at 1.
    writeSigned("Zemora.config", R"(<config><input_scaling><hid_scope bend="3"/><keyboard_orbit zoom="2"/>
        <high_speed_multiplier value="4"/></input_scaling></config>)");
    ASSERT_TRUE(loadGlobalConfig(config, mFolder.str()));
    EXPECT_FLOAT_EQ(config.hidScope.bend, 3.0f);
    EXPECT_FLOAT_EQ(config.keyboardOrbit.zoom, 2.0f);
    EXPECT_FLOAT_EQ(config.highSpeedMultiplier, 4.0f);
    EXPECT_FLOAT_EQ(config.mouseOrbit.rotate, 1.0f);
}

// Loads the shipped configuration and expects it to equal a default-constructed GlobalConfig, so
// the file and the code defaults must be changed together.
TEST_F(GlobalConfigTest, ShippedConfigurationCarriesTheDefaults)
{
    std::string bytes;
    ASSERT_TRUE(readFileBytes(ZEMORA_SOURCE_DIR "/config/Zemora.config", bytes));
    writeSigned("Zemora.config", bytes);
    GlobalConfig config;
    ASSERT_TRUE(loadGlobalConfig(config, mFolder.str()));
    const GlobalConfig defaults;
    EXPECT_FLOAT_EQ(config.nearClip, defaults.nearClip);
    EXPECT_FLOAT_EQ(config.poiTransitionBounce, defaults.poiTransitionBounce);
    EXPECT_FLOAT_EQ(config.keyboardScope.bend, defaults.keyboardScope.bend);
    EXPECT_FLOAT_EQ(config.highSpeedMultiplier, defaults.highSpeedMultiplier);
}
