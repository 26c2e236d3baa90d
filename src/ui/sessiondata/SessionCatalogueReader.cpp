/*
 * Flattens each lesson kind's catalogue into one list of lessons: the courses in listing order,
 * and within each course its lessons in order. Each lesson is stored with its display names and
 * its tutorial id.
 */
#include "ui/sessiondata/SessionCatalogueReader.h"

#include "content/DefinitionLoader.h"
#include "content/LessonCatalogue.h"
#include "ui/menus/CatalogueNames.h"

namespace zemora {
namespace {

std::vector<CatalogueLesson> readKind(const std::string& root)
{
    std::vector<CatalogueLesson> lessons;
    for (const CatalogueEntry& course : listCourses(root))
        for (const CatalogueEntry& lesson : listLessons(course.folder))
            lessons.push_back({catalogueDisplayName(course.folder), catalogueDisplayName(lesson.folder),
                               readDefinitionId(lesson.folder + "/tutorial.dat")});
    return lessons;
}

} // namespace

SessionCatalogue readSessionCatalogue(const std::string& labRoot, const std::string& freestyleRoot)
{
    // Brace-initialises the catalogue with the lab lessons first and the freestyle lessons second.
    return {readKind(labRoot), readKind(freestyleRoot)};
}

} // namespace zemora
