/*
 * Tests for building a scene from XML. loadScene parses the text with TinyXML and passes the root
 * element to loadSceneDefinition, together with the default physiology channels and the fixture's
 * models folder. Each model file is read from a signed .model file into mScene.models. A model
 * nested inside an area is appended during its parent's load, so placement indices follow load
 * order. Areas, path segments and entry points are gathered into mScene and refer to models by
 * those indices. Two fixture-free tests cover pose file naming and channel loading.
 */
#include "ContentFixture.h"

#include <tinyxml.h>

#include "content/SceneDefinition.h"

using namespace zemora;
using namespace zemora::test;

class SceneTest : public ContentTest {
protected:
    // The ASSERT only returns from this helper, so a parse failure leaves the test running on an
    // empty mScene.
    void loadScene(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        ASSERT_NE(document.RootElement(), nullptr);
        loadSceneDefinition(mScene, document.RootElement(), defaultChannels(), path("models"));
    }
    SceneDefinition mScene;
};

TEST_F(SceneTest, ModelDefinitionFile)
{
    // Of the three sub_mesh elements only one is expected to survive. The unknown flag FOO and the
    // spaces in the flag list must not stop BLOOD and SALIVA from being set.
    writeSigned("models/lung.model", R"(<model name="Lung">
      <meshes>
        <mesh id_name="Main" file="throat.mesh" physics="soft" flags="BLOOD, FOO,SALIVA" supported_anim="BS">
          <sub_mesh id_index="0" assign_name="wall" material="Mucosa"/>
          <sub_mesh id_index="1" assign_name="x" id_name="ignored"/>
          <sub_mesh assign_name="no index"/>
        </mesh>
        <mesh id_name="Plain" file="plain"/>
      </meshes>
      <materials><material id_name="Mucosa" parent="Base">
        <property id_name="a" float="0.5" texture="t.png"/><property id_name="b" texture="t.png"/>
        <property id_name="c" vector_displacement_map="d"/><property id_name="d" red="1" green="0" blue="0"/>
        <property id_name="e" x="1" y="2" z="3"/><property id_name="f"/></material></materials>
      <squishiness>
        <squish_area id_material="Mucosa" default_value="0.3" collidable="false">
          <squish_zone name="z1"/><squish_zone name="z2" value="0.9" solver="SHEET" id_color="#FF0000"/>
          <squish_zone name="z3" solver="JELLY"/>
        </squish_area>
        <squish_area id_material="Mucosa" default_collision_factor="2"><squish_zone name="z4"/></squish_area>
        <squish_area><squish_zone/></squish_area>
      </squishiness>
    </model>)");
    // A single scale value is applied to all three axes.
    loadScene(R"(<scene><model file="lung.model" scale="2" yaw="0" pitch="0" roll="0"/></scene>)");
    ASSERT_EQ(mScene.models.size(), 1u);
    const ModelPlacement& p = mScene.models[0];
    EXPECT_EQ(p.scale, (Vector3{2, 2, 2}));
    const ModelDefinition& m = p.definition;
    EXPECT_TRUE(m.loaded);
    EXPECT_EQ(m.name, "Lung");
    ASSERT_EQ(m.meshes.size(), 2u);
    const MeshDefinition& main = m.meshes[0];
    EXPECT_TRUE(main.blood);
    EXPECT_TRUE(main.saliva);
    ASSERT_EQ(main.subMeshes.size(), 1u);
    EXPECT_EQ(main.subMeshes[0].material, "Mucosa");
    // Each supported_anim letter gives the mesh file's stem plus "_anim", the letter and ".mesh",
    // so throat.mesh with "BS" gives throat_animB.mesh and throat_animS.mesh.
    EXPECT_EQ(main.poseFiles, (std::map<char, std::string>{{'B', "throat_animB.mesh"}, {'S', "throat_animS.mesh"}}));
    EXPECT_TRUE(m.meshes[1].poseFiles.empty());

    ASSERT_EQ(m.materials.size(), 1u);
    const auto& props = m.materials[0].properties;
    // Property f has no value attribute and is dropped, which leaves five properties in file
    // order.
    ASSERT_EQ(props.size(), 5u);  // "f" has no value form
    EXPECT_EQ(props[0].type, MaterialPropertyType::Float);  // float wins over texture
    EXPECT_EQ(props[1].type, MaterialPropertyType::Texture);
    EXPECT_EQ(props[2].type, MaterialPropertyType::VectorDisplacementMap);
    EXPECT_EQ(props[3].type, MaterialPropertyType::Vector);
    // Property e gives x, y and z; the fourth component is expected to be 1.
    EXPECT_EQ(props[4].vector[3], 1.0f);

    // The second area for Mucosa adds its zone z4 and its collision factor to the first. The third
    // area names no material and its unnamed zone is not counted, giving one area with zones z1 to
    // z4.
    ASSERT_EQ(m.squishAreas.size(), 1u);  // a second area for one material updates it
    const SquishArea& s = m.squishAreas[0];
    EXPECT_FALSE(s.collidable);
    ASSERT_EQ(s.zones.size(), 4u);
    // z1 has no value, so it takes the area's default_value of 0.3.
    EXPECT_FLOAT_EQ(s.zones[0].value, 0.3f);  // the area's default value
    EXPECT_EQ(s.zones[1].solver, SolverFlavour::Sheet);
    // "#FF0000" becomes red with full alpha.
    EXPECT_EQ(s.zones[1].colour, (Colour{1, 0, 0, 1}));
    // The unknown solver JELLY is logged and the zone falls back to Default instead of being
    // dropped.
    EXPECT_EQ(s.zones[2].solver, SolverFlavour::Default);
    EXPECT_FLOAT_EQ(s.zones[3].collisionFactor, 2.0f);
    EXPECT_TRUE(mLog.contains("Error: Invalid solverflavor when parsing squishiness solver: JELLY"));
}

TEST_F(SceneTest, AreasPathAndEntryPoints)
{
    // A start of "id:fraction" links a segment to another segment by id; a start of "x,y,z" gives
    // a start point. Child points to Trunk, declared after it. Orphan names a missing id 7, and
    // Loop names itself.
    writeSigned("models/tree.model", R"(<model name="Tree">
      <areas>
        <area id_name="One" x="1" y="2" z="3" radius="4"/>
        <area id_name="Two" x="9" y="9" z="9" radius="9"><sphere x="0" y="0" z="0" radius="1"/>
          <sphere x="2" y="0" z="0" radius="1"/><model file="tag.model"/></area>
      </areas>
      <velmor_path>
        <segment id="1" name="Child" start="3:0.5" end="0,0,1"/>
        <segment id="2" name="Orphan" start="7:0.5" end="0,0,2"/>
        <segment id="3" name="Trunk" start="0,0,0" end="0,0,10"/>
        <segment id="4" name="Loop" start="4:0.5" end="0,0,3"/>
      </velmor_path>
      <entry_points><entry_point id_name="Mouth"><tip_position x="1" y="2" z="3"/><fog none_before="50"/>
        <oxygen restrict_after="20"/></entry_point></entry_points>
    </model>)");
    writeSigned("models/tag.model", R"(<model name="Tag"/>)");
    // missing.model has no file, yet it still adds a placement, only unloaded, so later indices
    // stay in file order.
    loadScene(R"(<scene name="root"><offset x="5" y="0" z="0"/><node name="n"><model file="tree.model"/>
                 <model file="missing.model"/></node></scene>)");
    ASSERT_EQ(mScene.root.children.size(), 1u);
    EXPECT_EQ(mScene.root.offset, (Vector3{5, 0, 0}));
    ASSERT_EQ(mScene.models.size(), 3u);  // tree, the tag inside its area, then the missing one
    EXPECT_EQ(mScene.models[1].definition.name, "Tag");
    // Area Two's spheres are centred at (0,0,0) and (2,0,0); their mean (1,0,0) becomes the offset
    // of the model attached to the area.
    EXPECT_EQ(mScene.models[1].offset, (Vector3{1, 0, 0}));  // mean of the area's sphere centres
    EXPECT_FALSE(mScene.models[2].definition.loaded);

    ASSERT_EQ(mScene.areas.count("One"), 1u);
    ASSERT_EQ(mScene.areas["One"].spheres.size(), 1u);
    EXPECT_FLOAT_EQ(mScene.areas["One"].spheres[0].radius, 4.0f);
    // When spheres are given as children, the area's own radius and position add no sphere. Area
    // One has no children, so its attributes form its single sphere of radius 4.
    EXPECT_EQ(mScene.areas["Two"].spheres.size(), 2u);
    // attachedModels and owningModel are indices into mScene.models: 1 is Tag and 0 is Tree.
    EXPECT_EQ(mScene.areas["Two"].attachedModels, std::vector<int>{1});
    EXPECT_EQ(mScene.areas["Two"].owningModel, 0);

    ASSERT_EQ(mScene.segments.size(), 4u);
    // The parent is stored as an index into segments, not as an id: Trunk with id 3 sits at index
    // 2, and the fraction 0.5 comes from "3:0.5".
    EXPECT_EQ(mScene.segments[0].parent, 2);  // parent declared later in the file
    EXPECT_FLOAT_EQ(mScene.segments[0].parentFraction, 0.5f);
    EXPECT_EQ(mScene.segments[1].parent, -1);
    // An unresolved parent leaves the segment with neither a parent nor a start point.
    EXPECT_FALSE(mScene.segments[1].hasStartPoint);
    EXPECT_TRUE(mScene.segments[2].hasStartPoint);
    EXPECT_EQ(mScene.segments[2].end, (Vector3{0, 0, 10}));
    EXPECT_EQ(mScene.segments[3].parent, -1);  // a segment cannot start on itself
    EXPECT_TRUE(mLog.contains("would start on itself"));

    ASSERT_EQ(mScene.entryPoints.size(), 1u);
    EXPECT_EQ(mScene.entryPoints[0].tipPosition, (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(mScene.entryPoints[0].fogNoneBefore, 50.0f);
    EXPECT_FLOAT_EQ(mScene.entryPoints[0].oxygenRestrictAfter, 20.0f);
    EXPECT_EQ(mScene.entryPoints[0].model, 0);
    // findEntryPoint returns the index into entryPoints, or -1 for an unknown name.
    EXPECT_EQ(mScene.findEntryPoint("Mouth"), 0);
    EXPECT_EQ(mScene.findEntryPoint("Nose"), -1);
}

TEST_F(SceneTest, ModelInsideItselfStopsWithAnError)
{
    // The model puts itself inside its own area. Loading records a second, unloaded placement,
    // logs an error and stops instead of recursing.
    writeSigned("models/nest.model", R"(<model name="Nest"><areas><area id_name="A"><model file="nest.model"/>
        </area></areas></model>)");
    loadScene(R"(<scene><model file="nest.model"/></scene>)");
    ASSERT_EQ(mScene.models.size(), 2u);
    EXPECT_TRUE(mScene.models[0].definition.loaded);
    EXPECT_FALSE(mScene.models[1].definition.loaded);
    EXPECT_TRUE(mLog.contains("is placed inside itself"));
}

TEST(PhysiologyChannels, PoseFileNames)
{
    // Each case gives a supported_anim string, a mesh file name and the expected letter-to-file
    // map.
    const struct {
        const char* anim;
        const char* mesh;
        std::map<char, std::string> expected;
    } cases[] = {
        {"", "a.mesh", {}},
        {"BS", "throat.mesh", {{'B', "throat_animB.mesh"}, {'S', "throat_animS.mesh"}}},
        {"H", "heart", {{'H', "heart_animH.mesh"}}},
        {"HBS", "x.mesh.bak", {{'H', "x_animH.mesh"}, {'B', "x_animB.mesh"}, {'S', "x_animS.mesh"}}},
        {"hq", "x.mesh", {}},
    };
    for (const auto& c : cases) {
        std::map<char, std::string> files;
        assignPoseFiles(c.anim, c.mesh, defaultChannels(), files);
        EXPECT_EQ(files, c.expected) << c.anim << " " << c.mesh;
    }
}

// Each case gives channel XML and the expected magnitude and period of channel 0, the heartbeat.
TEST(PhysiologyChannels, PeriodsAndBadRates)
{
    const struct {
        const char* xml;
        float magnitude, period;
    } cases[] = {
        {R"(<a><channel id_name="Heartbeat" magnitude="1" cycle_bpm="60"/></a>)", 1, 1},
        {R"(<a><channel id_name="Heartbeat" magnitude="1" cycle_bpm="0"/></a>)", 1, 1},
        {R"(<a><channel id_name="Heartbeat" magnitude="1" cycle_seconds="0" cycle_bpm="30"/></a>)", 1, 2},
        {R"(<a><channel id_name="Heartbeat" magnitude="2" cycle_seconds="3" cycle_bpm="30"/></a>)", 2, 3},
        {R"(<a><channel id_name="heartbeat" magnitude="2"/></a>)", 0, 1},
    };
    for (const auto& c : cases) {
        TiXmlDocument document;
        document.Parse(c.xml);
        const PhysiologyChannels channels = loadChannels(document.RootElement());
        EXPECT_FLOAT_EQ(channels[0].magnitude, c.magnitude) << c.xml;
        EXPECT_FLOAT_EQ(channels[0].cycleSeconds, c.period) << c.xml;
    }
    // A null element returns the default channels; channel 2 is Swallowing, with the letter S used
    // for pose files.
    EXPECT_EQ(loadChannels(nullptr)[2].name, "Swallowing");
    EXPECT_EQ(loadChannels(nullptr)[2].letter, 'S');
}
