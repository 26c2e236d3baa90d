#pragma once
// The lessons a report can name, per lesson kind in catalogue order (courses in order, each course's lessons in
// order), with the display names and the tutorial id that stored sessions carry.
#include <string>
#include <vector>

namespace zemora {

struct CatalogueLesson {
    std::string courseName;
    std::string lessonName;
    std::string tutorialId;
};

struct SessionCatalogue {
    std::vector<CatalogueLesson> lab;
    std::vector<CatalogueLesson> freestyle;
};

} // namespace zemora
