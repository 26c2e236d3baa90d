// Writes a model mesh as an Ogre 1.12 binary mesh file. Needs a live OgreHeadless.
#pragma once

#include <string>

#include "ModelMesh.h"

namespace zemora::airway {

struct MeshWriteOptions {
    std::string mMaterialPrefix;  // model name + "/": sub-mesh materials are named after the model's materials
    bool mTangents = true;
    bool mPoseAnimation = true;   // "MyAnim" with poses heartbeat, breathing, swallowing per sub-mesh
    int mPoseTarget = -1;         // 0..2: write the rest shape moved by that channel at full weight instead
};

bool writeOgreMesh(const ModelMesh& model, const std::string& path, const MeshWriteOptions& options,
                   std::string& error);

}  // namespace zemora::airway
