#include "ui/GuiResourceProvider.h"

#include "platform/Log.h"

#include <OGRE/OgreArchive.h>
#include <OGRE/OgreResourceGroupManager.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemora {

namespace {

// The path on disk of a resource found in a folder of its group, or empty when it lives in an archive.
std::string pathOnDisk(const std::string& group, const std::string& name)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(group))
        return {};
    const Ogre::FileInfoListPtr found = groups.findResourceFileInfo(group, name);
    if (!found || found->empty() || !found->front().archive || found->front().archive->getType() != "FileSystem")
        return {};
    return found->front().archive->getName() + "/" + found->front().filename;
}

// Maps a whole file read-only; false when it cannot (the caller then reads it).
bool mapFile(const std::string& path, CEGUI::uint8*& data, size_t& size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        mapped = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) {
        logFormat("Warning: the font file \"%s\" cannot be mapped; it is read into memory", path.c_str());
        return false;
    }
    data = static_cast<CEGUI::uint8*>(mapped);
    size = static_cast<size_t>(st.st_size);
    return true;
}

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
        const std::string path = pathOnDisk(group.empty() ? Ogre::RGN_DEFAULT : group, name);
        file.mapped = !path.empty() && mapFile(path, file.data, file.size);
    }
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
    if (file.mapped) {
        ::munmap(file.data, file.size);
        file.data = nullptr;
        return;
    }
    CEGUI::RawDataContainer owner;
    owner.setData(file.data);
    owner.setSize(file.size);
    OgreResourceProvider::unloadRawDataContainer(owner);
    file.data = nullptr;
}

} // namespace zemora
