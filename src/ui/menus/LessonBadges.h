#pragma once
// What a lab tile shows besides its name: the stars earned, the best score and whether the lesson is still
// locked. A lesson opens once the lesson before it in its course has at least one stored session.
#include <string>
#include <vector>

namespace zemora {

// The stored sessions of a user, as far as the grid needs them.
class LessonRecords {
public:
    virtual ~LessonRecords() = default;
    // The best score of the user's stored sessions of the lesson; false when there is none.
    virtual bool bestScore(int userId, const std::string& lessonId, int& score) const = 0;
    // Between holdOpen(true) and holdOpen(false) the questions may share what answering them needs (a grid asks
    // one per tile).
    virtual void holdOpen(bool) const {}
};

// Holds the records open for as long as it lives.
class HeldRecords {
public:
    explicit HeldRecords(const LessonRecords& records) : mRecords(records) { mRecords.holdOpen(true); }
    ~HeldRecords() { mRecords.holdOpen(false); }
    HeldRecords(const HeldRecords&) = delete;
    HeldRecords& operator=(const HeldRecords&) = delete;

private:
    const LessonRecords& mRecords;
};

struct LessonBadge {
    bool open = true;
    bool scored = false;
    int bestScore = 0;
    int stars = 0; // 0..3 from the best score
};

// One badge per lesson id, in the course's order.
std::vector<LessonBadge> lessonBadges(const std::vector<std::string>& lessonIds, const LessonRecords& records,
                                      int userId);

// "%d/%d" for a course, "%d%%" for a lesson.
std::string courseStarCaption(int stars, int maximum);
std::string lessonScoreCaption(int score);

} // namespace zemora
