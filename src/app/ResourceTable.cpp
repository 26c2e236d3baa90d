/*
 * Builds the ordered list of resource locations: fixed general folders, then folders named by the
 * quality settings under one relative media root, then every pack archive in the pack folder.
 * listPacks scans that one folder without throwing, and resourceTable appends its results after
 * all file-system entries.
 */
#include "app/ResourceTable.h"

#include "platform/Log.h"

#include <filesystem>

namespace zemora {

std::vector<std::string> listPacks(const std::string& folder)
{
    std::vector<std::string> packs;
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable folder from throwing, so the caller
    // just gets an empty list and no packs.
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        logFormat("Warning: no pack folder \"%s\": %s", folder.c_str(), ec.message().c_str());
        return packs;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".oa")
            packs.push_back(it->path().string());
    return packs;
}

std::vector<ResourceLocation> resourceTable(const QualityFolders& folders, const std::string& packFolder)
{
    const std::string media = "../../media/";
    std::vector<ResourceLocation> table;
    const auto add = [&table](const std::string& location) { table.push_back({"General", "FileSystem", location}); };
    add(media + "meshes/General");
    add(media + "textures/General");
    add(media + "materials/General");
    add(media + "meshes/" + folders.meshes);
    add(media + "textures/" + folders.textures);
    add(media + "materials/" + folders.materials);
    // For meshes "High" and textures "Low", these last two give
    // "../../media/textures/General/mesh-High" and "../../media/textures/Low/mesh-High".
    add(media + "textures/General/mesh-" + folders.meshes);
    add(media + "textures/" + folders.textures + "/mesh-" + folders.meshes);
    // Packs get the archive type kPackArchiveType instead of "FileSystem".
    for (const std::string& pack : listPacks(packFolder))
        table.push_back({"General", kPackArchiveType, pack});
    return table;
}

} // namespace zemora
