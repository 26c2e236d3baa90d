#pragma once
// Where the trainee is in the menus and where Back leads: home, the course list, a course's lessons, the lesson
// pop-over and the enlarged image above it. The GUI view shows what this decides.
#include <string>

namespace zemora {

enum class MenuScreen { Home, Courses, Lessons, PopOver, Image };

// What goBack has the view do.
enum class BackStep { CloseImage, ClosePopOver, CloseCourse, GoHome };

class MenuFlow {
public:
    MenuScreen screen() const { return mScreen; }
    int lessonKind() const { return mLessonKind; }
    const std::string& coursePath() const { return mCoursePath; }
    const std::string& lessonPath() const { return mLessonPath; }

    void goHome();
    // Freestyle (0) or lab (1): the course list of that kind. The guest cannot enter the lab: false, nothing
    // changes.
    bool enter(int lessonKind, bool guest);
    // A tile of the grid: a course folder opens its lessons, a lesson folder the pop-over.
    void chooseTile(const std::string& folder);
    void showImage();
    BackStep goBack();

private:
    MenuScreen mScreen = MenuScreen::Home;
    int mLessonKind = 0;
    std::string mCoursePath;
    std::string mLessonPath;
};

// Application modes: 0 menus, 1 session; 2 stands for either.
// Whether a modal change meant for `expectedMode` may be made while the application is in `appMode`.
bool modalChangeAllowed(int expectedMode, int appMode);

} // namespace zemora
