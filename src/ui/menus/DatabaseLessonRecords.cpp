#include "ui/menus/DatabaseLessonRecords.h"

#include "records/UserDatabase.h"

namespace zemora {

bool DatabaseLessonRecords::bestScore(int userId, const std::string& lessonId, int& score) const
{
    if (userId <= 0 || lessonId.empty())
        return false;
    UserDatabase db;
    bool found = false;
    score = db.bestScore(userId, lessonId, found);
    return found;
}

} // namespace zemora
