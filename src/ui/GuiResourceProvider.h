#pragma once
// The GUI library's file access through the rendering library's resource groups, with font files held once:
// every GUI font keeps its font file in memory for as long as it lives, and the five GUI fonts share two
// files of about 20 MB each (the CJK faces), so each file is held once and handed to every font that uses it.
// A font file on disk is mapped rather than read, so only the pages of the glyphs in use take memory; one inside
// an archive is read whole.
#include <CEGUI/RendererModules/Ogre/ResourceProvider.h>

#include <map>
#include <string>

namespace zemora {

class GuiResourceProvider final : public CEGUI::OgreResourceProvider {
public:
    GuiResourceProvider() = default;
    ~GuiResourceProvider() override;
    GuiResourceProvider(const GuiResourceProvider&) = delete;
    GuiResourceProvider& operator=(const GuiResourceProvider&) = delete;

    void loadRawDataContainer(const CEGUI::String& filename, CEGUI::RawDataContainer& output,
                              const CEGUI::String& resourceGroup) override;
    void unloadRawDataContainer(CEGUI::RawDataContainer& data) override;

    // How many font files are held, for tests.
    size_t sharedFileCount() const { return mFiles.size(); }

private:
    struct SharedFile {
        CEGUI::uint8* data = nullptr;
        size_t size = 0;
        int users = 0;
        bool mapped = false;
    };
    void release(SharedFile& file);

    std::map<std::string, SharedFile> mFiles; // by resource group and file name
};

} // namespace zemora
