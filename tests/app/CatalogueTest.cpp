// The course and lesson catalogue over folders made by the test: order, hidden folders, thumbnails and stars.
#include "content/LessonCatalogue.h"

#include "../platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace zemora {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so a test can write a file deep inside a fresh tree in one
// call; the temporary stream is flushed and closed at the end of the statement.
void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Keeps only the last part of each entry's folder, so the order can be compared without the
// temporary folder's prefix.
std::vector<std::string> names(const std::vector<CatalogueEntry>& entries)
{
    std::vector<std::string> result;
    for (const CatalogueEntry& entry : entries)
        result.push_back(fs::path(entry.folder).filename().string());
    return result;
}

TEST(LessonCatalogue, Roots)
{
    // Only mode 1 leads to the lab root; every other mode tried here, including a negative one,
    // leads to the freestyle root.
    EXPECT_EQ(catalogueRoot(1), "../../tutorials/lab");
    for (int mode : {0, 2, 3, -1})
        EXPECT_EQ(catalogueRoot(mode), "../../tutorials/freestyle") << mode;
}

TEST(LessonCatalogue, LessonOrder)
{
    test::TempFolder course;
    // Lessons sort by ascending priority. Those without a priority come after the unreadable one
    // and are ordered by name among themselves.
    const std::pair<const char*, const char*> lessons[] = {
        {"Zeta", "<tutorial/>"},
        {"Late", "<tutorial priority=\"10\"/>"},
        {"Early", "<tutorial priority=\"2\"/>"},
        {"Alpha", "<tutorial/>"},
        {"Broken", "<tutorial priority=\"1\""},  // unreadable: priority 9998
        {"First", "<tutorial priority=\"0\"/>"},
        {"_Hidden", "<tutorial priority=\"0\"/>"},
    };
    for (const auto& [name, text] : lessons)
        writeFile(course.path() / name / "tutorial.dat", text);
    // A folder without "tutorial.dat", a loose file at the top level and the folder starting with
    // "_" are all left out of the list.
    fs::create_directories(course.path() / "NoDefinition");
    writeFile(course.path() / "loose.dat", "<tutorial/>");

    const std::vector<CatalogueEntry> entries = listLessons(course.path().string());
    EXPECT_EQ(names(entries), (std::vector<std::string>{"First", "Early", "Late", "Alpha", "Broken", "Zeta"}));
    ASSERT_FALSE(entries.empty());
    // The sort key is the priority as four digits followed by the folder name: priority 0 and
    // "First" give "0000First".
    EXPECT_EQ(entries[0].sortKey, "0000First");
    EXPECT_EQ(entries[4].sortKey, "9998Broken");
}

TEST(LessonCatalogue, CoursesNeedTheirSetFile)
{
    test::TempFolder root;
    // Courses sort by their "set.dat" priority, so B (1) comes before A (5). C has only a lesson
    // file and is no course, and "_Draft" is hidden.
    writeFile(root.path() / "B" / "set.dat", "<set priority=\"1\"/>");
    writeFile(root.path() / "A" / "set.dat", "<set priority=\"5\"/>");
    writeFile(root.path() / "C" / "tutorial.dat", "<tutorial/>");
    writeFile(root.path() / "_Draft" / "set.dat", "<set/>");
    EXPECT_EQ(names(listCourses(root.path().string())), (std::vector<std::string>{"B", "A"}));
    // A root that does not exist gives an empty list.
    EXPECT_TRUE(listCourses((root.path() / "missing").string()).empty());
}

TEST(LessonCatalogue, ThumbnailFallsBackToTheFallbackFolder)
{
    test::TempFolder course;
    const fs::path own = course.path() / "Own";
    const fs::path borrowed = course.path() / "Borrowed";
    const fs::path bare = course.path() / "Bare";
    writeFile(own / "tutorial.dat", "<tutorial/>");
    writeFile(own / "thumb.png", "png");
    // Borrowed has no thumbnail of its own and points at Own through an absolute path.
    writeFile(borrowed / "tutorial.dat", "<tutorial fallback_folder=\"" + own.string() + "\"/>");
    writeFile(bare / "tutorial.dat", "<tutorial/>");

    EXPECT_EQ(entryThumbnail(own.string()), (own / "thumb.png").string());
    EXPECT_EQ(entryThumbnail(borrowed.string()), (own / "thumb.png").string());
    // No placeholder relative to the test's working folder either.
    EXPECT_EQ(entryThumbnail(bare.string()), "");
}

// Gives stars only to user 7, and only for ids in its table; any other user or id gets 0.
class TableStars : public LessonStars {
public:
    explicit TableStars(std::map<std::string, int> stars) : mStars(std::move(stars)) {}
    int stars(const std::string& id, int userId) const override
    {
        const auto it = mStars.find(id);
        return userId == 7 && it != mStars.end() ? it->second : 0;
    }

private:
    std::map<std::string, int> mStars;
};

TEST(LessonCatalogue, CourseStarsSumOverLessons)
{
    test::TempFolder course;
    for (const char* id : {"L1", "L2", "L3", "L4"})
        writeFile(course.path() / id / "tutorial.dat", std::string("<tutorial id=\"") + id + "\"/>");
    writeFile(course.path() / "_L5" / "tutorial.dat", "<tutorial id=\"L5\"/>");
    // L5 lies in the hidden folder "_L5", so its 3 stars count toward neither total.
    const TableStars stars({{"L1", 3}, {"L2", 2}, {"L3", 1}, {"L5", 3}});

    const StarCount total = courseStars(course.path().string(), stars, 7);
    // 3 + 2 + 1 + 0 for L4 gives 6. The maximum counts all four visible lessons at 3 each, giving
    // 12.
    EXPECT_EQ(total.stars, 6);
    EXPECT_EQ(total.maximum, 12);
    const StarCount one = lessonStars((course.path() / "L2").string(), stars, 7);
    EXPECT_EQ(one.stars, 2);
    EXPECT_EQ(one.maximum, 3);
    // Both give 0: NoLessonStars has no stars for anyone, and TableStars has none for user 1.
    EXPECT_EQ(courseStars(course.path().string(), NoLessonStars(), 7).stars, 0);
    EXPECT_EQ(courseStars(course.path().string(), stars, 1).stars, 0);
}

} // namespace
} // namespace zemora
