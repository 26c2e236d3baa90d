#include "HeadlessOgre.h"

#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreMeshSerializer.h>

#include <fstream>

namespace zemora {

Ogre::MeshPtr HeadlessOgre::importMesh(const std::string& path, const std::string& name, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return {};
    }
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(path, &file, false));
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
    try {
        Ogre::MeshSerializer().importMesh(stream, mesh.get());
    } catch (const Ogre::Exception& e) {
        error = path + ": " + e.getDescription();
        Ogre::MeshManager::getSingleton().remove(mesh);
        return {};
    }
    return mesh;
}

} // namespace zemora
