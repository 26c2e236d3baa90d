/*
 * Answers best-score questions from the user database, opening a connection for each question
 * unless holdOpen is keeping one open.
 */
#include "ui/menus/DatabaseLessonRecords.h"

#include "records/UserDatabase.h"

namespace zemora {

DatabaseLessonRecords::DatabaseLessonRecords() = default;
DatabaseLessonRecords::~DatabaseLessonRecords() = default;

bool DatabaseLessonRecords::bestScore(int userId, const std::string& lessonId, int& score) const
{
    // A user id of zero or less, or an empty lesson id, answers false without opening the database
    // and leaves score untouched.
    if (userId <= 0 || lessonId.empty())
        return false;
    std::unique_ptr<UserDatabase> own;
    if (!mHeld)
        own = std::make_unique<UserDatabase>();
    UserDatabase& db = mHeld ? *mHeld : *own;
    bool found = false;
    score = db.bestScore(userId, lessonId, found);
    return found;
}

void DatabaseLessonRecords::holdOpen(bool open) const
{
    if (!open)
        mHeld.reset();
    else if (!mHeld)
        mHeld = std::make_unique<UserDatabase>();
}

} // namespace zemora
