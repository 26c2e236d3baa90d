#include "ui/GuiResourceProvider.h"

namespace zemora {

namespace {

bool isFontFile(const std::string& name)
{
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    return extension == ".otf" || extension == ".ttf" || extension == ".ttc";
}

} // namespace

GuiResourceProvider::~GuiResourceProvider()
{
    for (auto& [key, file] : mFiles)
        release(file);
}

void GuiResourceProvider::loadRawDataContainer(const CEGUI::String& filename, CEGUI::RawDataContainer& output,
                                               const CEGUI::String& resourceGroup)
{
    const std::string name = filename.c_str();
    if (!isFontFile(name)) {
        OgreResourceProvider::loadRawDataContainer(filename, output, resourceGroup);
        return;
    }
    const std::string group = (resourceGroup.empty() ? d_defaultResourceGroup : resourceGroup).c_str();
    SharedFile& file = mFiles[group + "/" + name];
    if (!file.data) {
        // Throws like the base when the file is missing, leaving no entry behind.
        CEGUI::RawDataContainer loaded;
        try {
            OgreResourceProvider::loadRawDataContainer(filename, loaded, resourceGroup);
        } catch (...) {
            mFiles.erase(group + "/" + name);
            throw;
        }
        file.data = loaded.getDataPtr();
        file.size = loaded.getSize();
        loaded.setData(nullptr); // now held by the shared entry
        loaded.setSize(0);
    }
    ++file.users;
    output.setData(file.data);
    output.setSize(file.size);
}

void GuiResourceProvider::unloadRawDataContainer(CEGUI::RawDataContainer& data)
{
    for (auto it = mFiles.begin(); it != mFiles.end(); ++it) {
        if (it->second.data != data.getDataPtr())
            continue;
        data.setData(nullptr);
        data.setSize(0);
        if (--it->second.users == 0) {
            release(it->second);
            mFiles.erase(it);
        }
        return;
    }
    OgreResourceProvider::unloadRawDataContainer(data);
}

void GuiResourceProvider::release(SharedFile& file)
{
    if (!file.data)
        return;
    CEGUI::RawDataContainer owner;
    owner.setData(file.data);
    owner.setSize(file.size);
    OgreResourceProvider::unloadRawDataContainer(owner);
    file.data = nullptr;
}

} // namespace zemora
