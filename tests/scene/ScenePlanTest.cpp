// The definition-to-scene decisions, engine-free: names, material parents and properties, tissue cache
// requests, usable sub-mesh entries, pose mesh layouts, view materials, and the shot's area viewpoint.
#include "app/scene/SceneNaming.h"
#include "app/scene/ScenePlan.h"
#include "app/scene/ShotViewpoint.h"
#include "platform/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zemora {
namespace {

// takeNodeNumber draws from one shared counter: each call returns the next number, and the first
// value this test takes is at least 271.
TEST(SceneNaming, ModelAndNestedNodesCarryTheCounterAndItMovesOn)
{
    const int first = takeNodeNumber();
    EXPECT_GE(first, 271);
    EXPECT_EQ(takeNodeNumber(), first + 1);

    // Model nodes are "<model>.<n>." followed by Root, DebugRoot or Physics; nested nodes prefix
    // the name with the Lesson node kind and end with ".<n>".
    const NodeTriple model = modelNodeNames("Airway", 271);
    EXPECT_EQ(model.root, "Airway.271.Root");
    EXPECT_EQ(model.debug, "Airway.271.DebugRoot");
    EXPECT_EQ(model.physics, "Airway.271.Physics");
    const NodeTriple nested = nestedNodeNames("Patient", 300);
    EXPECT_EQ(nested.root, "LessonSceneNode_Patient.300");
    EXPECT_EQ(nested.debug, "LessonDebugSceneNode_Patient.300");
    EXPECT_EQ(nested.physics, "LessonPhysicsSceneNode_Patient.300");
}

TEST(SceneNaming, DisplayAndMaterialNames)
{
    // An empty scene name falls back to "Virtual Environment".
    EXPECT_EQ(sceneDisplayName(""), "Virtual Environment");
    EXPECT_EQ(sceneDisplayName("Patient"), "Patient");
    EXPECT_EQ(modelMaterialName("Airway", "Trachea"), "Airway/Trachea");

    // Each channel is scaled by 255 and truncated. For example, 0.15 * 255 = 38.25 gives 38, 0.999
    // * 255 = 254.745 gives 254, and 0.5 * 255 = 127.5 gives 127.
    const struct {
        Colour colour;
        const char* name;
    } cases[] = {
        {{1.0f, 0.0f, 0.0f, 0.15f}, "BasicMaterial(255,0,0,38)"},
        {{0.5f, 0.999f, 0.0f, 1.0f}, "BasicMaterial(127,254,0,255)"},  // truncated, not rounded
        {{0.0f, 0.0f, 0.0f, 0.0f}, "BasicMaterial(0,0,0,0)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(basicMaterialName(c.colour), c.name);
}

TEST(ScenePlan, MaterialParentsAreTheModelsThenTheGlobalThenTheTissueBase)
{
    // The candidates run from the model-qualified name to the bare name and then to the tissue
    // base; an empty material name yields only the base.
    EXPECT_EQ(materialParentCandidates("Airway", "Mucosa"),
              (std::vector<std::string>{"Airway/Mucosa", "Mucosa", kTissueBaseMaterial}));
    EXPECT_EQ(materialParentCandidates("Airway", ""), std::vector<std::string>{kTissueBaseMaterial});
}

TEST(ScenePlan, CacheRequestsFollowTheCollisionEntity)
{
    // With the first flag false no request is made; with both flags true a single request carries
    // the definitions and allows collision.
    EXPECT_TRUE(cacheRequests(false, false).empty());
    const std::vector<CacheRequest> same = cacheRequests(true, true);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_FALSE(same[0].collisionEntity);
    EXPECT_TRUE(same[0].withDefinitions);
    EXPECT_TRUE(same[0].collidableAllowed);
    const std::vector<CacheRequest> both = cacheRequests(true, false);
    ASSERT_EQ(both.size(), 2u);
    // The collision mesh first, collidable, without definitions; then the visible mesh with them, not collidable.
    EXPECT_TRUE(both[0].collisionEntity);
    EXPECT_FALSE(both[0].withDefinitions);
    EXPECT_TRUE(both[0].collidableAllowed);
    EXPECT_FALSE(both[1].collisionEntity);
    EXPECT_TRUE(both[1].withDefinitions);
    EXPECT_FALSE(both[1].collidableAllowed);

    // A default mesh has no physics file and gets no tissue caches; naming a physics file is
    // enough to get them.
    MeshDefinition mesh;
    EXPECT_FALSE(meshGetsTissueCaches(mesh));
    mesh.physics = "airway_collision.mesh";
    EXPECT_TRUE(meshGetsTissueCaches(mesh));
}

TEST(ScenePlan, SubMeshEntriesOutOfRangeAreLoggedAndLeftOut)
{
    MeshDefinition mesh;
    mesh.file = "airway.mesh";
    // There are five entries in this order, checked against three sub-meshes; valid indices are 0
    // to 2, so 3 and -1 are left out.
    for (int index : {0, 2, 3, -1, 1})
        mesh.subMeshes.push_back({index, "S" + std::to_string(index), "M", "M"});
    LogCapture log;
    // The result keeps the order of the entries; a mesh with no sub-meshes makes every entry
    // unusable.
    EXPECT_EQ(usableSubMeshEntries(mesh, 3), (std::vector<bool>{true, true, false, false, true}));
    // The message for an index past the end states the mesh's count; the negative index is checked
    // only by its prefix.
    EXPECT_TRUE(log.contains("ERROR: sub_mesh 3 of mesh \"airway.mesh\" does not exist (the mesh has 3)"));
    EXPECT_TRUE(log.contains("ERROR: sub_mesh -1 of mesh \"airway.mesh\""));
    EXPECT_EQ(usableSubMeshEntries(mesh, 0), std::vector<bool>(5, false));
}

TEST(ScenePlan, PoseMeshesMustMatchTheBaseLayout)
{
    // An empty reason means the layouts match, and two empty layouts also match. The sub-mesh
    // count is compared before any vertex count, and the first sub-mesh that differs is the one
    // named.
    const struct {
        SubMeshLayout base;
        SubMeshLayout target;
        const char* reason;
    } cases[] = {
        {{100, 200}, {100, 200}, ""},
        {{100, 200}, {100}, "1 sub-meshes instead of 2"},
        {{100, 200}, {100, 200, 5}, "3 sub-meshes instead of 2"},
        {{100, 200}, {100, 199}, "sub-mesh 1 has 199 vertices instead of 200"},
        {{}, {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(poseMeshMismatch(c.base, c.target), c.reason);
}

TEST(ScenePlan, PoseFilesFollowTheLessonsChannelLetters)
{
    // The channels use H, B and S, and the mesh has files for B, S and X. The result is indexed by
    // channel, so H gets "" and the X file is never used.
    PhysiologyChannels channels = defaultChannels();
    channels[0].letter = 'H';
    channels[1].letter = 'B';
    channels[2].letter = 'S';
    MeshDefinition mesh;
    mesh.poseFiles = {{'B', "airway_animB.mesh"}, {'S', "airway_animS.mesh"}, {'X', "unused.mesh"}};
    EXPECT_EQ(channelPoseFiles(mesh, channels),
              (std::array<std::string, 3>{"", "airway_animB.mesh", "airway_animS.mesh"}));
    // A channel whose letter is '\0' gets no pose file.
    channels[2].letter = '\0';
    EXPECT_EQ(channelPoseFiles(mesh, channels), (std::array<std::string, 3>{"", "airway_animB.mesh", ""}));
    // The pose name is the sub-mesh name, an underscore and the channel letter.
    EXPECT_EQ(poseName({0, "Trachea", "T", "T"}, 'B'), "Trachea_B");
}

TEST(ScenePlan, ViewMaterialsAndDeveloperVariants)
{
    // True selects the third field of the entry, and false selects the fourth.
    const SubMeshDefinition entry{1, "Trachea", "TracheaInside", "TracheaOutside"};
    EXPECT_EQ(viewMaterial(entry, true), "TracheaInside");
    EXPECT_EQ(viewMaterial(entry, false), "TracheaOutside");

    MaterialDefinition zoned;
    MaterialProperty zone;
    zone.name = "zone_squishiness";
    zone.type = MaterialPropertyType::Texture;
    zone.text = "zones.png";
    zoned.properties.push_back(zone);
    const MaterialDefinition plain;
    // "/squish" is added only when the material has a zone_squishiness property, so plain gets
    // none; "/wireframe" always comes after it.
    const struct {
        const MaterialDefinition* material;
        bool squish, wireframe;
        const char* suffix;
    } cases[] = {
        {&zoned, false, false, ""},         {&zoned, true, false, "/squish"},
        {&plain, true, false, ""},          {&zoned, false, true, "/wireframe"},
        {&zoned, true, true, "/squish/wireframe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(viewVariantSuffix(*c.material, c.squish, c.wireframe), c.suffix);
}

TEST(ScenePlan, LookUps)
{
    ModelDefinition model;
    model.materials.push_back({"Trachea", "", {}});
    model.squishAreas.push_back({"Trachea", 0.4f, 1.0f, true, {}});
    // Material names are matched case-sensitively; the squish area is returned as a pointer into
    // the model's own vector.
    EXPECT_NE(findMaterial(model, "Trachea"), nullptr);
    EXPECT_EQ(findMaterial(model, "trachea"), nullptr);
    EXPECT_EQ(findSquishArea(model, "Trachea"), &model.squishAreas[0]);
    EXPECT_EQ(findSquishArea(model, "Bronchi"), nullptr);
}

// Straight-line distance, used to check a walk that ends partway along a segment.
float distance(const Vector3& a, const Vector3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(ShotViewpoint, EyeStandsBackAlongTheCentreLine)
{
    // A trachea from y = 100 down to the carina at y = 0, and a right main bronchus starting at its end.
    std::vector<PathSegment> segments(2);
    // Segment 1 has no start point of its own; its start comes from its parent at parentFraction
    // 1, which is the trachea's end, (0, 0, 0).
    segments[0].hasStartPoint = true;
    segments[0].start = {0, 100, 0};
    segments[0].end = {0, 0, 0};
    segments[1].parent = 0;
    segments[1].parentFraction = 1.0f;
    segments[1].end = {-30, -40, 0};
    EXPECT_EQ(segmentStart(segments, 1), (Vector3{0, 0, 0}));

    // Looking into the bronchus from 20 back along the line: the walk crosses into the trachea.
    const Vector3 centre{-15, -20, 0};  // on the bronchus, 25 from its start
    Viewpoint view = areaViewpoint(segments, centre, 45.0f);
    EXPECT_EQ(view.target, centre);
    EXPECT_NEAR(view.eye.x, 0.0f, 1e-4f);
    EXPECT_NEAR(view.eye.y, 20.0f, 1e-4f);

    // A short walk stays on the bronchus.
    view = areaViewpoint(segments, centre, 10.0f);
    // A walk of 10 moves back by (0.6, 0.8) * 10, to (-9, -12, 0), still on the bronchus.
    EXPECT_NEAR(distance(view.eye, centre), 10.0f, 1e-4f);
    // A walk longer than the whole line stops at its start.
    view = areaViewpoint(segments, centre, 1000.0f);
    // The line totals 25 + 100, so a walk of 1000 is clamped at the trachea's start point.
    EXPECT_EQ(view.eye, (Vector3{0, 100, 0}));
    // Without a centre line the eye stands above the centre.
    view = areaViewpoint({}, centre, 10.0f);
    // With no segments, the eye is the centre raised by the distance along y: -20 + 10 = -10.
    EXPECT_EQ(view.eye, (Vector3{-15, -10, 0}));
}

} // namespace
} // namespace zemora
