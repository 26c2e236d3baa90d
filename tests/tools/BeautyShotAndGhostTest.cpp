// The Beauty Shot Selector's and the Goal Ghost's editing: moves, rolls, the ghosts saved and stepped through,
// and the fragments they copy.
#include "interaction/tools/BeautyShotSelector.h"
#include "interaction/tools/GoalGhostEditor.h"
#include "interaction/tools/ToolFragments.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zemora;
using namespace zemora::toolkey;

// The camera starts at (10, 20, 30) with roll 5 and the target at (1, 2, 3). Shift turns a step of
// 1 into 20, and Ctrl sends the move to the target. So the fragment expects camera (11, 40, 29),
// roll 5 + 20 - 1 = 24 and target y 2 - 1 = 1.
TEST(BeautyShotSelector, KeysMoveTheCameraOrTheTargetAndRoll)
{
    ScopeViewSettings view;
    view.cameraPosition = {10.0f, 20.0f, 30.0f};
    view.cameraRoll = 5.0f;
    view.target = {1.0f, 2.0f, 3.0f};
    BeautyShotSelector shot;
    shot.setFrom(view);
    EXPECT_TRUE(shot.key({kD}));                 // +x by 1
    EXPECT_TRUE(shot.key({kUp, false, true}));   // +y by 20
    EXPECT_TRUE(shot.key({kMinus}));             // -z by 1
    EXPECT_TRUE(shot.key({kS, true, false}));    // the target -y by 1
    EXPECT_TRUE(shot.key({kE, false, true}));    // roll +20
    EXPECT_TRUE(shot.key({kComma}));             // roll -1
    // M is not a key of this tool, so key reports false, and the fragment below shows that nothing
    // changed.
    EXPECT_FALSE(shot.key({kM}));
    EXPECT_EQ(shot.fragment(), "<withdrawn>\n\t<camera x=\"11\" y=\"40\" z=\"29\" roll=\"24\"/>\n"
                               "\t<target x=\"1\" y=\"1\" z=\"3\"/>\n</withdrawn>");
    // Home brings the target back to the origin; only the target is checked here.
    EXPECT_TRUE(shot.key({kHome}));
    EXPECT_EQ(shot.target().x, 0.0f);
    EXPECT_EQ(shot.target().y, 0.0f);
    EXPECT_EQ(shot.target().z, 0.0f);
}

// Each value is cut to an integer towards zero, not floored or rounded: 12.9 gives 12, -3.7 gives
// -3 and -99.99 gives -99. Both -0.6 and -0.2 come out as a plain 0 with no minus sign.
TEST(BeautyShotSelector, FragmentTruncatesTowardsZero)
{
    EXPECT_EQ(withdrawnFragment({12.9f, -3.7f, 0.4f}, -0.6f, {-99.99f, 7.5f, -0.2f}),
              "<withdrawn>\n\t<camera x=\"12\" y=\"-3\" z=\"0\" roll=\"0\"/>\n"
              "\t<target x=\"-99\" y=\"7\" z=\"0\"/>\n</withdrawn>");
}

namespace {

// A saved ghost on the x axis; its scale is what the sphere fragment writes as the radius.
Ghost oldGhost(const char* name, float x, float radius)
{
    Ghost g;
    g.name = name;
    g.position = {x, 0.0f, 0.0f};
    g.scale = radius;
    return g;
}

// The new ghost starts at (1, 2, 3). The two saved spheres are Carina at x 10 with radius 4 and
// RUL at x 20 with radius 3, and Airway is the only mesh that M can pick.
GoalGhostEditor editorWithTwoAreas(float modelScale = 1.0f)
{
    GoalGhostEditor editor;
    editor.begin({1.0f, 2.0f, 3.0f}, modelScale, {oldGhost("Carina", 10.0f, 4.0f), oldGhost("RUL", 20.0f, 3.0f)},
                 {{"Airway", "airway.xml", "airway.mesh"}});
    return editor;
}

} // namespace

// With model scale 2 a plain step is 10 / 2 = 5, and Shift makes it ten times larger, 50. Insert
// and Delete scale the ghost by 1.1, or by 1.02 with Ctrl.
TEST(GoalGhostEditor, MovesAreTenModelUnitsOverTheModelScale)
{
    GoalGhostEditor editor = editorWithTwoAreas(2.0f);
    const Vector3 tip{7.0f, 8.0f, 9.0f};
    EXPECT_EQ(editor.key({kD}, tip), GoalGhostEditor::Action::Changed);
    EXPECT_FLOAT_EQ(editor.ghost().position.x, 1.0f + 5.0f);
    editor.key({kEquals, false, true}, tip);
    EXPECT_FLOAT_EQ(editor.ghost().position.z, 3.0f + 50.0f);
    editor.key({kHome}, tip);
    EXPECT_FLOAT_EQ(editor.ghost().position.y, 8.0f) << "Home puts the ghost at the tip";
    const float size = editor.ghost().scale;
    editor.key({kInsert}, tip);
    EXPECT_NEAR(editor.ghost().scale, size * 1.1f, 1e-5f);
    editor.key({kDelete, true, false}, tip);
    EXPECT_NEAR(editor.ghost().scale, size * 1.1f / 1.02f, 1e-5f) << "Ctrl is slower";
}

// A goal index of -1 marks a ghost not yet among the saved ones. Enter appends the current ghost
// as the third saved one and starts a fresh ghost under a different name.
TEST(GoalGhostEditor, EnterSavesAndStartsANewGhostWithAnotherName)
{
    GoalGhostEditor editor = editorWithTwoAreas();
    const std::string first = editor.ghost().name;
    EXPECT_EQ(first.rfind("NewSphere_", 0), 0u);
    editor.key({kEnter}, {});
    ASSERT_EQ(editor.oldGhosts().size(), 3u);
    EXPECT_EQ(editor.oldGhosts()[2].name, first);
    EXPECT_NE(editor.ghost().name, first);
    EXPECT_EQ(editor.goalIndex(), -1);
}

// Indices wrap both ways over the three saved ghosts. The edited ghost is written back to its slot
// before the editor steps to another, so Carina's move from x 10 to 0 survives the round trip.
// swapTo adds no copy, so the count stays at three.
TEST(GoalGhostEditor, StepsThroughSavedGhostsWrappingAndKeepsEdits)
{
    GoalGhostEditor editor = editorWithTwoAreas();
    editor.key({kE}, {});  // saves the new ghost as the third, then wraps to the first
    EXPECT_EQ(editor.goalIndex(), 0);
    EXPECT_EQ(editor.ghost().name, "Carina");
    editor.key({kA}, {});  // Carina moves to x 0
    editor.key({kComma}, {});
    EXPECT_EQ(editor.goalIndex(), 2) << "back from the first wraps to the last";
    editor.key({kPeriod}, {});
    EXPECT_EQ(editor.ghost().name, "Carina");
    EXPECT_FLOAT_EQ(editor.ghost().position.x, 0.0f) << "the edit was saved when stepping away";
    editor.swapTo(1);
    EXPECT_EQ(editor.ghost().name, "RUL");
    EXPECT_EQ(editor.oldGhosts().size(), 3u);
}

// Ctrl alone copies every ghost, Ctrl+Shift copies only the current one, and C without Ctrl gives
// None. fragment(false) lists the saved ghosts in order with the current ghost last, and every
// number has one decimal.
TEST(GoalGhostEditor, CopiesEveryGhostOnceOrOnlyTheCurrentOne)
{
    GoalGhostEditor editor = editorWithTwoAreas();
    EXPECT_EQ(editor.key({kC, true, false}, {}), GoalGhostEditor::Action::CopyAll);
    EXPECT_EQ(editor.key({kC, true, true}, {}), GoalGhostEditor::Action::CopyCurrent);
    EXPECT_EQ(editor.key({kC}, {}), GoalGhostEditor::Action::None);
    const std::string current = editor.ghost().name;
    EXPECT_EQ(editor.fragment(true),
              "<sphere id_name=\"" + current + "\"\t\tx=\"1.0\" y=\"2.0\" z=\"3.0\" radius=\"5.0\"/>\n");
    EXPECT_EQ(editor.fragment(false),
              "<sphere id_name=\"Carina\"\t\tx=\"10.0\" y=\"0.0\" z=\"0.0\" radius=\"4.0\"/>\n"
              "<sphere id_name=\"RUL\"\t\tx=\"20.0\" y=\"0.0\" z=\"0.0\" radius=\"3.0\"/>\n" +
                  editor.fragment(true));
    // A saved ghost loaded for editing is written once, as it is now.
    editor.swapTo(0);
    // D moves Carina from x 10 to 20, so the list must show her once, at 20, and no longer at 10.
    editor.key({kD}, {});
    const std::string all = editor.fragment(false);
    EXPECT_EQ(all.find("x=\"10.0\""), std::string::npos) << all;
    EXPECT_NE(all.find("id_name=\"Carina\"\t\tx=\"20.0\""), std::string::npos) << all;
}

// M turns the sphere into mesh 0. After 2 and Shift+6 the model line has yaw 5 and roll 45, and
// the ghost's scale is written as the model's scale.
TEST(GoalGhostEditor, AMeshGhostIsCopiedAsAModelPlacement)
{
    GoalGhostEditor editor = editorWithTwoAreas();
    editor.key({kM}, {});
    editor.key({k2}, {});
    editor.key({k6, false, true}, {});
    EXPECT_EQ(editor.fragment(true), "<model file=\"airway.xml\" x=\"1.0\" y=\"2.0\" z=\"3.0\" yaw=\"5.0\" "
                                     "pitch=\"0.0\" roll=\"45.0\" scale=\"5.0\"/>\n");
    GhostCameraView camera;
    camera.fovyDegrees = 45.0f;
    const std::string text = editor.readout("Airway", camera);
    // The read-out gives angles without decimals and names the mesh by both index and name.
    EXPECT_NE(text.find("Airway x:1.0, y:2.0, z:3.0 scale:5.0 Ya:5 Pi:0 Ro:45 model:0(Airway)\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("FOVy: 45.0\n"), std::string::npos);
    editor.key({kM}, {});
    // There is only one mesh, so a second M goes back to the sphere, shown as mesh -1.
    EXPECT_EQ(editor.ghost().mesh, -1) << "past the last model comes the sphere again";
    EXPECT_NE(editor.readout("Airway", camera).find("(standard sphere)"), std::string::npos);
}

// Zero, negative and NaN scales all become 1, so W moves the ghost from y 2 by the full 10, to 12.
TEST(GoalGhostEditor, ANonsenseModelScaleFallsBackToOne)
{
    for (float scale : {0.0f, -2.0f, std::nanf("")}) {
        GoalGhostEditor editor = editorWithTwoAreas(scale);
        EXPECT_EQ(editor.modelScale(), 1.0f);
        editor.key({kW}, {});
        EXPECT_FLOAT_EQ(editor.ghost().position.y, 12.0f);
    }
}

// Quote, less-than, greater-than and ampersand become entities. The point of interest's numbers
// are rounded to one decimal, so 80.06 gives 80.1, unlike the withdrawn fragment, which truncates.
// The point-of-interest line also has no trailing newline.
TEST(ToolFragments, NamesAreEscapedForXml)
{
    EXPECT_EQ(sphereLine("a\"b<c>&", {}, 1.0f),
              "<sphere id_name=\"a&quot;b&lt;c&gt;&amp;\"\t\tx=\"0.0\" y=\"0.0\" z=\"0.0\" radius=\"1.0\"/>\n");
    EXPECT_EQ(poiFragment("Main \"carina\"", "MainCarina", 10.04, -60.0, 80.06),
              "<poi id_name=\"Main &quot;carina&quot;\" area=\"MainCarina\" pitch=\"10.0\" rotation=\"-60.0\" "
              "distance=\"80.1\"/>");
}
