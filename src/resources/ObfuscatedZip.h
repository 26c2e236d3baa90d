#pragma once
// The rendering library's view of a scrambled pack (archive type "OA"): the archive, its member stream and the
// factory the application registers with the archive manager:
//
//     mArchiveFactory = std::make_unique<zemora::ObfuscatedZipFactory>();
//     Ogre::ArchiveManager::getSingleton().addArchiveFactory(mArchiveFactory.get());
//
// The factory must outlive every archive it made (destroy it after the root). Opening a pack that is missing
// or corrupt raises Ogre's internal-error exception, which the resource set-up catches to fall back to a folder.
#include <OGRE/OgreArchive.h>
#include <OGRE/OgreArchiveFactory.h>
#include <OGRE/OgreDataStream.h>

#include <zzip/zzip.h>

namespace zemora {

class ObfuscatedZip : public Ogre::Archive {
public:
    ObfuscatedZip(const Ogre::String& name, const Ogre::String& archType);
    ~ObfuscatedZip() override;

    bool isCaseSensitive() const override { return false; }
    void load() override;
    void unload() override;
    Ogre::DataStreamPtr open(const Ogre::String& filename, bool readOnly = true) const override;
    Ogre::StringVectorPtr list(bool recursive = true, bool dirs = false) const override;
    Ogre::FileInfoListPtr listFileInfo(bool recursive = true, bool dirs = false) const override;
    Ogre::StringVectorPtr find(const Ogre::String& pattern, bool recursive = true, bool dirs = false) const override;
    bool exists(const Ogre::String& filename) const override;
    time_t getModifiedTime(const Ogre::String& filename) const override;
    Ogre::FileInfoListPtr findFileInfo(const Ogre::String& pattern, bool recursive = true,
        bool dirs = false) const override;

private:
    void checkZzipError(int zzipError, const Ogre::String& operation) const;
    bool matches(const Ogre::FileInfo& info, const Ogre::String& pattern, bool recursive, bool dirs) const;

    ZZIP_DIR* mZzipDir = nullptr;
    Ogre::FileInfoList mFileList;
};

class ObfuscatedZipDataStream : public Ogre::DataStream {
public:
    ObfuscatedZipDataStream(const Ogre::String& name, ZZIP_FILE* zzipFile, size_t uncompressedSize);
    ~ObfuscatedZipDataStream() override;

    size_t read(void* buf, size_t count) override;
    void skip(long count) override;
    void seek(size_t pos) override;
    size_t tell() const override;
    bool eof() const override;
    void close() override;

private:
    ZZIP_FILE* mZzipFile;
};

class ObfuscatedZipFactory : public Ogre::ArchiveFactory {
public:
    const Ogre::String& getType() const override;
    using Ogre::ArchiveFactory::createInstance;
    Ogre::Archive* createInstance(const Ogre::String& name, bool readOnly) override;
    void destroyInstance(Ogre::Archive* archive) override;
};

} // namespace zemora
