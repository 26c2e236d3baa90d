/*
 * Finds the picture files the lesson pop-over offers and checks each file's first bytes before
 * listing it. Both listings go through pictureFiles, which walks one folder without recursing,
 * filters with the caller's test and drops files that fail looksLikePicture. Each caller then
 * sorts in its own way and converts the paths to strings. A listing error ends the walk with a
 * warning and keeps what was gathered so far.
 */
#include "ui/menus/SavedImages.h"

#include "platform/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

namespace zemora {

namespace fs = std::filesystem;

namespace {

std::uint32_t bigEndian32(const unsigned char* p)
{
    // Reads four bytes as an unsigned number with the most significant byte first, the byte order
    // PNG uses for chunk lengths and image sizes.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool hasExtension(const fs::path& path, std::initializer_list<const char*> extensions)
{
    // The extension is lowercased so that IMAGE-1.JPG matches; the extensions passed in must be
    // lowercase and include the dot.
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return std::find_if(extensions.begin(), extensions.end(), [&](const char* e) { return ext == e; }) !=
           extensions.end();
}

// Regular files of `folder` passing `wanted`; pictures that fail the header check are logged and skipped.
template <class Wanted>
std::vector<fs::path> pictureFiles(const std::string& folder, Wanted wanted)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing. A path that is
    // not a folder lists nothing and logs no warning.
    if (folder.empty() || !fs::is_directory(folder, ec))
        return files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !wanted(it->path()))
            continue;
        if (!looksLikePicture(it->path().string())) {
            logFormat("Warning: \"%s\" is not a readable picture; it is not offered", it->path().string().c_str());
            continue;
        }
        files.push_back(it->path());
    }
    if (ec)
        logFormat("Warning: the folder \"%s\" cannot be listed: %s", folder.c_str(), ec.message().c_str());
    return files;
}

// The number n of "image-<n>", or -1.
long xrayNumber(const fs::path& path)
{
    const std::string stem = path.stem().string();
    const std::string prefix = "image-";
    // The stem must be longer than the prefix, so a bare image- is rejected. image-07 gives 7,
    // while image-7a and image--1 give -1.
    if (stem.size() <= prefix.size() || stem.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = stem.substr(prefix.size());
    // Nine digits at most keeps the value below 2^31, so strtol cannot overflow even a 32-bit
    // long.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::strtol(digits.c_str(), nullptr, 10);
}

} // namespace

bool looksLikePicture(const std::string& path)
{
    unsigned char head[24] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const std::streamsize got = in.gcount();
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG needs all 24 bytes: the signature, then the first chunk's length and type, then its
    // width and height, both of which must be nonzero. A short file leaves the rest of the buffer
    // zero, and gcount reports how many bytes were really read.
    if (got == 24 && std::equal(pngSignature, pngSignature + 8, head)) {
        // The first chunk is the 13-byte image header.
        const bool header = bigEndian32(head + 8) == 13 && std::equal(head + 12, head + 16, "IHDR");
        return header && bigEndian32(head + 16) > 0 && bigEndian32(head + 20) > 0;
    }
    return got >= 4 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF && head[3] >= 0xC0;
}

std::vector<std::string> listSnapshots(const std::string& snapshotsFolder)
{
    std::vector<fs::path> files =
        pictureFiles(snapshotsFolder, [](const fs::path& p) { return hasExtension(p, {".png"}); });
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() > b.filename().string(); });
    std::vector<std::string> paths;
    for (const fs::path& f : files)
        paths.push_back(f.string());
    return paths;
}

std::vector<std::string> listXRays(const std::string& lessonFolder)
{
    std::vector<fs::path> files = pictureFiles(lessonFolder, [](const fs::path& p) {
        return xrayNumber(p) >= 0 && hasExtension(p, {".png", ".jpg", ".jpeg"});
    });
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        // Sorting by number rather than by name puts image-2 before image-10. Equal numbers, such
        // as image-1.png and image-01.jpg, fall back to the file name.
        return std::make_pair(xrayNumber(a), a.filename().string()) < std::make_pair(xrayNumber(b), b.filename().string());
    });
    std::vector<std::string> paths;
    for (const fs::path& f : files)
        paths.push_back(f.string());
    return paths;
}

} // namespace zemora
