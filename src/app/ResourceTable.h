#pragma once
// The built-in resource locations in the order they are added: the general and quality folders of meshes,
// textures and materials, then the scrambled packs of the pack folder.
#include "app/QualitySettings.h"

#include <string>
#include <vector>

namespace zemora {

struct ResourceLocation {
    std::string group;
    std::string type;
    std::string location;
};

constexpr const char* kPackFolder = "../../media/packs";
constexpr const char* kPackArchiveType = "OA";

// Regular files of the folder whose name ends in ".oa" exactly (".OA" is not a pack), in directory order.
std::vector<std::string> listPacks(const std::string& folder);

std::vector<ResourceLocation> resourceTable(const QualityFolders& folders, const std::string& packFolder = kPackFolder);

} // namespace zemora
