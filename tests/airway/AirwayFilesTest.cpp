// The files the generator writes, read back the way the simulator reads them.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <OGRE/OgreAnimation.h>
#include <OGRE/OgreAnimationTrack.h>
#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreMeshSerializer.h>
#include <OGRE/OgrePose.h>
#include <OGRE/OgreSubMesh.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tinyxml.h>

#include "GeneratedAirway.h"
#include "ZoneImages.h"

namespace zemora::airway::test {
namespace {

Ogre::MeshPtr readMesh(const std::string& path)
{
    std::ifstream* file = new std::ifstream(path, std::ios::binary);
    EXPECT_TRUE(file->good()) << path;
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(path, file, true));
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        path + ".read", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    Ogre::MeshSerializer().importMesh(stream, mesh.get());
    return mesh;
}

const char* const kSubMeshes[] = {"Pharynx", "Trachea", "Bronchi"};

TEST(AirwayFiles, VisualMeshCarriesMaterialsTangentsAndThreePosesPerSubMesh)
{
    const GeneratedAirway& airway = generatedAirway();
    Ogre::MeshPtr mesh = readMesh(airway.mFolder + "airway.mesh");
    ASSERT_EQ(mesh->getNumSubMeshes(), 3u);
    ASSERT_TRUE(mesh->hasAnimation("MyAnim"));
    Ogre::Animation* animation = mesh->getAnimation("MyAnim");
    std::size_t triangles = 0;
    for (unsigned short s = 0; s < 3; ++s) {
        const Ogre::SubMesh* sub = mesh->getSubMesh(s);
        EXPECT_EQ(mesh->getSubMeshNameMap().at(kSubMeshes[s]), s);
        EXPECT_EQ(sub->getMaterialName(), std::string("Airway/") + kSubMeshes[s]);
        ASSERT_FALSE(sub->useSharedVertices);
        const Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
        for (Ogre::VertexElementSemantic semantic :
             {Ogre::VES_POSITION, Ogre::VES_NORMAL, Ogre::VES_TEXTURE_COORDINATES, Ogre::VES_TANGENT})
            EXPECT_NE(declaration->findElementBySemantic(semantic), nullptr) << kSubMeshes[s] << " " << semantic;
        triangles += sub->indexData->indexCount / 3;

        const unsigned short handle = s + 1;
        ASSERT_TRUE(animation->hasVertexTrack(handle));
        EXPECT_EQ(animation->getVertexTrack(handle)->getAnimationType(), Ogre::VAT_POSE);
        std::vector<std::string> poses;
        for (const Ogre::Pose* pose : mesh->getPoseList())
            if (pose->getTarget() == handle)
                poses.push_back(pose->getName());
        const std::string name = kSubMeshes[s];
        EXPECT_EQ(poses, (std::vector<std::string>{name + "_H", name + "_B", name + "_S"}));
    }
    EXPECT_EQ(triangles, airway.mResult.mVisual.triangleCount());
    Ogre::MeshManager::getSingleton().remove(mesh);
}

TEST(AirwayFiles, PosesMoveTheTissueTheirChannelMoves)
{
    const GeneratedAirway& airway = generatedAirway();
    Ogre::MeshPtr mesh = readMesh(airway.mFolder + "airway.mesh");
    // Mean offset per (sub-mesh, channel) pose.
    std::map<std::string, Ogre::Vector3> mean;
    std::map<std::string, float> largest;
    for (const Ogre::Pose* pose : mesh->getPoseList()) {
        Ogre::Vector3 sum = Ogre::Vector3::ZERO;
        float peak = 0;
        for (const auto& [index, offset] : pose->getVertexOffsets()) {
            sum += offset;
            peak = std::max(peak, offset.length());
        }
        mean[pose->getName()] = pose->getVertexOffsets().empty() ? sum : sum / float(pose->getVertexOffsets().size());
        largest[pose->getName()] = peak;
    }
    EXPECT_GT(mean["Pharynx_S"].y, 2.0f) << "swallowing lifts the larynx";
    EXPECT_LT(mean["Bronchi_B"].y, -1.0f) << "breathing in pulls the bronchi down";
    EXPECT_GT(largest["Bronchi_H"], 0.5f) << "the heart dents the bronchi";
    for (const auto& [name, peak] : largest)
        EXPECT_LT(peak, 20.0f) << name << " moves too far";
    Ogre::MeshManager::getSingleton().remove(mesh);
}

TEST(AirwayFiles, CollisionAndPoseTargetMeshesMatchTheVisualMesh)
{
    const GeneratedAirway& airway = generatedAirway();
    Ogre::MeshPtr visual = readMesh(airway.mFolder + "airway.mesh");
    Ogre::MeshPtr collision = readMesh(airway.mFolder + "airway_collision.mesh");
    ASSERT_EQ(collision->getNumSubMeshes(), 3u);
    EXPECT_FALSE(collision->hasAnimation("MyAnim"));
    std::size_t collisionTriangles = 0;
    for (unsigned short s = 0; s < 3; ++s) {
        EXPECT_EQ(collision->getSubMesh(s)->getMaterialName(), visual->getSubMesh(s)->getMaterialName());
        collisionTriangles += collision->getSubMesh(s)->indexData->indexCount / 3;
    }
    EXPECT_EQ(collisionTriangles, airway.mResult.mCollision.triangleCount());
    EXPECT_LT(collisionTriangles, airway.mResult.mVisual.triangleCount() / 2);
    for (const char* letter : {"H", "B", "S"}) {
        Ogre::MeshPtr target = readMesh(airway.mFolder + "airway_anim" + letter + ".mesh");
        ASSERT_EQ(target->getNumSubMeshes(), 3u);
        for (unsigned short s = 0; s < 3; ++s)
            EXPECT_EQ(target->getSubMesh(s)->vertexData->vertexCount, visual->getSubMesh(s)->vertexData->vertexCount)
                << letter << " " << s;
        Ogre::MeshManager::getSingleton().remove(target);
    }
    Ogre::MeshManager::getSingleton().remove(collision);
    Ogre::MeshManager::getSingleton().remove(visual);
}

TEST(AirwayFiles, ModelDefinitionDescribesTheModel)
{
    const GeneratedAirway& airway = generatedAirway();
    TiXmlDocument document((airway.mFolder + "airway.xml").c_str());
    ASSERT_TRUE(document.LoadFile());
    const TiXmlElement* model = document.RootElement();
    ASSERT_STREQ(model->Value(), "model");
    EXPECT_STREQ(model->Attribute("name"), "Airway");
    const TiXmlElement* mesh = model->FirstChildElement("meshes")->FirstChildElement("mesh");
    EXPECT_STREQ(mesh->Attribute("file"), "airway.mesh");
    EXPECT_STREQ(mesh->Attribute("physics"), "airway_collision.mesh");
    EXPECT_STREQ(mesh->Attribute("flags"), "BLOOD,SALIVA");
    EXPECT_STREQ(mesh->Attribute("supported_anim"), "HBS");
    std::set<std::string> materials;
    for (const TiXmlElement* m = model->FirstChildElement("materials")->FirstChildElement("material"); m;
         m = m->NextSiblingElement("material"))
        materials.insert(m->Attribute("id_name"));
    int subMeshes = 0;
    for (const TiXmlElement* s = mesh->FirstChildElement("sub_mesh"); s; s = s->NextSiblingElement("sub_mesh"), ++subMeshes)
        EXPECT_TRUE(materials.count(s->Attribute("material"))) << s->Attribute("material");
    EXPECT_EQ(subMeshes, 3);

    // Path segments: explicit starts for the roots, "parent:fraction" naming an existing id otherwise.
    std::set<int> ids;
    int roots = 0, segments = 0;
    for (const TiXmlElement* s = model->FirstChildElement("velmor_path")->FirstChildElement("segment"); s;
         s = s->NextSiblingElement("segment"))
        ids.insert(std::atoi(s->Attribute("id")));
    for (const TiXmlElement* s = model->FirstChildElement("velmor_path")->FirstChildElement("segment"); s;
         s = s->NextSiblingElement("segment"), ++segments) {
        const std::string start = s->Attribute("start");
        if (start.find(':') == std::string::npos) {
            ++roots;
            EXPECT_EQ(std::count(start.begin(), start.end(), ','), 2) << start;
        } else {
            EXPECT_TRUE(ids.count(std::atoi(start.c_str()))) << start;
        }
        const std::string end = s->Attribute("end");
        EXPECT_EQ(std::count(end.begin(), end.end(), ','), 2) << end;
    }
    EXPECT_EQ(roots, 2);
    EXPECT_EQ(segments, int(airway.mResult.mTree.mBranches.size()));

    std::set<std::string> entries;
    for (const TiXmlElement* e = model->FirstChildElement("entry_points")->FirstChildElement("entry_point"); e;
         e = e->NextSiblingElement("entry_point")) {
        entries.insert(e->Attribute("id_name"));
        EXPECT_NE(e->FirstChildElement("tip_position")->Attribute("x"), nullptr);
        EXPECT_NE(e->FirstChildElement("orientation")->Attribute("yaw"), nullptr);
        double restrictAfter = 0;
        e->FirstChildElement("oxygen")->Attribute("restrict_after", &restrictAfter);
        EXPECT_GT(restrictAfter, 100.0) << "the trachea lies deeper than 10 cm";
    }
    EXPECT_EQ(entries, (std::set<std::string>{"Mouth", "Nose"}));

    int areas = 0;
    for (const TiXmlElement* a = model->FirstChildElement("areas")->FirstChildElement("area"); a;
         a = a->NextSiblingElement("area"), ++areas) {
        double radius = 0;
        a->FirstChildElement("sphere")->Attribute("radius", &radius);
        EXPECT_GT(radius, 1.0) << a->Attribute("id_name");
    }
    EXPECT_EQ(areas, 18 + 7 + 4);
}

TEST(AirwayFiles, ZoneImagesPaintTheZonesTheDefinitionNames)
{
    const GeneratedAirway& airway = generatedAirway();
    for (const TissueZones& zones : airwayZones("airway")) {
        FIBITMAP* image = FreeImage_Load(FIF_PNG, (airway.mFolder + zones.mImage).c_str());
        ASSERT_NE(image, nullptr) << zones.mImage;
        std::set<unsigned> painted;
        for (unsigned y = 0; y < FreeImage_GetHeight(image); y += 4)
            for (unsigned x = 0; x < FreeImage_GetWidth(image); x += 4) {
                RGBQUAD c;
                FreeImage_GetPixelColor(image, x, y, &c);
                painted.insert(unsigned(c.rgbRed) << 16 | unsigned(c.rgbGreen) << 8 | c.rgbBlue);
            }
        FreeImage_Unload(image);
        std::set<unsigned> defined;
        for (const SquishZone& z : zones.mZones)
            defined.insert(z.mColour);
        EXPECT_EQ(painted, defined) << zones.mImage;
    }
}

}  // namespace
}  // namespace zemora::airway::test
