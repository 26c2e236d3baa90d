#pragma once
// The grid's view of the user database: best scores of stored sessions. A question on its own opens and closes
// a connection; while held open, the questions of one grid share one.
#include "ui/menus/LessonBadges.h"

#include <memory>

namespace zemora {

class UserDatabase;

class DatabaseLessonRecords : public LessonRecords {
public:
    DatabaseLessonRecords();
    ~DatabaseLessonRecords() override;
    bool bestScore(int userId, const std::string& lessonId, int& score) const override;
    void holdOpen(bool open) const override;

private:
    mutable std::unique_ptr<UserDatabase> mHeld;
};

} // namespace zemora
