/*
 * Scans lesson folders on disk to build the catalogue. listEntries keeps the sub-folders that
 * contain a given definition file and sorts them by that file's priority followed by the folder
 * name. Courses and lessons use the same scan with different file names. Thumbnails fall back from
 * the folder's own image to the lesson fallback folder's image and then to the placeholder. Star
 * counts read each lesson's id and ask a LessonStars source for the score.
 */
#include "content/LessonCatalogue.h"

#include "content/DefinitionLoader.h"
#include "platform/Log.h"

#include <algorithm>
#include <filesystem>

namespace zemora {
namespace {

namespace fs = std::filesystem;

const char* const kPlaceholder = "../../media/gui/Placeholder.png";

bool isFile(const fs::path& path)
{
    // The error_code overload makes a missing or unreadable path count as "no file" instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::vector<CatalogueEntry> listEntries(const std::string& parent, const char* definitionFile)
{
    std::vector<CatalogueEntry> entries;
    std::error_code ec;
    fs::directory_iterator it(parent, ec);
    // An unlistable folder is logged and yields an empty list rather than an exception.
    if (ec) {
        logFormat("Warning: cannot list the lesson folder \"%s\": %s", parent.c_str(), ec.message().c_str());
        return entries;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '_' || !it->is_directory(ec))
            continue;
        const fs::path definition = it->path() / definitionFile;
        if (!isFile(definition))
            continue;
        // For example, priority 12 and folder "Intro" give the key "0012Intro". The stored folder
        // is built from the parent path, so it stays relative when the root is relative.
        entries.push_back({(fs::path(parent) / name).string(), readDefinitionPriority(definition.string()) + name});
    }
    // A stable sort keeps directory order for entries whose keys are equal.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.sortKey < b.sortKey; });
    return entries;
}

}  // namespace

std::string catalogueRoot(int lessonKind)
{
    return lessonKind == 1 ? "../../tutorials/lab" : "../../tutorials/freestyle";
}

std::vector<CatalogueEntry> listCourses(const std::string& root)
{
    return listEntries(root, "set.dat");
}

std::vector<CatalogueEntry> listLessons(const std::string& courseFolder)
{
    return listEntries(courseFolder, "tutorial.dat");
}

std::string entryThumbnail(const std::string& folder)
{
    const fs::path own = fs::path(folder) / "thumb.png";
    if (isFile(own))
        return own.string();
    const fs::path lessonFile = fs::path(folder) / "tutorial.dat";
    if (isFile(lessonFile)) {
        const std::string fallback = readFallbackFolder(lessonFile.string());
        if (!fallback.empty() && isFile(fs::path(fallback) / "thumb.png"))
            return (fs::path(fallback) / "thumb.png").string();
    }
    // The placeholder path is relative to the working folder.
    return isFile(kPlaceholder) ? kPlaceholder : std::string();
}

StarCount lessonStars(const std::string& lessonFolder, const LessonStars& source, int userId)
{
    const std::string id = readDefinitionId((fs::path(lessonFolder) / "tutorial.dat").string());
    // The clamp keeps a score returned by the source within the fixed maximum of 3; for example, a
    // returned 5 counts as 3 of 3 and a returned -1 counts as 0.
    return {std::clamp(source.stars(id, userId), 0, 3), 3};
}

StarCount courseStars(const std::string& courseFolder, const LessonStars& source, int userId)
{
    StarCount total;
    // For example, a course whose two lessons score 2 and 3 gives 5 of 6.
    for (const CatalogueEntry& lesson : listLessons(courseFolder)) {
        const StarCount one = lessonStars(lesson.folder, source, userId);
        total.stars += one.stars;
        total.maximum += one.maximum;
    }
    return total;
}

}  // namespace zemora
