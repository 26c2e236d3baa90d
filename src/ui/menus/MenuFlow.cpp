/*
 * Moves the menu state between screens. enter picks a lesson kind and opens the course list, and
 * chooseTile goes one level deeper depending on whether a course is already open. goBack unwinds
 * one level at a time and returns the step the view must undo.
 */
#include "ui/menus/MenuFlow.h"

namespace zemora {

void MenuFlow::goHome()
{
    mScreen = MenuScreen::Home;
    mCoursePath.clear();
}

bool MenuFlow::enter(int lessonKind, bool guest)
{
    if (lessonKind == 1 && guest)
        return false;
    // Any kind other than 1 is stored as 0, so enter(5, false) opens the freestyle list.
    mLessonKind = lessonKind == 1 ? 1 : 0;
    mCoursePath.clear();
    mScreen = MenuScreen::Courses;
    return true;
}

void MenuFlow::chooseTile(const std::string& folder)
{
    if (mCoursePath.empty()) {
        mCoursePath = folder;
        mScreen = MenuScreen::Lessons;
    } else {
        mLessonPath = folder;
        mScreen = MenuScreen::PopOver;
    }
}

void MenuFlow::showImage()
{
    if (mScreen == MenuScreen::PopOver)
        mScreen = MenuScreen::Image;
}

BackStep MenuFlow::goBack()
{
    switch (mScreen) {
    case MenuScreen::Image: mScreen = MenuScreen::PopOver; return BackStep::CloseImage;
    case MenuScreen::PopOver: mScreen = MenuScreen::Lessons; return BackStep::ClosePopOver;
    case MenuScreen::Lessons:
        mCoursePath.clear();
        mScreen = MenuScreen::Courses;
        return BackStep::CloseCourse;
    case MenuScreen::Courses:
    case MenuScreen::Home: break;
    }
    goHome();
    return BackStep::GoHome;
}

bool modalChangeAllowed(int expectedMode, int appMode)
{
    return expectedMode == 2 || expectedMode == appMode;
}

} // namespace zemora
