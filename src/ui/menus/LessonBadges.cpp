/*
 * Turns a course's lesson ids into the badges shown on its tiles, and formats the star and score
 * captions. Badges are built in course order because a lesson opens only when the lesson before it
 * has a stored score.
 */
#include "ui/menus/LessonBadges.h"

#include "assessment/Scoring.h"

#include <cstdio>

namespace zemora {

std::vector<LessonBadge> lessonBadges(const std::vector<std::string>& lessonIds, const LessonRecords& records,
                                      int userId)
{
    std::vector<LessonBadge> badges(lessonIds.size());
    // The first lesson is always open. After that, each badge takes the previous lesson's scored
    // flag: with scores for lessons 0 and 1 but none for 2, lesson 3 stays locked.
    bool previousRun = true;
    for (size_t i = 0; i < lessonIds.size(); ++i) {
        LessonBadge& b = badges[i];
        b.open = previousRun;
        b.scored = records.bestScore(userId, lessonIds[i], b.bestScore);
        b.stars = b.scored ? starCount(b.bestScore) : 0;
        previousRun = b.scored;
    }
    return badges;
}

std::string courseStarCaption(int stars, int maximum)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", stars, maximum);
    return text;
}

std::string lessonScoreCaption(int score)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", score);
    return text;
}

} // namespace zemora
