// The lesson scene on the real renderer with a small hand-made lesson: node trees and names, materials with
// their shader constants and view variants, poses built from pose meshes (a mismatched one is left out) and
// applied only by Ogre's pose animation, out-of-range sub-mesh entries, area markers, entry points and the tissue
// caches of the meshes that get them.
#include <gtest/gtest.h>

#include "app/NamedNodes.h"
#include "app/VelmorApplication.h"
#include "app/scene/LessonScene.h"
#include "app/scene/PassMaterialListener.h"
#include "platform/LogCapture.h"
#include "sim/tissue/TissueWorld.h"

#include "../app/StagedRun.h"

#include <Ogre.h>

#include <chrono>
#include <regex>
#include <thread>

namespace zemora {
namespace {

// A 3 x 3 grid in the z = 0 plane (positions and normals in buffer 0, texture coordinates in buffer 1), lifted
// by `lift` at the centre vertex; `count` grids side by side as sub-meshes.
Ogre::MeshPtr makeGridMesh(const std::string& name, int count, float lift, int gridSize = 3)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    for (int s = 0; s < count; ++s) {
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->useSharedVertices = false;
        sub->vertexData = new Ogre::VertexData();
        Ogre::VertexDeclaration* decl = sub->vertexData->vertexDeclaration;
        decl->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        decl->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
        decl->addElement(1, 0, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES);
        std::vector<float> positions, uvs;
        const int centre = (gridSize * gridSize) / 2;
        for (int j = 0; j < gridSize; ++j)
            for (int i = 0; i < gridSize; ++i) {
                const float z = (j * gridSize + i == centre) ? lift : 0.0f;
                positions.insert(positions.end(), {float(i + 4 * s), float(j), z, 0.0f, 0.0f, 1.0f});
                uvs.insert(uvs.end(), {i * 0.5f, j * 0.5f});
            }
        const size_t vertices = static_cast<size_t>(gridSize * gridSize);
        auto vb = buffers.createVertexBuffer(24, vertices, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, true);
        vb->writeData(0, vb->getSizeInBytes(), positions.data(), true);
        auto tb = buffers.createVertexBuffer(8, vertices, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        tb->writeData(0, tb->getSizeInBytes(), uvs.data(), true);
        sub->vertexData->vertexBufferBinding->setBinding(0, vb);
        sub->vertexData->vertexBufferBinding->setBinding(1, tb);
        sub->vertexData->vertexCount = vertices;
        std::vector<Ogre::uint16> indices;
        for (int j = 0; j + 1 < gridSize; ++j)
            for (int i = 0; i + 1 < gridSize; ++i) {
                const auto a = Ogre::uint16(j * gridSize + i), b = Ogre::uint16(a + 1),
                           c = Ogre::uint16(a + gridSize), d = Ogre::uint16(c + 1);
                indices.insert(indices.end(), {a, b, d, a, d, c});
            }
        auto ib = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(),
                                            Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        ib->writeData(0, ib->getSizeInBytes(), indices.data(), true);
        sub->indexData->indexBuffer = ib;
        sub->indexData->indexCount = indices.size();
        sub->setMaterialName("Fixture/Wall");
    }
    mesh->_setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 4.0f * count, 3, 1));
    mesh->_setBoundingSphereRadius(4.0f * count);
    mesh->load();
    return mesh;
}

MaterialProperty floatProperty(const char* name, float value)
{
    MaterialProperty p;
    p.name = name;
    p.type = MaterialPropertyType::Float;
    p.value = value;
    return p;
}

MaterialProperty colourProperty(const char* name, float r, float g, float b)
{
    MaterialProperty p;
    p.name = name;
    p.type = MaterialPropertyType::Vector;
    p.vector[0] = r;
    p.vector[1] = g;
    p.vector[2] = b;
    p.vector[3] = 1.0f;
    return p;
}

// One model "Fixture" placed at (10, 0, 0): a two-sub-mesh wall with a collision mesh and pose meshes (one that
// fits, one with another layout, one missing), an entry with a sub-mesh index out of range, and a mesh without
// a collision mesh, and a mesh whose definitions cover only one of its two sub-meshes.
void makeFixtureLesson(LessonDefinition& lesson)
{
    lesson.channels = defaultChannels();
    const char letters[] = {'H', 'B', 'S'};
    for (int c = 0; c < 3; ++c) {
        lesson.channels[c].letter = letters[c];
        lesson.channels[c].index = c;
    }
    ModelPlacement placement;
    placement.file = "fixture.xml";
    placement.offset = {10.0f, 0.0f, 0.0f};
    ModelDefinition& model = placement.definition;
    model.loaded = true;
    model.name = "Fixture";
    MeshDefinition wall;
    wall.name = "Wall";
    wall.file = "fixture_wall.mesh";
    wall.physics = "fixture_collision.mesh";
    wall.subMeshes = {{0, "Wall", "Wall", "WallOutside"}, {1, "Cap", "Wall", "Wall"}, {7, "Ghost", "Wall", "Wall"}};
    wall.poseFiles = {{'B', "fixture_wall_animB.mesh"}, {'H', "fixture_wall_animH.mesh"},
                      {'S', "fixture_wall_animS.mesh"}};
    MeshDefinition plain;
    plain.name = "Plain";
    plain.file = "fixture_plain.mesh";
    plain.subMeshes = {{0, "Plain", "Matte", "Matte"}};
    // Definitions for one of its two sub-meshes: its visible entity gets no caches, its collision entity does.
    MeshDefinition partial;
    partial.name = "Partial";
    partial.file = "fixture_partial.mesh";
    partial.physics = "fixture_collision.mesh";
    partial.subMeshes = {{0, "PartialWall", "Wall", "Wall"}};
    model.meshes = {wall, plain, partial};
    model.materials = {{"Wall", "", {colourProperty("color", 0.1f, 0.2f, 0.3f), floatProperty("specular", 0.9f),
                                     floatProperty("Roughness", 1.0f)}},
                       {"WallOutside", "Wall", {colourProperty("color", 0.0f, 1.0f, 0.0f)}},
                       {"Matte", "Wall", {floatProperty("ambient_occlusion", 0.0f)}}};
    model.squishAreas = {{"Wall", 0.5f, 1.0f, true, {}}};
    lesson.scene.models = {placement};
    lesson.scene.root.models = {0};
    AreaDefinition spot;
    spot.name = "Spot";
    spot.owningModel = 0;
    spot.spheres = {{{1.0f, 2.0f, 3.0f}, 2.0f}};
    lesson.scene.areas["Spot"] = spot;
    EntryPoint mouth;
    mouth.name = "Mouth";
    mouth.model = 0;
    mouth.tipPosition = {0.0f, 0.0f, 5.0f};
    lesson.scene.entryPoints = {mouth};
    lesson.randomAreaSets["Targets"] = {{"Spot", {1.0f, 0.0f, 0.0f, 1.0f}}};
}

std::array<float, 4> fragmentConstant(const std::string& material, const std::string& name)
{
    Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material);
    std::array<float, 4> value{-1, -1, -1, -1};
    if (!m)
        return value;
    Ogre::GpuProgramParametersSharedPtr params = m->getTechnique(0)->getPass(0)->getFragmentProgramParameters();
    const Ogre::GpuConstantDefinition* def = params->_findNamedConstantDefinition(name);
    if (!def)
        return value;
    const float* at = params->getFloatPointer(def->physicalIndex);
    for (size_t i = 0; i < def->elementSize && i < 4; ++i)
        value[i] = at[i];
    return value;
}

std::vector<Ogre::Vector3> positionsOf(Ogre::VertexData* data)
{
    const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(element->getSource());
    std::vector<unsigned char> bytes(buffer->getSizeInBytes());
    buffer->readData(0, bytes.size(), bytes.data());
    std::vector<Ogre::Vector3> out;
    for (size_t v = 0; v < data->vertexCount; ++v) {
        float p[3];
        std::memcpy(p, bytes.data() + v * buffer->getVertexSize() + element->getOffset(), sizeof p);
        out.emplace_back(p[0], p[1], p[2]);
    }
    return out;
}

class LessonSceneWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(mStaged.enter()); }

    test::StagedRun mStaged;
};

TEST_F(LessonSceneWindow, FixtureLessonBuildsTreesMaterialsPosesMarkersAndCaches)
{
    VelmorApplication app;
    app.createScene();
    makeGridMesh("fixture_wall.mesh", 2, 0.0f);
    makeGridMesh("fixture_wall_animB.mesh", 2, 0.5f);
    makeGridMesh("fixture_wall_animH.mesh", 1, 0.5f);  // one sub-mesh instead of two
    // The collision mesh carries its own breathing pose under the name the visible wall's pose gets.
    makeGridMesh("fixture_collision.mesh", 1, 0.0f)->createPose(1, "Wall_B")->addVertex(0, Ogre::Vector3(0, 0, 0.75f));
    makeGridMesh("fixture_plain.mesh", 1, 0.0f);
    makeGridMesh("fixture_partial.mesh", 2, 0.0f);
    LessonDefinition lesson;
    makeFixtureLesson(lesson);

    LogCapture log;
    std::vector<std::string> steps;
    {
        LessonScene scene(*app.sceneManager(), lesson,
                          [&steps](float, const std::string& name, const std::string& detail) {
                              steps.push_back(name + "|" + detail);
                          });
        scene.build();

        // Three roots under the scene root; the model's nodes numbered from the process-wide counter.
        ASSERT_NE(scene.rootNode(), nullptr);
        EXPECT_EQ(scene.rootNode()->getName(), "LessonRootNode");
        EXPECT_EQ(scene.debugRootNode()->getName(), "LessonDebugRootNode");
        EXPECT_EQ(scene.physicsRootNode()->getName(), "LessonPhysicsRootNode");
        Ogre::SceneNode* modelRoot = scene.placementRoot(0);
        ASSERT_NE(modelRoot, nullptr);
        std::smatch number;
        const std::string rootName = modelRoot->getName();
        ASSERT_TRUE(std::regex_match(rootName, number, std::regex(R"(Fixture\.(\d+)\.Root)"))) << rootName;
        EXPECT_GE(std::stoi(number[1].str()), 271);
        EXPECT_EQ(findNamedNode("Fixture." + number[1].str() + ".DebugRoot")->getParent(), scene.debugRootNode());
        EXPECT_EQ(findNamedNode("Fixture." + number[1].str() + ".Physics")->getParent(), scene.physicsRootNode());
        EXPECT_EQ(modelRoot->_getDerivedPosition(), Ogre::Vector3(10, 0, 0));
        EXPECT_EQ(scene.nodes().size(), 6u);
        // The nameless scene is reported as the virtual environment.
        EXPECT_NE(std::find(steps.begin(), steps.end(), "VelmorApplication::buildLessonScene|Virtual Environment"),
                  steps.end());
        EXPECT_NE(std::find(steps.begin(), steps.end(), "instantiateMaterial|Fixture/Wall"), steps.end());

        // Entities: the collision entity hangs hidden under the collision tree.
        ASSERT_EQ(scene.collisionEntities().size(), 2u);
        EXPECT_FALSE(scene.collisionEntities()[0]->isVisible());
        EXPECT_EQ(scene.collisionEntities()[0]->getRenderQueueGroup(), 64);
        const std::vector<Ogre::Entity*> visible = scene.visibleEntities();
        ASSERT_EQ(visible.size(), 3u);
        Ogre::Entity* wall = visible[0];
        EXPECT_TRUE(wall->isVisible());
        EXPECT_EQ(wall->getSubEntity(0)->getMaterialName(), "Fixture/Wall");
        EXPECT_EQ(wall->getMesh()->_getSubMeshIndex("Cap"), 1);

        // Materials: the model's own material as parent, the property table as shader constants.
        EXPECT_EQ(fragmentConstant("Fixture/Wall", "color"), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 1.0f}));
        EXPECT_EQ(fragmentConstant("Fixture/Wall", "specular")[0], 0.9f);
        EXPECT_EQ(fragmentConstant("Fixture/WallOutside", "color"), (std::array<float, 4>{0.0f, 1.0f, 0.0f, 1.0f}));
        EXPECT_EQ(fragmentConstant("Fixture/WallOutside", "specular")[0], 0.9f) << "inherited from Fixture/Wall";
        EXPECT_TRUE(log.contains("Warning: Extra material property not handled \"Roughness\""));

        // Each view shows its material; the developer views use clones.
        scene.assignPassMaterials(false);
        EXPECT_EQ(wall->getSubEntity(0)->getMaterialName(), "Fixture/WallOutside");
        EXPECT_EQ(wall->getSubEntity(1)->getMaterialName(), "Fixture/Wall");
        scene.assignPassMaterials(true);
        EXPECT_EQ(wall->getSubEntity(0)->getMaterialName(), "Fixture/Wall");
        scene.assignPassMaterials(true, false, true);
        EXPECT_EQ(wall->getSubEntity(0)->getMaterialName(), "Fixture/Wall/wireframe");
        EXPECT_EQ(wall->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(0)->getPolygonMode(),
                  Ogre::PM_WIREFRAME);
        scene.assignPassMaterials(true);

        // An occlusion weight of 0 turns the plain mesh's shadow casting off; the wall keeps casting.
        EXPECT_TRUE(wall->getCastShadows());
        EXPECT_FALSE(visible[1]->getCastShadows());

        // Before each view: the scope's view always shows the inside materials, the main view only while the
        // withdrawn view applies, and its external ones again once the scope is in.
        Ogre::RenderTarget* scopeTarget = Ogre::TextureManager::getSingleton()
                                              .getByName("ScopeRenderTargetTexture", Ogre::RGN_DEFAULT)
                                              ->getBuffer()
                                              ->getRenderTarget();
        bool withdrawnView = true;
        PassMaterialListener passes(scene, *scopeTarget, [&withdrawnView] { return withdrawnView; });
        const auto render = [&passes](Ogre::Viewport* viewport) {
            Ogre::RenderTargetViewportEvent event;
            event.source = viewport;
            passes.preViewportUpdate(event);
        };
        Ogre::Viewport* mainView = app.window()->getViewport(0);
        render(mainView);
        EXPECT_EQ(wall->getSubEntity(0)->getMaterialName(), "Fixture/Wall") << "withdrawn: the inside everywhere";
        withdrawnView = false;
        render(mainView);
        EXPECT_EQ(wall->getSubEntity(0)->getMaterialName(), "Fixture/WallOutside") << "scope in: the outside";
        render(scopeTarget->getViewport(0));
        EXPECT_EQ(wall->getSubEntity(0)->getMaterialName(), "Fixture/Wall") << "the scope's view: the inside";

        // Faults: the entry beyond the mesh's sub-meshes and the pose meshes that do not fit are left out.
        EXPECT_TRUE(log.contains("ERROR: sub_mesh 7 of mesh \"fixture_wall.mesh\" does not exist (the mesh has 2)"));
        EXPECT_TRUE(log.contains("ERROR: pose mesh \"fixture_wall_animH.mesh\" does not match \"fixture_wall.mesh\" "
                                 "(1 sub-meshes instead of 2); the pose is left out."));
        EXPECT_TRUE(log.contains("ERROR: Animation target mesh doesn't exist: fixture_wall_animS.mesh"));
        EXPECT_TRUE(log.contains("INFO: material 'Wall' is using animation from the old file format."));

        // One breathing pose per sub-mesh, applied by Ogre: the influence changes, the mesh's own buffer not.
        Ogre::Mesh& mesh = *wall->getMesh();
        ASSERT_EQ(mesh.getPoseList().size(), 2u);
        EXPECT_EQ(mesh.getPoseList()[0]->getName(), "Wall_B");
        EXPECT_EQ(mesh.getPoseList()[1]->getName(), "Cap_B");
        const std::vector<Ogre::Vector3> before = positionsOf(mesh.getSubMesh(0)->vertexData);
        scene.setPoseWeights({0.7f, 0.3f, 0.0f});
        Ogre::VertexPoseKeyFrame* key =
            mesh.getAnimation("MyAnim")->getVertexTrack(1)->getVertexPoseKeyFrame(0);
        ASSERT_EQ(key->getPoseReferences().size(), 1u);
        EXPECT_FLOAT_EQ(key->getPoseReferences()[0].influence, 0.3f);
        EXPECT_EQ(positionsOf(mesh.getSubMesh(0)->vertexData), before);
        wall->_updateAnimation();
        const std::vector<Ogre::Vector3> blended =
            positionsOf(wall->getSubEntity(0)->_getSoftwareVertexAnimVertexData());
        ASSERT_EQ(blended.size(), 9u);
        EXPECT_NEAR(blended[4].z, 0.15f, 1e-5f);
        EXPECT_NEAR(blended[0].z, 0.0f, 1e-5f);

        // The area sphere in world space, its marker invisible in the marker colour; the entry point likewise.
        const std::vector<LessonScene::WorldSphere> spheres = scene.areaSpheres("Spot");
        ASSERT_EQ(spheres.size(), 1u);
        EXPECT_EQ(spheres[0].centre, Ogre::Vector3(11, 2, 3));
        EXPECT_FLOAT_EQ(spheres[0].radius, 2.0f);
        ASSERT_NE(spheres[0].marker, nullptr);
        EXPECT_FALSE(spheres[0].marker->isVisible());
        EXPECT_EQ(spheres[0].marker->getSubEntity(0)->getMaterialName(), "BasicMaterial(255,0,0,38)");
        EXPECT_TRUE(scene.areaSpheres("Elsewhere").empty());
        Ogre::Vector3 tip;
        Ogre::Quaternion orientation;
        ASSERT_TRUE(scene.entryPoint("Mouth", tip, orientation));
        EXPECT_EQ(tip, Ogre::Vector3(10, 0, 5));
        EXPECT_FALSE(scene.entryPoint("Nose", tip, orientation));

        // Tissue: the wall's collision and visible entities get caches, the partial mesh's collision entity too;
        // the plain mesh without collision mesh and the partial mesh's visible entity are left out, and logged.
        // A mesh file names its materials, which exist by the time the lesson loads it; the collision mesh made
        // in memory above gets its name now, so its cache finds the wall's soft-tissue settings.
        Ogre::MeshManager::getSingleton()
            .getByName("fixture_collision.mesh", Ogre::RGN_DEFAULT)
            ->getSubMesh(0)
            ->setMaterialName("Fixture/Wall");
        TissueWorld world(1);
        EXPECT_EQ(scene.fillTissueWorld(world, 2.5), 3);
        ASSERT_EQ(world.entityCount(), 4);
        EXPECT_TRUE(log.contains("Info: mesh \"fixture_plain.mesh\" of \"Fixture\" has no collision mesh and gets no "
                                 "tissue cache"));
        EXPECT_TRUE(log.contains("ERROR: Fixture defines Mesh \"fixture_partial.mesh\" with 1 sub-meshes, but it's "
                                 "actually got 2."));
        EXPECT_TRUE(log.contains("Info: mesh \"fixture_partial.mesh\" of \"Fixture\" is left out of the tissue world"));
        const auto allReady = [&world] {
            for (int c = 0; c < world.entityCount(); ++c)
                if (!world.isReady(c))
                    return false;
            return true;
        };
        for (int spin = 0; spin < 2000 && !allReady(); ++spin)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(allReady());
        EXPECT_TRUE(world.caches()[0]->isCollidable());
        EXPECT_FALSE(world.caches()[1]->isCollidable());
        EXPECT_EQ(world.caches()[1]->name(), "Fixture/Wall");
        // The hidden collision wall breathes with the visible one: its cache reads the pose of the entry's name.
        world.setPoseWeights({0.0f, 1.0f, 0.0f});
        EXPECT_NEAR(world.caches()[0]->getVertex(0).position.z, 0.75, 1e-6);
        EXPECT_NEAR(world.caches()[0]->getVertex(1).position.z, 0.0, 1e-6);
        for (Ogre::SceneNode* node : scene.nodes()) {
            Ogre::SceneNode* named = node;
            destroyNamedNode(named);
        }
    }
    app.destroyScene();
    for (const char* name : {"fixture_wall.mesh", "fixture_wall_animB.mesh", "fixture_wall_animH.mesh",
                             "fixture_collision.mesh", "fixture_plain.mesh", "fixture_partial.mesh"})
        Ogre::MeshManager::getSingleton().remove(name, Ogre::RGN_DEFAULT);
}

} // namespace
} // namespace zemora
