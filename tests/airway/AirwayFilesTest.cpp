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
#include <numeric>
#include <set>
#include <sstream>
#include <tinyxml.h>

#include "GeneratedAirway.h"
#include "sim/tissue/ogre/OgreSubMeshReader.h"
#include "SurfaceTextures.h"
#include "ZoneImages.h"

namespace zemora::airway::test {
namespace {

// Loads a binary .mesh file straight from disk into a new manual mesh named after its path plus
// ".read", so the test sees exactly the bytes written. Each caller removes the mesh from the
// MeshManager afterwards, so a later test can read the same file under the same name.
Ogre::MeshPtr readMesh(const std::string& path)
{
    // The FileStreamDataStream takes ownership of this ifstream, because its last argument is
    // true, and frees it along with the stream.
    std::ifstream* file = new std::ifstream(path, std::ios::binary);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(file->good()) << path;
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(path, file, true));
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        path + ".read", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    Ogre::MeshSerializer().importMesh(stream, mesh.get());
    return mesh;
}

// The sub-mesh order the files must have: index 0 is Pharynx, 1 Trachea and 2 Bronchi. Material
// names and pose names are built from these names.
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
        // The name map must tie each name to its index, so reordering kSubMeshes breaks this
        // check.
        EXPECT_EQ(mesh->getSubMeshNameMap().at(kSubMeshes[s]), s);
        EXPECT_EQ(sub->getMaterialName(), std::string("Airway/") + kSubMeshes[s]);
        ASSERT_FALSE(sub->useSharedVertices);
        const Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
        for (Ogre::VertexElementSemantic semantic :
             {Ogre::VES_POSITION, Ogre::VES_NORMAL, Ogre::VES_TEXTURE_COORDINATES, Ogre::VES_TANGENT})
            EXPECT_NE(declaration->findElementBySemantic(semantic), nullptr) << kSubMeshes[s] << " " << semantic;
        // The seam and vocal-fold closeness the shader reads as the second texture coordinate set.
        const Ogre::VertexElement* surface = declaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES, 1);
        ASSERT_NE(surface, nullptr) << kSubMeshes[s];
        EXPECT_EQ(surface->getType(), Ogre::VET_FLOAT2);
        // Triangles are summed over the sub-meshes to compare with the generator's visual mesh
        // total.
        triangles += sub->indexData->indexCount / 3;

        // Pose tracks use handle s + 1 because Ogre keeps handle 0 for shared vertex data, and
        // each sub-mesh here has its own vertices.
        const unsigned short handle = s + 1;
        ASSERT_TRUE(animation->hasVertexTrack(handle));
        EXPECT_EQ(animation->getVertexTrack(handle)->getAnimationType(), Ogre::VAT_POSE);
        // The poses aimed at this sub-mesh must appear in H, B, S order, the order of the channel
        // letters used throughout.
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
    // The longest single vertex offset of each pose.
    std::map<std::string, float> largest;
    for (const Ogre::Pose* pose : mesh->getPoseList()) {
        Ogre::Vector3 sum = Ogre::Vector3::ZERO;
        float peak = 0;
        for (const auto& [index, offset] : pose->getVertexOffsets()) {
            sum += offset;
            peak = std::max(peak, offset.length());
        }
        // A pose with no offsets keeps a zero mean instead of dividing by zero.
        mean[pose->getName()] = pose->getVertexOffsets().empty() ? sum : sum / float(pose->getVertexOffsets().size());
        largest[pose->getName()] = peak;
    }
    // Each channel is checked on the sub-mesh it moves most plainly: a mean y above 2 for
    // swallowing, a mean y below -1 for breathing and a peak above 0.5 for the heart.
    EXPECT_GT(mean["Pharynx_S"].y, 2.0f) << "swallowing lifts the larynx";
    EXPECT_LT(mean["Bronchi_B"].y, -1.0f) << "breathing in pulls the bronchi down";
    EXPECT_GT(largest["Bronchi_H"], 0.5f) << "the heart dents the bronchi";
    // No pose may move any vertex by 20 or more.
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
    EXPECT_TRUE(collision->hasAnimation("MyAnim"));
    std::size_t collisionTriangles = 0;
    for (unsigned short s = 0; s < 3; ++s) {
        EXPECT_EQ(collision->getSubMesh(s)->getMaterialName(), visual->getSubMesh(s)->getMaterialName());
        collisionTriangles += collision->getSubMesh(s)->indexData->indexCount / 3;
    }
    EXPECT_EQ(collisionTriangles, airway.mResult.mCollision.triangleCount());
    EXPECT_LT(collisionTriangles, airway.mResult.mVisual.triangleCount() / 2);
    // Each channel also has its own pose-target mesh, and each of its sub-meshes must have the
    // same vertex count as the matching visual sub-mesh.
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

// The collision mesh read as the tissue caches read it: each sub-mesh finds its three poses under the names the
// visual mesh's poses have, and a collision vertex moves as the visual wall around it moves.
TEST(AirwayFiles, CollisionMeshBreathesWithTheVisualMesh)
{
    const GeneratedAirway& airway = generatedAirway();
    Ogre::MeshPtr visual = readMesh(airway.mFolder + "airway.mesh");
    Ogre::MeshPtr collision = readMesh(airway.mFolder + "airway_collision.mesh");
    // The letters are in the same H, B, S order as the names from posesOf, so channel c pairs
    // letter c with pose name c.
    const std::array<char, 3> letters = {'H', 'B', 'S'};
    auto posesOf = [](const std::string& subMesh) {
        return std::array<std::string, 3>{subMesh + "_H", subMesh + "_B", subMesh + "_S"};
    };
    // The visible wall's vertices and their offsets per channel, all sub-meshes together.
    std::vector<Vec3d> seenPositions;
    std::array<std::vector<Vec3d>, 3> seenOffsets;
    for (unsigned short s = 0; s < 3; ++s) {
        MeshGeometry seen;
        // The same reader the tissue code uses fills the positions and one offset list per
        // channel.
        ASSERT_TRUE(readSubMeshGeometry(*visual, s, posesOf(kSubMeshes[s]), letters, seen));
        // The vertices of all visual sub-meshes are concatenated, so each sub-mesh's vertex
        // indices are shifted by the number of vertices before it.
        const std::size_t first = seenPositions.size();
        seenPositions.insert(seenPositions.end(), seen.positions.begin(), seen.positions.end());
        for (int c = 0; c < 3; ++c) {
            // Each channel's list grows to the new total, and vertices that a pose does not list
            // keep the default Vec3d.
            seenOffsets[c].resize(seenPositions.size());
            for (const auto& [vertex, offset] : seen.poses[c].offsets)
                seenOffsets[c][first + vertex] = offset;
        }
    }
    for (unsigned short s = 0; s < 3; ++s) {
        const std::string name = kSubMeshes[s];
        MeshGeometry felt;
        ASSERT_TRUE(readSubMeshGeometry(*collision, s, posesOf(name), letters, felt));
        // Fails only when all three channels leave this collision sub-mesh without any offsets.
        ASSERT_FALSE(felt.poses[0].offsets.empty() && felt.poses[1].offsets.empty() && felt.poses[2].offsets.empty())
            << name << " does not move at all";
        std::array<std::vector<Vec3d>, 3> feltOffsets;
        for (int c = 0; c < 3; ++c) {
            // Pose names must come back in the requested order, because channels are compared by
            // index.
            ASSERT_EQ(felt.poses[c].name, posesOf(name)[c]);
            feltOffsets[c].assign(felt.positions.size(), Vec3d{});
            for (const auto& [vertex, offset] : felt.poses[c].offsets)
                feltOffsets[c][vertex] = offset;
        }
        // Every 211th collision vertex is sampled, with a brute-force nearest search over all
        // visual vertices, which keeps the cost of the test bounded.
        for (std::size_t v = 0; v < felt.positions.size(); v += 211) {
            std::size_t nearest = 0;
            double best = 1e30;
            for (std::size_t w = 0; w < seenPositions.size(); ++w) {
                const double d = length(seenPositions[w] - felt.positions[v]);
                if (d < best) {
                    best = d;
                    nearest = w;
                }
            }
            // The visual wall's flat stretches are merged into large triangles: its corners lie up to a few
            // millimetres apart there, while the collision wall is meshed uniformly.
            ASSERT_LT(best, 2.0) << name << " collision vertex " << v << " lies off the visual wall";
            for (int c = 0; c < 3; ++c)
                // The channels move neighbouring tissue alike: their offsets change by well under a
                // millimetre per millimetre along the wall.
                EXPECT_LT(length(feltOffsets[c][v] - seenOffsets[c][nearest]), 0.5 + 0.5 * best)
                    << name << " vertex " << v << " channel " << letters[c];
        }
    }
    Ogre::MeshManager::getSingleton().remove(collision);
    Ogre::MeshManager::getSingleton().remove(visual);
}

// The vessel map is a network: most vessel pixels belong to a few long, connected, branching vessels rather than
// to separate dashes.
TEST(AirwayFiles, VesselMapShowsABranchingNetwork)
{
    // The maps are built in memory so the float vessel cover can be examined directly; the PNG on
    // disk is only checked for its size below.
    const SurfaceTextures maps = makeSurfaceTextures(1);
    const int width = maps.mVessels.mWidth, height = maps.mVessels.mHeight;
    // A pixel counts as vessel when its cover exceeds 0.3; the cover is stored row by row.
    const auto isVessel = [&](int x, int y) { return maps.mVesselCover[std::size_t(y) * width + x] > 0.3f; };
    std::vector<int> component(std::size_t(width) * height, -1);
    std::vector<std::size_t> sizes;
    std::vector<int> spans;  // extent along the airway, pixels
    std::size_t vesselPixels = 0;
    // Flood-fills from each vessel pixel not yet labelled, using an explicit stack over the four
    // neighbours. This gives every connected vessel an id, a pixel count and a vertical extent.
    for (int y0 = 0; y0 < height; ++y0)
        for (int x0 = 0; x0 < width; ++x0) {
            if (!isVessel(x0, y0) || component[std::size_t(y0) * width + x0] >= 0)
                continue;
            const int id = static_cast<int>(sizes.size());
            std::vector<std::pair<int, int>> stack = {{x0, y0}};
            // Pixels are labelled when pushed, not when popped, so none is pushed twice.
            component[std::size_t(y0) * width + x0] = id;
            std::size_t size = 0;
            int low = y0, high = y0;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++size;
                low = std::min(low, y);
                high = std::max(high, y);
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height || !isVessel(nx, ny) ||
                        component[std::size_t(ny) * width + nx] >= 0)
                        continue;
                    component[std::size_t(ny) * width + nx] = id;
                    stack.emplace_back(nx, ny);
                }
            }
            sizes.push_back(size);
            // The span is high minus low, so a vessel one row tall has span 0.
            spans.push_back(high - low);
            vesselPixels += size;
        }
    // Vessels must cover between 3% and 35% of the map, so that they neither are sparse nor flood
    // it.
    const double cover = double(vesselPixels) / (double(width) * height);
    EXPECT_GT(cover, 0.03);
    EXPECT_LT(cover, 0.35);
    // The ten largest vessel trees hold most of the network, and the three largest run for centimetres (ten
    // pixels a millimetre).
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    // At least ten vessels must exist before the ten largest are summed.
    ASSERT_GE(order.size(), 10u);
    std::size_t largest = 0;
    for (std::size_t k = 0; k < 10; ++k)
        largest += sizes[order[k]];
    EXPECT_GT(double(largest) / vesselPixels, 0.5);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_GT(spans[order[k]], 200) << "vessel " << k;

    // The map is written beside the zone images and named by every tissue's material.
    const GeneratedAirway& airway = generatedAirway();
    // Only the PNG's width and height are compared with the in-memory map.
    for (const char* name : {"airway_vessels.png"}) {
        FIBITMAP* image = FreeImage_Load(FIF_PNG, (airway.mFolder + name).c_str());
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(int(FreeImage_GetWidth(image)), width);
        EXPECT_EQ(int(FreeImage_GetHeight(image)), height);
        FreeImage_Unload(image);
    }
    TiXmlDocument document((airway.mFolder + "airway.xml").c_str());
    ASSERT_TRUE(document.LoadFile());
    int vesselMaps = 0;
    // Walks every property of every material; a property counts when its id_name is "color" and
    // its texture is the vessel map.
    for (const TiXmlElement* m = document.RootElement()->FirstChildElement("materials")->FirstChildElement("material");
         m; m = m->NextSiblingElement("material"))
        for (const TiXmlElement* p = m->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
            const char* texture = p->Attribute("texture");
            vesselMaps += texture && std::string(p->Attribute("id_name")) == "color" &&
                          std::string(texture) == "airway_vessels.png";
        }
    EXPECT_EQ(vesselMaps, 3);
}

TEST(AirwayFiles, ModelDefinitionDescribesTheModel)
{
    const GeneratedAirway& airway = generatedAirway();
    TiXmlDocument document((airway.mFolder + "airway.xml").c_str());
    ASSERT_TRUE(document.LoadFile());
    const TiXmlElement* model = document.RootElement();
    // Asserted first because the rest of the test walks the children of this element.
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
    // Every sub-mesh must name a material from the materials list, and there must be three
    // sub-meshes.
    for (const TiXmlElement* s = mesh->FirstChildElement("sub_mesh"); s; s = s->NextSiblingElement("sub_mesh"), ++subMeshes)
        EXPECT_TRUE(materials.count(s->Attribute("material"))) << s->Attribute("material");
    EXPECT_EQ(subMeshes, 3);

    // Path segments: explicit starts for the roots, "parent:fraction" naming an existing id otherwise.
    std::set<int> ids;
    int roots = 0, segments = 0;
    // This is the first of two passes: all segment ids are collected first, so a start may name a
    // segment that comes later in the file.
    for (const TiXmlElement* s = model->FirstChildElement("velmor_path")->FirstChildElement("segment"); s;
         s = s->NextSiblingElement("segment"))
        ids.insert(std::atoi(s->Attribute("id")));
    for (const TiXmlElement* s = model->FirstChildElement("velmor_path")->FirstChildElement("segment"); s;
         s = s->NextSiblingElement("segment"), ++segments) {
        const std::string start = s->Attribute("start");
        if (start.find(':') == std::string::npos) {
            ++roots;
            // A root's start is an explicit point of three comma-separated coordinates, hence two
            // commas.
            EXPECT_EQ(std::count(start.begin(), start.end(), ','), 2) << start;
        } else {
            // atoi reads the digits before the colon, so "4:0.5" checks id 4.
            EXPECT_TRUE(ids.count(std::atoi(start.c_str()))) << start;
        }
        const std::string end = s->Attribute("end");
        EXPECT_EQ(std::count(end.begin(), end.end(), ','), 2) << end;
    }
    EXPECT_EQ(roots, 2);
    // One path segment per branch of the generated tree.
    EXPECT_EQ(segments, int(airway.mResult.mTree.mBranches.size()));

    std::set<std::string> entries;
    for (const TiXmlElement* e = model->FirstChildElement("entry_points")->FirstChildElement("entry_point"); e;
         e = e->NextSiblingElement("entry_point")) {
        entries.insert(e->Attribute("id_name"));
        EXPECT_NE(e->FirstChildElement("tip_position")->Attribute("x"), nullptr);
        EXPECT_NE(e->FirstChildElement("orientation")->Attribute("yaw"), nullptr);
        double restrictAfter = 0;
        // This overload sets restrictAfter only when the attribute is present, so a missing
        // attribute leaves 0 and fails the check.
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
    // For each tissue's zone image, the set of colours painted must equal the set of zone colours
    // defined, with no more and no fewer.
    for (const TissueZones& zones : airwayZones("airway")) {
        FIBITMAP* image = FreeImage_Load(FIF_PNG, (airway.mFolder + zones.mImage).c_str());
        ASSERT_NE(image, nullptr) << zones.mImage;
        std::set<unsigned> painted;
        // Every fourth pixel in each direction is sampled, so a zone narrower than four pixels can
        // go unseen.
        for (unsigned y = 0; y < FreeImage_GetHeight(image); y += 4)
            for (unsigned x = 0; x < FreeImage_GetWidth(image); x += 4) {
                RGBQUAD c;
                FreeImage_GetPixelColor(image, x, y, &c);
                // Packed as red << 16 | green << 8 | blue, the form the comparison expects each
                // zone's mColour to have.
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
