#pragma once
// The grid's view of the user database: best scores of stored sessions, one short-lived connection per question.
#include "ui/menus/LessonBadges.h"

namespace zemora {

class DatabaseLessonRecords : public LessonRecords {
public:
    bool bestScore(int userId, const std::string& lessonId, int& score) const override;
};

} // namespace zemora
