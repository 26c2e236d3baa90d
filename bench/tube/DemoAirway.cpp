#include "DemoAirway.h"

#include "HeadlessOgre.h"
#include "content/LessonDefinition.h"
#include "content/PhysiologyChannels.h"
#include "content/SceneDefinition.h"
#include "sim/tissue/ogre/OgreSubMeshReader.h"

namespace zemora {

namespace {

bool readMesh(const std::string& path, std::vector<MeshGeometry>& out, std::string& error)
{
    HeadlessOgre ogre;
    const Ogre::MeshPtr mesh = ogre.importMesh(path, "DemoAirway", error);
    if (!mesh)
        return false;
    for (unsigned short i = 0; i < mesh->getNumSubMeshes(); ++i) {
        MeshGeometry geometry;
        if (readSubMeshGeometry(*mesh, i, {}, {'H', 'B', 'S'}, geometry))
            out.push_back(std::move(geometry));
    }
    return !out.empty();
}

} // namespace

DemoAirway loadDemoAirway(const std::string& stage)
{
    DemoAirway airway;
    SceneDefinition& scene = airway.scene;
    scene.models.resize(1);
    scene.models[0].file = "airway.xml";
    if (!loadModelDefinition(scene, 0, defaultChannels(), stage + "/media/models/") || scene.entryPoints.empty()) {
        airway.error = "no airway model definition with entry points in " + stage + "/media/models/";
        return airway;
    }
    const MeshDefinition& mesh = scene.models[0].definition.meshes.at(0);
    const std::string collision = mesh.physics.empty() ? mesh.file : mesh.physics;
    if (!readMesh(stage + "/media/meshes/General/" + collision, airway.subMeshes, airway.error))
        return airway;
    if (!loadScopeDefinition(airway.scope, stage + "/media/scopes/", "standard_5mm.xml", ScopeViewSettings{})) {
        airway.error = "the standard scope cannot be read from " + stage + "/media/scopes/";
        return airway;
    }
    const EntryPoint& mouth = scene.entryPoints[0];
    airway.entryPosition = {mouth.tipPosition.x, mouth.tipPosition.y, mouth.tipPosition.z};
    airway.entryOrientation = {mouth.orientation.w, mouth.orientation.x, mouth.orientation.y, mouth.orientation.z};
    return airway;
}

TriangleMesh toTriangleMesh(const std::vector<MeshGeometry>& parts)
{
    TriangleMesh all;
    for (const MeshGeometry& g : parts) {
        TriangleMesh part;
        part.positions = g.positions;
        part.normals = g.normals;
        for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3)
            part.triangles.push_back({g.indices[i], g.indices[i + 1], g.indices[i + 2]});
        all.append(part);
    }
    return all;
}

} // namespace zemora
