// The course and lesson catalogue: which folders are listed, in which order, with which thumbnail and how many
// stars. Folder work only; the menus turn the entries into list items and images.
#pragma once

#include <string>
#include <vector>

namespace zemora {

struct CatalogueEntry {
    std::string folder;
    // Priority ("%04d") followed directly by the folder name.
    std::string sortKey;
};

// "../../tutorials/lab" for mode 1, "../../tutorials/freestyle" for every other mode.
std::string catalogueRoot(int lessonKind);

// Sub-folders holding "set.dat" (courses) or "tutorial.dat" (lessons), "_" folders left out, sorted by key.
std::vector<CatalogueEntry> listCourses(const std::string& root);
std::vector<CatalogueEntry> listLessons(const std::string& courseFolder);

// The image to show for a course or lesson folder: its "thumb.png", the lesson fallback folder's, or the
// placeholder; "" when none of them exists.
std::string entryThumbnail(const std::string& folder);

// Stars a user has earned per lesson id; the scores come from the user database.
class LessonStars {
public:
    virtual ~LessonStars() = default;
    virtual int stars(const std::string& lessonId, int userId) const = 0;
};

// Shows no stars until scores are kept.
class NoLessonStars : public LessonStars {
public:
    int stars(const std::string&, int) const override { return 0; }
};

struct StarCount {
    int stars = 0;
    int maximum = 0;
};

// A lesson's stars out of three; a course's sum over its lessons out of three per lesson.
StarCount lessonStars(const std::string& lessonFolder, const LessonStars& source, int userId);
StarCount courseStars(const std::string& courseFolder, const LessonStars& source, int userId);

}  // namespace zemora
