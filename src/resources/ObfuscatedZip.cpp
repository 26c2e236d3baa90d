/*
 * Exposes a zip pack to Ogre's resource system. load reads the pack's directory once into
 * mFileList, and the list and find queries filter that list without touching the file. open and
 * exists ask zziplib directly and ignore case. Each opened member becomes a stream with its own
 * ZZIP_FILE, whose length is the declared uncompressed size. The factory makes archives of type
 * "OA" and deletes them.
 */
#include "resources/ObfuscatedZip.h"

#include "platform/Log.h"
#include "resources/ScrambledZip.h"

#include <OGRE/OgreException.h>
#include <OGRE/OgreString.h>

#include <sys/stat.h>

#include <limits>

namespace zemora {

namespace {

// This is the marker load sets on directory entries; no other field records it.
bool isDirectory(const Ogre::FileInfo& info) { return info.compressedSize == std::numeric_limits<size_t>::max(); }

} // namespace

ObfuscatedZip::ObfuscatedZip(const Ogre::String& name, const Ogre::String& archType)
    : Ogre::Archive(name, archType)
{
}

ObfuscatedZip::~ObfuscatedZip() { unload(); }

void ObfuscatedZip::load()
{
    // A second load does nothing; only unload clears the handle and list so a later load re-reads
    // them.
    if (mZzipDir)
        return;
    int error = ZZIP_NO_ERROR;
    mZzipDir = openScrambledZip(mName, error);
    // Any nonzero error throws before a single entry is listed.
    checkZzipError(error, "opening ZEMORA Archive file");

    ZZIP_DIRENT entry;
    while (zzip_dir_read(mZzipDir, &entry)) {
        Ogre::FileInfo info;
        info.archive = this;
        info.filename = entry.d_name;
        Ogre::StringUtil::splitFilename(info.filename, info.basename, info.path);
        info.compressedSize = static_cast<size_t>(entry.d_csize);
        info.uncompressedSize = static_cast<size_t>(entry.st_size);
        // Directory entries end in '/', so their basename is empty. For example, "sounds/fx/" is
        // cut to "sounds/fx", split again into path "sounds/" and basename "fx", and marked as a
        // directory.
        if (info.basename.empty()) {
            info.filename = info.filename.substr(0, info.filename.length() - 1);
            Ogre::StringUtil::splitFilename(info.filename, info.basename, info.path);
            info.compressedSize = std::numeric_limits<size_t>::max();
        }
        mFileList.push_back(info);
    }
}

void ObfuscatedZip::unload()
{
    if (mZzipDir) {
        zzip_dir_close(mZzipDir);
        mZzipDir = nullptr;
    }
    mFileList.clear();
}

Ogre::DataStreamPtr ObfuscatedZip::open(const Ogre::String& filename, bool) const
{
    // Before load or after unload there is no directory, so an empty pointer comes back instead of
    // a stream.
    if (!mZzipDir)
        return Ogre::DataStreamPtr();
    // ZZIP_CASELESS matches isCaseSensitive returning false.
    ZZIP_FILE* file = zzip_file_open(mZzipDir, filename.c_str(), ZZIP_ONLYZIP | ZZIP_CASELESS);
    if (!file) {
        logMessage(mName + " - Unable to open file " + filename + ", error was '"
            + zzipErrorDescription(zzip_error(mZzipDir)) + "'");
        return Ogre::DataStreamPtr();
    }
    ZZIP_STAT stat {};
    zzip_dir_stat(mZzipDir, filename.c_str(), &stat, ZZIP_CASEINSENSITIVE);
    return Ogre::DataStreamPtr(new ObfuscatedZipDataStream(filename, file, static_cast<size_t>(stat.st_size)));
}

Ogre::StringVectorPtr ObfuscatedZip::list(bool recursive, bool dirs) const
{
    Ogre::StringVectorPtr names(new Ogre::StringVector());
    // Without recursion only top-level entries, those with an empty path, are kept.
    for (const Ogre::FileInfo& info : mFileList)
        if (dirs == isDirectory(info) && (recursive || info.path.empty()))
            names->push_back(info.filename);
    return names;
}

Ogre::FileInfoListPtr ObfuscatedZip::listFileInfo(bool recursive, bool dirs) const
{
    Ogre::FileInfoListPtr infos(new Ogre::FileInfoList());
    for (const Ogre::FileInfo& info : mFileList)
        if (dirs == isDirectory(info) && (recursive || info.path.empty()))
            infos->push_back(info);
    return infos;
}

bool ObfuscatedZip::matches(const Ogre::FileInfo& info, const Ogre::String& pattern, bool recursive,
    bool dirs) const
{
    // A pattern with a slash is matched against the full name and skips the top-level restriction.
    // Otherwise only the base name is compared; for example, "*.png" matches "ui/icon.png" only
    // when recursive.
    const bool fullMatch = pattern.find('/') != Ogre::String::npos || pattern.find('\\') != Ogre::String::npos;
    if (dirs != isDirectory(info))
        return false;
    if (!recursive && !fullMatch && !info.path.empty())
        return false;
    return Ogre::StringUtil::match(fullMatch ? info.filename : info.basename, pattern, false);
}

Ogre::StringVectorPtr ObfuscatedZip::find(const Ogre::String& pattern, bool recursive, bool dirs) const
{
    Ogre::StringVectorPtr names(new Ogre::StringVector());
    for (const Ogre::FileInfo& info : mFileList)
        if (matches(info, pattern, recursive, dirs))
            names->push_back(info.filename);
    return names;
}

Ogre::FileInfoListPtr ObfuscatedZip::findFileInfo(const Ogre::String& pattern, bool recursive, bool dirs) const
{
    Ogre::FileInfoListPtr infos(new Ogre::FileInfoList());
    for (const Ogre::FileInfo& info : mFileList)
        if (matches(info, pattern, recursive, dirs))
            infos->push_back(info);
    return infos;
}

bool ObfuscatedZip::exists(const Ogre::String& filename) const
{
    if (!mZzipDir)
        return false;
    ZZIP_STAT stat {};
    return zzip_dir_stat(mZzipDir, filename.c_str(), &stat, ZZIP_CASEINSENSITIVE) == ZZIP_NO_ERROR;
}

time_t ObfuscatedZip::getModifiedTime(const Ogre::String&) const
{
    // Every member reports the pack file's own modification time, or 0 when the pack cannot be
    // stat'ed.
    struct stat st {};
    return ::stat(mName.c_str(), &st) == 0 ? st.st_mtime : 0;
}

void ObfuscatedZip::checkZzipError(int zzipError, const Ogre::String& operation) const
{
    if (zzipError == ZZIP_NO_ERROR)
        return;
    // throwException does not return; the message names the pack, the operation and zziplib's
    // description.
    Ogre::ExceptionFactory::throwException(Ogre::Exception::ERR_INTERNAL_ERROR,
        mName + " - error whilst " + operation + ": " + zzipErrorDescription(zzipError),
        "ObfuscatedZip::checkZzipError", "ObfuscatedZip", __LINE__);
}

ObfuscatedZipDataStream::ObfuscatedZipDataStream(const Ogre::String& name, ZZIP_FILE* zzipFile,
    size_t uncompressedSize)
    : Ogre::DataStream(name)
    , mZzipFile(zzipFile)
{
    // mSize is the base stream's length, which eof() compares tell() against.
    mSize = uncompressedSize;
}

ObfuscatedZipDataStream::~ObfuscatedZipDataStream() { close(); }

size_t ObfuscatedZipDataStream::read(void* buf, size_t count)
{
    if (!mZzipFile)
        return 0;
    const zzip_ssize_t n = zzip_file_read(mZzipFile, buf, count);
    // Example: a member that declares 1000 bytes but yields 0 at byte 600 shrinks mSize to 600, so
    // eof() becomes true.
    if (n == 0 && count > 0 && tell() < mSize) {
        // The member holds less than it declared: end the stream here, or readers that loop until eof() never
        // stop.
        logFormat("Warning: %s ends after %zu of the %zu bytes it declares.", mName.c_str(), tell(), mSize);
        mSize = tell();
    }
    // A negative count throws, so the cast below sees only 0 or more.
    if (n < 0) {
        ZZIP_DIR* dir = zzip_dirhandle(mZzipFile);
        Ogre::ExceptionFactory::throwException(Ogre::Exception::ERR_INTERNAL_ERROR,
            mName + " - error from zziplib: " + zzip_strerror_of(dir), "ObfuscatedZipDataStream::read",
            "ObfuscatedZip", __LINE__);
    }
    return static_cast<size_t>(n);
}

void ObfuscatedZipDataStream::skip(long count)
{
    if (mZzipFile)
        zzip_seek(mZzipFile, static_cast<zzip_off_t>(count), SEEK_CUR);
}

void ObfuscatedZipDataStream::seek(size_t pos)
{
    if (mZzipFile)
        zzip_seek(mZzipFile, static_cast<zzip_off_t>(pos), SEEK_SET);
}

size_t ObfuscatedZipDataStream::tell() const
{
    // Once the stream is closed, tell returns mSize, so eof() stays true.
    return mZzipFile ? static_cast<size_t>(zzip_tell(mZzipFile)) : mSize;
}

bool ObfuscatedZipDataStream::eof() const { return tell() >= mSize; }

void ObfuscatedZipDataStream::close()
{
    if (mZzipFile) {
        // Clearing the handle makes a later close, such as the destructor's, do nothing.
        zzip_file_close(mZzipFile);
        mZzipFile = nullptr;
    }
}

const Ogre::String& ObfuscatedZipFactory::getType() const
{
    static const Ogre::String type = "OA";
    return type;
}

// The read-only flag is not used; each call makes a new archive that is not yet loaded.
Ogre::Archive* ObfuscatedZipFactory::createInstance(const Ogre::String& name, bool)
{
    return new ObfuscatedZip(name, getType());
}

// Archives come from new in createInstance, so delete matches, and the destructor runs unload.
void ObfuscatedZipFactory::destroyInstance(Ogre::Archive* archive) { delete archive; }

} // namespace zemora
