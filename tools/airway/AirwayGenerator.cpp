#include "AirwayGenerator.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "AirwayField.h"
#include "MeshWriter.h"
#include "ModelDefinition.h"
#include "SurfaceTextures.h"
#include "ZoneImages.h"

namespace zemora::airway {

namespace {

bool writeText(const std::string& path, const std::string& text, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out)
        error = path + ": cannot be written";
    return static_cast<bool>(out);
}

}  // namespace

bool buildAirway(const AirwayParameters& parameters, unsigned seed, GeneratorResult& result, std::string& error)
{
    const auto started = std::chrono::steady_clock::now();
    const double voxel = parameters.value("voxel_size", 0.3);
    if (voxel < 0.05 || voxel > 2.0) {
        error = "voxel_size must lie between 0.05 and 2 mm";
        return false;
    }
    result.mTree = buildAirwayTree(parameters, seed);
    // The grid is filled box by box; refuse a layout whose boxes would take hours or all memory.
    double voxels = 0;
    for (const Branch& b : result.mTree.mBranches) {
        const double reach = 2.0 * (std::max(b.mStartRadius, b.mEndRadius) * std::max(b.mLateralScale, b.mOtherScale) +
                                    b.mBlend + 1.0);
        voxels += (b.length() + reach) * reach * reach / (voxel * voxel * voxel);
    }
    if (voxels > 4e9) {
        error = "the airway is too large for voxel_size " + std::to_string(voxel) + " mm";
        return false;
    }
    openvdb::initialize();
    const openvdb::FloatGrid::Ptr grid = buildLumenGrid(result.mTree, voxel);
    // OpenVDB's adaptive meshing keeps the wall manifold and closed while it merges flat stretches.
    result.mVisual = extractWall(*grid, result.mTree, parameters.value("visual_adaptivity", 0.03));
    if (result.mVisual.triangleCount() == 0) {
        error = "the parameters produce no airway surface";
        return false;
    }
    smoothWall(result.mVisual, static_cast<int>(std::clamp(parameters.value("visual_smoothing", 0.0), 0.0, 50.0)));
    // The tube meets the wall at the collision mesh's vertices, so that mesh is meshed uniformly from a coarser
    // grid: every point of its wall lies within about a voxel of a vertex. A simplified surface leaves long
    // slivers on flat stretches, with wall points millimetres from any vertex, where the tube passes through.
    const double collisionVoxel = parameters.value("collision_voxel_size", 1.2);
    if (collisionVoxel < voxel || collisionVoxel > 2.0) {
        error = "collision_voxel_size must lie between voxel_size and 2 mm";
        return false;
    }
    result.mCollision = extractWall(*buildLumenGrid(result.mTree, collisionVoxel), result.mTree, 0.0);
    result.mSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return true;
}

bool generateAirway(const GeneratorOptions& options, GeneratorResult& result, std::string& error)
{
    AirwayParameters parameters;
    if (!loadAirwayParameters(options.mParameterFile, parameters, error))
        return false;
    if (!buildAirway(parameters, options.mSeed, result, error))
        return false;
    for (const std::string& folder : {options.mMeshFolder, options.mTextureFolder, options.mModelFolder}) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    const std::string meshes = options.mMeshFolder + "/";
    const ModelMesh visual = buildModelMesh(result.mVisual, result.mTree, true);
    // The collision mesh carries the same poses, so the walls the tube meets move with the walls it sees.
    const ModelMesh collision = buildModelMesh(result.mCollision, result.mTree, true);

    MeshWriteOptions write;
    write.mMaterialPrefix = options.mModelName + "/";
    if (!writeOgreMesh(visual, meshes + options.mName + ".mesh", write, error))
        return false;
    // Pose targets by channel letter, for loaders that build the poses from separate files.
    const char letters[PoseChannelCount] = {'H', 'B', 'S'};
    for (int c = 0; c < PoseChannelCount; ++c) {
        MeshWriteOptions target = write;
        target.mPoseTarget = c;
        target.mPoseAnimation = false;
        if (!writeOgreMesh(visual, meshes + options.mName + "_anim" + letters[c] + ".mesh", target, error))
            return false;
    }
    if (!writeOgreMesh(collision, meshes + options.mName + "_collision.mesh", write, error))
        return false;

    const std::vector<TissueZones> zones = airwayZones(options.mName);
    for (const TissueZones& z : zones)
        if (!writeZoneImage(z, result.mTree, options.mTextureFolder + "/" + z.mImage, error))
            return false;
    ModelFiles files;
    files.mVesselMap = options.mName + "_vessels.png";
    const SurfaceTextures surface = makeSurfaceTextures(options.mSeed);
    if (!writePng(surface.mVessels, options.mTextureFolder + "/" + files.mVesselMap, error))
        return false;
    files.mModelName = options.mModelName;
    files.mVisualMesh = options.mName + ".mesh";
    files.mCollisionMesh = options.mName + "_collision.mesh";
    return writeText(options.mModelFolder + "/" + options.mName + ".xml",
                     modelDefinitionXml(result.mTree, files, zones), error);
}

}  // namespace zemora::airway
