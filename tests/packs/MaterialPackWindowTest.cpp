// The staged installation's materials come from media/packs/materials.oa only: the application started from the
// stage tree finds each material file once, in the pack, reads it byte for byte as its source and parses it.
#include "app/VelmorApplication.h"
#include "platform/MessageBox.h"

#include "../app/StagedRun.h"

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zemora {
namespace {

namespace fs = std::filesystem;

std::string readSource(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(MaterialPack, StagedMaterialsAreReadFromThePackOnly)
{
    const fs::path source = ZEMORA_SOURCE_DIR "/content/media/materials/General";
    EXPECT_FALSE(fs::exists(ZEMORA_STAGE_DIR "/media/materials/General")) << "materials staged as a folder too";
    ASSERT_TRUE(fs::is_regular_file(ZEMORA_STAGE_DIR "/media/packs/materials.oa"));

    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    {
        VelmorApplication app;
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        int files = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
            const std::string name = entry.path().filename().string();
            SCOPED_TRACE(name);
            ++files;
            Ogre::FileInfoListPtr found = groups.findResourceFileInfo("General", name);
            ASSERT_EQ(found->size(), 1u) << "declared once, in the pack";
            EXPECT_EQ(found->front().archive->getType(), "OA");
            EXPECT_EQ(fs::path(found->front().archive->getName()).filename(), "materials.oa");

            Ogre::DataStreamPtr stream = groups.openResource(name, "General");
            ASSERT_TRUE(stream);
            const std::string expected = readSource(entry.path());
            EXPECT_EQ(stream->size(), expected.size());
            EXPECT_EQ(stream->getAsString(), expected);
        }
        EXPECT_GE(files, 3);

        // The material script in the pack was parsed when the resource groups were initialised.
        for (const char* material : {"Zemora/Mucosa", "Zemora/Unlit", "Zemora/TubeTip"})
            EXPECT_TRUE(Ogre::MaterialManager::getSingleton().getByName(material, "General")) << material;
    }
    setMessageBoxHandler(nullptr);
}

} // namespace
} // namespace zemora
