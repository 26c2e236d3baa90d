#include "ContentFixture.h"

#include <tinyxml.h>

#include <cmath>

#include "content/LessonDefinition.h"

using namespace zemora;
using namespace zemora::test;

namespace {

const char kModel[] = R"(<model name="Airway">
  <areas><area id_name="Trachea" x="0" y="0" z="0" radius="5"/></areas>
  <entry_points>
    <entry_point id_name="Mouth"><tip_position x="1" y="2" z="3"/></entry_point>
    <entry_point id_name="Nose"/>
  </entry_points>
</model>)";

struct RecordingServices : Translator, ActionNames, SoundLoader {
    std::string translate(const std::string& text) const override { return text.empty() ? text : "[" + text + "]"; }
    int actionCode(const std::string& name) const override
    {
        if (name == "SUCTION")
            return 2001;
        return name.empty() || name == "NONE" ? event::kNoAction : event::kUnknownAction;
    }
    void loadSound(const std::string& path) override { sounds.push_back(path); }
    std::vector<std::string> sounds;
};

}  // namespace

class LessonTest : public ContentTest {
protected:
    LessonTest() { writeSigned("models/airway.model", kModel); }

    bool loadLesson(const std::string& body)
    {
        writeSigned("lesson/tutorial.dat", "<tutorial>" + body + "</tutorial>");
        ContentServices services;
        services.translator = &mServices;
        services.actions = &mServices;
        services.sounds = &mServices;
        return loadLessonDefinition(mLesson, {path("lesson"), path("models")}, services);
    }

    static std::string scene() { return R"(<scene><model file="airway.model"/></scene>)"; }

    RecordingServices mServices;
    LessonDefinition mLesson;
};

TEST_F(LessonTest, MissingFileKeepsDefaultsAndSaysItIsDark)
{
    EXPECT_FALSE(loadLessonDefinition(mLesson, {path("nowhere"), path("models")}, {}));
    EXPECT_FALSE(mLesson.loaded);
    EXPECT_TRUE(mLog.contains("No lighting information found! It's going to be dark!"));
    EXPECT_EQ(mLesson.goalRoot->name, "Start Point");
    EXPECT_EQ(mLesson.goalRoot->area, "SCOPE_REMOVED");
    EXPECT_TRUE(mLesson.goalRoot->startPoint);
    EXPECT_FALSE(mLesson.goalRoot->announce);
    EXPECT_TRUE(mLesson.goalRoot->children.empty());
    EXPECT_EQ(mLesson.goalsById.size(), 1u);
    EXPECT_FLOAT_EQ(mLesson.oxygen.bestSaturation, 96.3f);
    EXPECT_EQ(mLesson.userOptions.pressureDisplaySource, "COL_SEV_NOBACK_SA");
    EXPECT_EQ(mLesson.defaultView, DefaultView::Fly);
}

TEST_F(LessonTest, SettingsAreRead)
{
    ASSERT_TRUE(loadLesson(R"(<description value="d"/><scope value="adult.scope"/><fog total_min_fast="2"
        total_min_slow="6"/><splatters per_min="1.5"/><oxygen_saturation><delay value="4"/><low_alarm value="80"/>
        </oxygen_saturation><animation><channel id_name="Breathing" magnitude="0"/><channel id_name="Breathing"
        magnitude="0.5" cycle_bpm="12"/><channel id_name="Heartbeat" magnitude="1" cycle_seconds="0.8"/></animation>
        <lighting/><user_options><show_map default="false" enabled="false"/><pressure_display source="X"/>
        </user_options><view_setup default="orbit"><orbit><view_orientation yaw="90" pitch="0" roll="0"/>
        <points_of_interest><poi id_name="Carina" area="Trachea" distance="3"/></points_of_interest></orbit>
        </view_setup>)" + scene()));
    EXPECT_EQ(mLesson.description, "d");
    EXPECT_EQ(mLesson.scopeName, "adult.scope");
    EXPECT_FLOAT_EQ(mLesson.fogMinutesSlow, 6.0f);
    EXPECT_FLOAT_EQ(mLesson.splattersPerMinute, 1.5f);
    EXPECT_FLOAT_EQ(mLesson.oxygen.delay, 4.0f);
    EXPECT_FLOAT_EQ(mLesson.oxygen.rampUpTime, 20.0f);
    EXPECT_EQ(mLesson.oxygen.lowAlarm, 80);
    EXPECT_FLOAT_EQ(mLesson.channels[0].magnitude, 1.0f);
    EXPECT_FLOAT_EQ(mLesson.channels[0].cycleSeconds, 0.8f);
    EXPECT_FLOAT_EQ(mLesson.channels[1].magnitude, 0.5f);  // the zero-magnitude entry is passed over
    EXPECT_FLOAT_EQ(mLesson.channels[1].cycleSeconds, 5.0f);
    EXPECT_FLOAT_EQ(mLesson.channels[2].magnitude, 0.0f);
    EXPECT_FLOAT_EQ(mLesson.channels[2].cycleSeconds, 1.0f);
    EXPECT_FALSE(mLesson.userOptions.showMap.initial);
    EXPECT_FALSE(mLesson.userOptions.showMap.enabled);
    EXPECT_TRUE(mLesson.userOptions.showLabels.initial);
    EXPECT_EQ(mLesson.userOptions.pressureDisplaySource, "X");
    EXPECT_EQ(mLesson.defaultView, DefaultView::Orbit);
    EXPECT_TRUE(mLesson.orbitView.present);
    EXPECT_FALSE(mLesson.scopeView.present);
    ASSERT_EQ(mLesson.orbitView.pointsOfInterest.size(), 1u);
    EXPECT_EQ(mLesson.orbitView.pointsOfInterest[0].displayName, "[Carina]");
    EXPECT_FLOAT_EQ(mLesson.orbitView.pointsOfInterest[0].distance, 3.0f);
    EXPECT_FALSE(mLog.contains("going to be dark"));
}

TEST_F(LessonTest, Gravity)
{
    const struct {
        const char* text;
        Vector3 expected;
    } cases[] = {{"-Y", {0, -1, 0}}, {"+x", {1, 0, 0}}, {"-z", {0, 0, -1}}, {"y", {}}, {"+w", {}}, {"--Y", {}}, {"", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(parseGravity(c.text), c.expected) << c.text;
    ASSERT_TRUE(loadLesson(R"(<scene gravity="-Y"/>)"));
    EXPECT_EQ(mLesson.gravity, (Vector3{0, -1, 0}));
}

TEST_F(LessonTest, ScoringComponents)
{
    const struct {
        const char* xml;
        float worst, best, average;
    } cases[] = {
        {R"(<component worst="10" best="0"/>)", 10, 0, 3},
        {R"(<component worst="METRIC_DEFAULT" best="0"/>)", NAN, 0, NAN},
        {R"(<component worst="10" best="0" average="5"/>)", 10, 0, 5},
        {R"(<component worst="10" best="0" average="METRIC_DEFAULT"/>)", 10, 0, NAN},
        {R"(<component worst="10" best="0" average="soon"/>)", 10, 0, 3},
        {R"(<component/>)", 0, 0, 0},
    };
    auto same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-5f; };
    for (const auto& c : cases) {
        TiXmlDocument document;
        document.Parse(c.xml);
        const ScoringComponent s = readScoringComponent(document.RootElement(), {});
        EXPECT_TRUE(same(s.worst, c.worst)) << c.xml;
        EXPECT_TRUE(same(s.best, c.best)) << c.xml;
        EXPECT_TRUE(same(s.average, c.average)) << c.xml << " gives " << s.average;
    }
    ASSERT_TRUE(loadLesson(R"(<scoring><component id_name="Speed" metric="TIME_TOTAL" value="MV_TI_TOTAL" weight="2"
        hide_if_zero="true" max_rv="2.1.2.9x"/><component id_name="Second"/></scoring>)"));
    ASSERT_EQ(mLesson.scoringComponents.size(), 2u);
    const ScoringComponent& first = mLesson.scoringComponents[0];
    EXPECT_EQ(first.name, "[Speed]");
    EXPECT_EQ(first.metric, "TIME_TOTAL");
    EXPECT_EQ(first.value, "MV_TI_TOTAL");
    EXPECT_FLOAT_EQ(first.weight, 2.0f);
    EXPECT_TRUE(first.hideIfZero);
    EXPECT_EQ(first.maxReleaseVersion.build, 9);
    EXPECT_EQ(first.maxReleaseVersion.suffix, "x");
}

TEST_F(LessonTest, GoalTree)
{
    ASSERT_TRUE(loadLesson(R"(<goals activate_scope_removed_goal="ONE_ACHIEVED">
        <area_set id_name="S"><area id_name="Trachea" color="#FF0000"/></area_set>
        <goal id="1" name="Reach" area="Trachea" color="#00FF00" score="5" sound="ding.wav" require_action="SUCTION">
          <goal id="2" show="ALWAYS" require_action="NONE"/>
          <goal id="0" name="dropped"><goal id="9"/></goal>
        </goal>
        <goal id="3" require_action="FLY">
          <multichoice question="Where?" multianswer="true"><answer id="1" text="Here" correct="true"/>
          <answer id="2" text="There" note="n"/></multichoice>
        </goal>
        <goal name="no id"/>
      </goals>)"));
    EXPECT_EQ(mLesson.scopeRemovedActivation, ScopeRemovedActivation::OneAchieved);
    ASSERT_EQ(mLesson.randomAreaSets["S"].size(), 1u);
    EXPECT_FLOAT_EQ(mLesson.randomAreaSets["S"][0].colour.a, 0.25f);
    const GoalDefinition& root = *mLesson.goalRoot;
    ASSERT_EQ(root.children.size(), 2u);
    const GoalDefinition& reach = *root.children[0];
    EXPECT_EQ(reach.name, "[Reach]");
    EXPECT_EQ(reach.parent, &root);
    EXPECT_EQ(reach.score, 5);
    EXPECT_EQ(reach.requiredAction, 2001);
    EXPECT_EQ(reach.showMode, GoalShowMode::WhenUserAsks);  // a colour and no `show`
    EXPECT_EQ(reach.colour, (Colour{0, 1, 0, 0.25f}));
    ASSERT_EQ(reach.children.size(), 1u);  // id 0 is dropped with its subtree
    EXPECT_EQ(reach.children[0]->showMode, GoalShowMode::Always);
    EXPECT_EQ(reach.children[0]->requiredAction, event::kNoAction);
    const GoalDefinition& question = *root.children[1];
    EXPECT_EQ(question.showMode, GoalShowMode::Never);  // neither colour nor `show`
    EXPECT_TRUE(question.isQuestion());
    EXPECT_EQ(question.questionText, "[Where?]");
    EXPECT_EQ(question.questionTitle, "[Your Assessment Please:]");
    EXPECT_TRUE(question.multipleAnswers);
    ASSERT_EQ(question.answers.size(), 2u);
    EXPECT_TRUE(question.answers[0].correct);
    EXPECT_EQ(question.answers[1].note, "[n]");
    EXPECT_EQ(question.requiredAction, event::kUnknownAction);
    EXPECT_TRUE(mLog.contains("Warning: goal 3 requires the unknown action \"FLY\"."));
    EXPECT_EQ(mLesson.goalsById.size(), 4u);  // 0, 1, 2, 3
    EXPECT_EQ(mLesson.goalsById.count(9), 0u);
    EXPECT_EQ(mServices.sounds, std::vector<std::string>{"../../media/sounds/ding.wav"});
}

TEST_F(LessonTest, AllowedEntryPoints)
{
    const struct {
        const char* what;
        std::string body;
        std::vector<int> allowed;
        int errorLines;
    } cases[] = {
        {"no view setup: all", "", {0, 1}, 0},
        {"no list: all", "<view_setup><scope/></view_setup>", {0, 1}, 0},
        {"one known, one unknown",
         R"(<view_setup><scope><allowed_entry_points><entry_point id_name="Nose"/><entry_point id_name="Ear"/>
            </allowed_entry_points></scope></view_setup>)",
         {1}, 1},
        {"empty list", "<view_setup><scope><allowed_entry_points/></scope></view_setup>", {}, 0},
        {"empty list with a scope", R"(<scope value="adult.scope"/><view_setup><scope><allowed_entry_points/>
            </scope></view_setup>)", {}, 1},
    };
    for (const auto& c : cases) {
        mLog.clear();
        ASSERT_TRUE(loadLesson(scene() + c.body)) << c.what;
        EXPECT_EQ(mLesson.scopeView.allowedEntryPoints, c.allowed) << c.what;
        int errors = 0;
        for (const std::string& line : mLog.lines())
            errors += line.rfind("ERROR:", 0) == 0;
        EXPECT_EQ(errors, c.errorLines) << c.what;
    }
    EXPECT_TRUE(mLog.contains("allows no entry point"));
}

TEST_F(LessonTest, ScopeViewAndWithdrawnStart)
{
    ASSERT_TRUE(loadLesson(R"(<view_setup default="bad"><scope><white_balance value="0.5" random="0.1"/>
        <focus value="2" random="1"/><withdrawn><camera x="1" y="2" z="3" roll="45"/><target x="0" y="0" z="-1"/>
        </withdrawn></scope></view_setup>)"));
    const ScopeViewSettings& s = mLesson.scopeView;
    EXPECT_EQ(mLesson.defaultView, DefaultView::Fly);
    EXPECT_TRUE(s.present);
    EXPECT_FLOAT_EQ(s.whiteBalance, 0.5f);
    EXPECT_FLOAT_EQ(s.focusRandom, 1.0f);
    EXPECT_TRUE(s.withdrawn);
    EXPECT_EQ(s.cameraPosition, (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(s.cameraRoll, 45.0f);
    EXPECT_EQ(s.target, (Vector3{0, 0, -1}));
}

TEST_F(LessonTest, Labels)
{
    ASSERT_TRUE(loadLesson(R"(<labels><defaults><label_font value="Big"/><sub_label_font value="Small"/>
        <fade_speed value="300"/></defaults>
        <label id_text="T" area="Trachea*" color="#FF0000"><vis_toggle_dist value="40"/>
          <sub_label id_text="S1"/><sub_label id_text="S2"><vis_toggle_dist value="10"/></sub_label></label>
        <label id_text="U" area="Lung*" on_mesh="false"><color red="0" green="0" blue="1" alpha="0.5"/></label>
        <sub_label id_text="Loose"/></labels>)"));
    ASSERT_EQ(mLesson.labels.size(), 3u);
    const LabelDefinition& t = mLesson.labels[0];
    EXPECT_TRUE(t.onMesh);
    EXPECT_EQ(t.font, "Big");
    EXPECT_EQ(t.fadeSpeed, 300);
    EXPECT_EQ(t.colour, (Colour{1, 0, 0, 1}));
    ASSERT_EQ(t.subLabels.size(), 2u);
    EXPECT_FLOAT_EQ(t.subLabels[0].visToggleDistance, 40.0f);  // the parent's, not the sub-label default
    EXPECT_FLOAT_EQ(t.subLabels[1].visToggleDistance, 10.0f);
    EXPECT_EQ(t.subLabels[0].font, "Small");
    EXPECT_TRUE(t.subLabels[0].isSubLabel);
    EXPECT_FALSE(mLesson.labels[1].onMesh);
    EXPECT_EQ(mLesson.labels[1].colour, (Colour{0, 0, 1, 0.5f}));
    EXPECT_TRUE(mLesson.labels[2].isSubLabel);
    EXPECT_FLOAT_EQ(mLesson.labels[2].visToggleDistance, 80.0f);
}

TEST_F(LessonTest, SpotlightsAndMap)
{
    ASSERT_TRUE(loadLesson(R"(<lighting><spotlight id_name="Key"><position x="1" y="2" z="3"/>
        <spot_inner_angle radians="0.5"/><attenuation range="100" linear="0.1"/><diffuse_color value="#808080"/>
        </spotlight><spotlight/></lighting><map><center file="m.png">Airway/Main</center></map>)"));
    ASSERT_EQ(mLesson.spotlights.size(), 2u);
    const SpotlightDefinition& key = mLesson.spotlights[0];
    EXPECT_EQ(key.position, (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(key.innerAngle, 0.5f);
    EXPECT_FLOAT_EQ(key.outerAngle, 2.0f);
    EXPECT_FLOAT_EQ(key.attenuationRange, 100.0f);
    EXPECT_FLOAT_EQ(key.attenuationLinear, 0.1f);
    EXPECT_NEAR(key.diffuse.r, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(mLesson.spotlights[1].position, (Vector3{0, 0, 10}));
    ASSERT_NE(mLesson.map, nullptr);
    EXPECT_STREQ(mLesson.map->FirstChildElement("center")->GetText(), "Airway/Main");
}

TEST_F(LessonTest, Attributions)
{
    writeSigned("lesson/attribution.dat", R"(<attribution><attribution id="EXPERT" text="Dr A"/>
        <attribution id="EXPERT" text="Dr B"/><attribution id="X"/></attribution>)");
    const auto own = loadAttributions(path("lesson"));
    EXPECT_EQ(own, (std::map<std::string, std::string>{{"EXPERT", "Dr B"}}));

    writeSigned("other/tutorial.dat", "<tutorial fallback_folder=\"" + path("lesson") + "\"/>");
    EXPECT_EQ(loadAttributions(path("other")), own);
    EXPECT_TRUE(loadAttributions(path("nowhere")).empty());
}
