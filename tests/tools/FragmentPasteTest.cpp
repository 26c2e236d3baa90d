// Each fragment the internal tools copy, pasted where an author puts it in a copy of a demo lesson: the signed
// lesson loads through the definition loader with the pasted values, and the lint tool's checks find nothing.
#include "../content/ContentFixture.h"

#include "DefinitionLint.h"
#include "content/DefinitionLoader.h"
#include "content/LessonDefinition.h"
#include "interaction/tools/BeautyShotSelector.h"
#include "interaction/tools/GoalGhostEditor.h"
#include "interaction/tools/ToolFragments.h"

#include <filesystem>

using namespace zemora;
using namespace zemora::test;

namespace fs = std::filesystem;

namespace {

// Reads the demo lesson from the source tree. A failed read is only reported, and the function
// still returns the string, so the pastes that follow then miss their anchors.
std::string demoLessonText()
{
    std::string bytes;
    EXPECT_TRUE(readFileBytes(std::string(ZEMORA_SOURCE_DIR) +
                                  "/content/tutorials/lab/Bronchoscopy/01_Orientation/tutorial.dat",
                              bytes));
    return bytes;
}

// Puts `fragment` in front of the first `anchor` (or after it).
std::string paste(std::string text, const std::string& anchor, const std::string& fragment, bool after = false)
{
    // Only the first match is used. A missing anchor fails the test and leaves the text unchanged.
    const size_t at = text.find(anchor);
    EXPECT_NE(at, std::string::npos) << anchor;
    if (at != std::string::npos)
        text.insert(after ? at + anchor.size() : at, fragment);
    return text;
}

} // namespace

// Each test gets a scratch installation whose lesson copy sits in a course of its own, so the demo
// lesson itself is not written to.
class FragmentPaste : public ContentTest {
protected:
    FragmentPaste()
    {
        // An installation whose media are the staged demo's, with the lesson copy in its own course.
        fs::create_directories(path("install/tutorials/lab/Tools"));
        // The media folder is linked from the staged build, not copied, so both the loader's model
        // folder and the linter see the demo's models.
        fs::create_directory_symlink(fs::path(ZEMORA_STAGE_DIR) / "media", path("install/media"));
    }

    // Signs the lesson text into the copy's folder, loads it and lints the folder.
    void loadAndLint(const std::string& text)
    {
        writeSigned("install/tutorials/lab/Tools/Pasted/tutorial.dat", text);
        LessonPaths paths;
        paths.lessonFolder = path("install/tutorials/lab/Tools/Pasted/");
        paths.modelFolder = path("install/media/models/");
        // An ASSERT returns only from this helper. A failed load therefore skips the lint, while
        // the calling test's own checks still run.
        ASSERT_TRUE(loadLessonDefinition(mLesson, paths, ContentServices{}));
        LintReport report;
        lintPath(path("install/tutorials/lab/Tools/Pasted"), report);
        // Every lint problem becomes its own failure naming the file, and the exit status must
        // also be 0.
        for (const auto& [file, message] : report.problems)
            ADD_FAILURE() << file << ": " << message;
        EXPECT_EQ(lintExitStatus(report), 0);
    }

    // Filled by loadAndLint and read by each test afterwards.
    LessonDefinition mLesson;
};

// The point is pasted before the closing tag, so it is the last of the orbit view's points; the
// demo has four, which gives five. 12.34 comes back as 12.3 because the fragment keeps one
// decimal.
TEST_F(FragmentPaste, PointOfInterestGoesIntoTheOrbitView)
{
    const std::string poi = poiFragment("Ghost view", "MainCarina", 12.34, -45.6, 77.0);
    loadAndLint(paste(demoLessonText(), "      </points_of_interest>", "        " + poi + "\n"));
    const std::vector<PointOfInterest>& points = mLesson.orbitView.pointsOfInterest;
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.back().name, "Ghost view");
    EXPECT_EQ(points.back().area, "MainCarina");
    EXPECT_FLOAT_EQ(points.back().pitch, 12.3f);
    EXPECT_FLOAT_EQ(points.back().rotation, -45.6f);
    EXPECT_FLOAT_EQ(points.back().distance, 77.0f);
}

TEST_F(FragmentPaste, WithdrawnStartGoesIntoTheScopeView)
{
    ScopeViewSettings from;
    from.cameraPosition = {-40.4f, 120.9f, 310.0f};
    from.cameraRoll = 12.0f;
    from.target = {0.0f, -80.0f, 5.5f};
    BeautyShotSelector shot;
    shot.setFrom(from);
    shot.key({toolkey::kQ, false, true});  // roll -20
    loadAndLint(paste(demoLessonText(), "      <allowed_entry_points>", shot.fragment() + "\n"));
    const ScopeViewSettings& view = mLesson.scopeView;
    EXPECT_TRUE(view.withdrawn);
    EXPECT_FLOAT_EQ(view.cameraPosition.x, -40.0f);
    EXPECT_FLOAT_EQ(view.cameraPosition.y, 120.0f);
    EXPECT_FLOAT_EQ(view.cameraPosition.z, 310.0f);
    EXPECT_FLOAT_EQ(view.cameraRoll, -8.0f);
    EXPECT_FLOAT_EQ(view.target.y, -80.0f);
    EXPECT_FLOAT_EQ(view.target.z, 5.0f);
}

// newGhost stores the first ghost, still at the begin position, and starts another.
// fragment(false) therefore writes two spheres, (1.5, -20.26, 30) and then (2, -25, 31), both of
// radius 5.
TEST_F(FragmentPaste, GhostSpheresBecomeAGoalArea)
{
    GoalGhostEditor ghosts;
    ghosts.begin({1.5f, -20.26f, 30.0f}, 1.0f, {}, {});
    ghosts.newGhost();
    ghosts.setPosition({2.0f, -25.0f, 31.0f});
    const std::string spheres = ghosts.fragment(false);
    std::string text = paste(demoLessonText(), "<model file=\"airway.xml\"/>",
                             "<model file=\"airway.xml\"><areas><area id_name=\"GhostGoal\">\n" + spheres +
                                 "</area></areas></model>");
    // paste put the new model in front of the old self-closing tag; this removes that original
    // tag, whose 26 characters are all of <model file="airway.xml"/>, so the airway is declared
    // once.
    text = text.replace(text.find("<model file=\"airway.xml\"/>"), 26, "");
    // The new goal goes in front of goal 4242 and names the area built above; it must load under
    // id 90.
    text = paste(text, "    <goal id=\"4242\"",
                 "    <goal id=\"90\" name=\"Ghost goal\" description=\"Reach the ghost\" area=\"GhostGoal\" "
                 "score=\"5\"/>\n");
    loadAndLint(text);
    const auto area = mLesson.scene.areas.find("GhostGoal");
    ASSERT_NE(area, mLesson.scene.areas.end());
    ASSERT_EQ(area->second.spheres.size(), 2u);
    EXPECT_FLOAT_EQ(area->second.spheres[0].centre.x, 1.5f);
    EXPECT_FLOAT_EQ(area->second.spheres[0].centre.y, -20.3f) << "one decimal, as copied";
    EXPECT_FLOAT_EQ(area->second.spheres[1].centre.z, 31.0f);
    EXPECT_FLOAT_EQ(area->second.spheres[1].radius, 5.0f);
    ASSERT_TRUE(mLesson.goalsById.count(90));
    EXPECT_EQ(mLesson.goalsById.at(90)->area, "GhostGoal");
}

// After M the ghost is mesh 0, so its fragment is a model placement. Pasted inside an area, it
// loads as a model attached to that area, with the ghost's position as its offset and the ghost's
// scale as its scale.
TEST_F(FragmentPaste, MeshGhostBecomesAnAttachedModel)
{
    GoalGhostEditor ghosts;
    ghosts.begin({4.0f, 5.0f, 6.0f}, 1.0f, {}, {{"Airway", "airway.xml", "airway.mesh"}});
    ghosts.key({toolkey::kM}, {});
    ghosts.key({toolkey::k2}, {});
    const std::string model = ghosts.fragment(true);
    ASSERT_EQ(model.rfind("<model ", 0), 0u) << model;
    std::string text = paste(demoLessonText(), "<model file=\"airway.xml\"/>",
                             "<model file=\"airway.xml\"><areas><area id_name=\"Marker\" x=\"4\" y=\"5\" z=\"6\" "
                             "radius=\"3\">\n" + model + "</area></areas></model>");
    text = text.replace(text.find("<model file=\"airway.xml\"/>"), 26, "");
    loadAndLint(text);
    const auto area = mLesson.scene.areas.find("Marker");
    ASSERT_NE(area, mLesson.scene.areas.end());
    ASSERT_EQ(area->second.attachedModels.size(), 1u);
    // The area holds indices into the scene's model list, not the placements themselves.
    const ModelPlacement& placed = mLesson.scene.models[size_t(area->second.attachedModels[0])];
    EXPECT_EQ(placed.file, "airway.xml");
    EXPECT_TRUE(placed.definition.loaded);
    EXPECT_FLOAT_EQ(placed.offset.x, 4.0f);
    EXPECT_FLOAT_EQ(placed.offset.z, 6.0f);
    EXPECT_FLOAT_EQ(placed.scale.y, ghosts.ghost().scale);
}
