/*
 * Builds the menu screens' parts around one host and one set of dialogs, wires the menu windows to
 * handlers in the constructor, and starts the menus. MenuFlow holds the current screen, course and
 * lesson. Each handler asks it for the next step, then shows or hides windows to match and
 * rebuilds the grid from the lesson kind, the course and the user id. Chosen tiles come back
 * through tileChosen. A lesson starts once the host has its kind, paths, goal setting and
 * recording path, and the load is then requested. The connections made here are cut in the
 * destructor.
 */
#include "ui/menus/GUIGeneral.h"

#include "content/DefinitionLoader.h"
#include "content/LessonCatalogue.h"
#include "platform/Log.h"
#include "records/Users.h"
#include "records/UserDatabase.h"
#include "ui/GuiShell.h"
#include "ui/WindowTranslation.h"
#include "ui/menus/MenuHost.h"
#include "ui/menus/MenuTexts.h"
#include "ui/WindowPaths.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

// Every callback captures this. The grid reports chosen tiles to tileChosen, the user selector
// calls userChanged after a switch, and the admin part passes usersArchived whether the current
// user was among those archived.
GUIGeneral::GUIGeneral(MenuHost& host, QuestionHost& questions, const LessonRecords& records,
                       DocumentText& documentText)
    : mHost(host),
      mDialogs([&host] { return host.appMode(); }),
      mGrid(records, [this](const std::string& folder) { tileChosen(folder); }),
      mPopOver(mDialogs, documentText),
      mPickerView(mPickers),
      mImageView(mDialogs, mPickers),
      mSession(host, mDialogs, documentText),
      mSessionData(host, mDialogs),
      mUsers(host, mDialogs, [this] { userChanged(); }),
      mAdmin(mDialogs, AdminPassword(AdminPassword::settingsFile()), [this](bool current) { usersArchived(current); }),
      mReview(documentText, [&questions] { questions.postChoiceResultsOk(); }),
      mQuestions(questions, mReview)
{
    const CEGUI::String& clicked = CEGUI::PushButton::EventClicked;
    connect(paths::kHome, clicked, [this] { goHome(); });
    connect(paths::kExit, clicked, [this] { mHost.requestQuit(); });
    // These three close buttons share goBack, which lets MenuFlow decide what to close.
    for (const char* back : {paths::kCoursesBack, paths::kPopOverClose, paths::kImagePopOverClose})
        connect(back, clicked, [this] { goBack(); });
    connect(paths::kFreestyleStart, clicked, [this] { showCourses(0); });
    connect(paths::kLabStart, clicked, [this] { enterLab(); });
    connect(paths::kPopOverStart, clicked, [this] { startLesson(); });
    // Clicking a fade side pages the grid by its step. The side's Arrow child is fully opaque
    // while the mouse is over the side and drops back to half opacity when the mouse leaves.
    for (const auto& [fade, step] : {std::pair<const char*, int>{paths::kLeftFade, -1}, {paths::kRightFade, 1}}) {
        const std::string arrow = std::string(fade) + "/Arrow";
        connect(fade, CEGUI::Window::EventMouseClick, [this, step = step] { mGrid.page(step); });
        for (const CEGUI::String& event : {CEGUI::Window::EventMouseEntersArea, CEGUI::Window::EventMouseMove})
            connect(fade, event, [arrow] {
                if (CEGUI::Window* w = getWindow(arrow))
                    w->setAlpha(1.0f);
            });
        connect(fade, CEGUI::Window::EventMouseLeavesArea, [arrow] {
            if (CEGUI::Window* w = getWindow(arrow))
                w->setAlpha(0.5f);
        });
    }
    const std::pair<const char*, const char*> pickers[] = {
        {paths::kXRaysPicker, "XRays"}, {paths::kRecordingsPicker, "Recordings"}, {paths::kSnapshotsPicker, "Snapshots"}};
    // Each picker's Prev and Next buttons step that picker by its name.
    for (const auto& [path, name] : pickers) {
        connect((std::string(path) + "/PickPrev").c_str(), clicked, [this, name = name] { stepPicker(name, -1); });
        connect((std::string(path) + "/PickNext").c_str(), clicked, [this, name = name] { stepPicker(name, 1); });
    }
    connect(paths::kFilmStrip, clicked, [this] { playRecording(); });
    connect(paths::kXRaysThumb, clicked, [this] { showImage(ImageMode::XRay); });
    connect(paths::kSnapshotsThumb, clicked, [this] { showImage(ImageMode::Snapshot); });
    connect(paths::kImagePopOverLeft, clicked, [this] { stepImage(-1); });
    connect(paths::kImagePopOverRight, clicked, [this] { stepImage(1); });
    startMenus();
}

GUIGeneral::~GUIGeneral()
{
    for (CEGUI::Event::Connection& c : mConnections)
        c->disconnect();
}

void GUIGeneral::connect(const char* path, const CEGUI::String& event, std::function<void()> action)
{
    CEGUI::Window* window = getWindow(path);
    // A window missing from the layout is logged and skipped, so the menus still start without it.
    // The subscribed handler always reports the event as handled.
    if (!window) {
        logFormat("Warning: no menu window \"%s\"; it does nothing", path);
        return;
    }
    mConnections.push_back(window->subscribeEvent(event, [action = std::move(action)](const CEGUI::EventArgs&) {
        action();
        return true;
    }));
}

void GUIGeneral::startMenus()
{
    mDialogs.closeDialog();
    // Every top-level window is hidden first; the menu and dialog layer are shown again by goHome.
    if (CEGUI::Window* root = findWindow("Root"))
        for (size_t i = 0; i < root->getChildCount(); ++i)
            root->getChildAtIdx(i)->setVisible(false);
    if (CEGUI::Window* bar = getWindow(paths::kPlaybackBar))
        bar->setAlwaysOnTop(true);
    for (const char* results : {paths::kSessionResults, paths::kChoiceResults})
        if (CEGUI::Window* w = getWindow(results))
            w->setVisible(false);
    // The menus' own windows; the session's read-outs keep what the frame wrote into them.
    for (const char* path : {paths::kMenu, paths::kDialogs})
        translateAll(getWindow(path));
    // The user list comes before the grid because populateUserList may change the host's user, and
    // the grid is built for the host's user id.
    mUsers.populateUserList();
    buildCourseGrid();
    goHome();
    // A recording played from the staff's session-data view returns there; the scene that plays it does not.
    if (mHost.isFromSessionData() && !mHost.isLessonLoadRequested()) {
        mHost.setFromSessionData(false);
        mSessionData.returnToTable();
    }
}

// After a switch the grid is rebuilt for the new user. A guest is sent home, since enterLab turns
// guests away.
void GUIGeneral::userChanged()
{
    buildCourseGrid();
    if (mHost.isGuestUser())
        goHome();
}

void GUIGeneral::usersArchived(bool currentArchived)
{
    // The list is refreshed in any case. If the current user was archived, the guest becomes
    // current and the list is rebuilt again so that the guest row is selected.
    mUsers.populateUserList();
    if (!currentArchived)
        return;
    mHost.setUser(-1, kGuestUserName);
    mUsers.populateUserList();
    buildCourseGrid();
    goHome();
}

void GUIGeneral::goHome()
{
    mDialogs.closeDialog();
    mFlow.goHome();
    CEGUI::Window* menuWindow = getWindow(paths::kMenu);
    // Everything past this point needs the menu window, so without it only the dialogs and the
    // flow are reset.
    if (!menuWindow)
        return;
    menuWindow->setVisible(true);
    mDialogs.safeSetModalState(0, true, menuWindow);
    menuWindow->setAlwaysOnTop(true);
    menuWindow->moveToFront();
    // The course grid, the lesson pop-over and the image pop-over are hidden; the home body and
    // then the dialog layer are brought to the front.
    for (const char* hidden : {paths::kCourses, paths::kPopOverBody, paths::kImagePopOver})
        if (CEGUI::Window* w = getWindow(hidden))
            w->setVisible(false);
    if (CEGUI::Window* home = getWindow(paths::kBodyHome)) {
        home->setVisible(true);
        home->moveToFront();
    }
    // The dialog layer stays above the menus.
    if (CEGUI::Window* dialogs = getWindow(paths::kDialogs)) {
        dialogs->setVisible(true);
        dialogs->moveToFront();
    }
}

void GUIGeneral::goBack()
{
    // Each step undoes one level. Closing an image reopens the lesson's pop-over, closing the
    // pop-over makes the menu modal again, and leaving a course rebuilds the grid as the course
    // list.
    switch (mFlow.goBack()) {
    case BackStep::CloseImage:
        mPickers.closeImage();
        mImageView.hide();
        openLessonPopOver();
        break;
    case BackStep::ClosePopOver:
        mPopOver.close();
        mDialogs.safeSetModalState(0, true, getWindow(paths::kMenu));
        break;
    case BackStep::CloseCourse: buildCourseGrid(); break;
    case BackStep::GoHome: goHome(); break;
    }
}

void GUIGeneral::showCourses(int lessonKind)
{
    // MenuFlow is told whether the user is a guest and may refuse, in which case no window
    // changes. Freestyle enters with kind 0 and the lab with kind 1.
    if (!mFlow.enter(lessonKind, mHost.isGuestUser()))
        return;
    if (CEGUI::Window* home = getWindow(paths::kBodyHome))
        home->setVisible(false);
    if (CEGUI::Window* courses = getWindow(paths::kCourses)) {
        courses->setVisible(true);
        courses->moveToFront();
    }
    buildCourseGrid();
}

void GUIGeneral::enterLab()
{
    if (mHost.isGuestUser()) {
        // Guests get a login notice instead of the lab's courses.
        mDialogs.showDialog("Ok", 0, menu::kLoginTitle, menu::kLoginText, 0, 40, 50);
        return;
    }
    showCourses(1);
}

void GUIGeneral::buildCourseGrid()
{
    mGrid.build(mFlow.lessonKind(), mFlow.coursePath(), mHost.getUserId());
}

void GUIGeneral::animateGrid(float frameSeconds)
{
    mGrid.animate(frameSeconds);
}

void GUIGeneral::sessionFrame()
{
    mSession.frame();
}

void GUIGeneral::tileChosen(const std::string& folder)
{
    // Choosing a course leads to the lesson screen, where the grid is rebuilt with that course's
    // lessons. Choosing a lesson clears the picker selection and opens its pop-over.
    mFlow.chooseTile(folder);
    if (mFlow.screen() == MenuScreen::Lessons) {
        buildCourseGrid();
        return;
    }
    mPickers.resetSelection();
    openLessonPopOver();
}

void GUIGeneral::openLessonPopOver()
{
    // Nothing opens without a lesson or while the app mode is not 0. The host learns the lesson
    // before the pop-over and the pickers read it.
    if (mFlow.lessonPath().empty() || mHost.appMode() != 0)
        return;
    mHost.setLesson(mFlow.lessonKind(), mFlow.coursePath(), mFlow.lessonPath());
    mPopOver.open(mFlow.lessonPath(), mFlow.lessonKind());
    showPickers();
}

void GUIGeneral::showPickers()
{
    const std::string& lesson = mFlow.lessonPath();
    PickerSources sources;
    sources.lessonFolder = lesson;
    // The pickers read the lesson's id from its tutorial.dat and the current user's snapshots and
    // sessions folders.
    sources.lessonId = readDefinitionId(lesson + "/tutorial.dat");
    sources.userName = mHost.userName();
    sources.guest = mHost.isGuestUser();
    sources.snapshotsFolder = UserDatabase::userFolder(sources.userName, "snapshots");
    sources.sessionsFolder = UserDatabase::userFolder(sources.userName, "sessions");
    mPickers.refresh(sources);
    mPickerView.show(entryThumbnail(lesson));
}

void GUIGeneral::stepPicker(const std::string& pickerName, int delta)
{
    // The picker view is redrawn only when the step reports a change.
    if (mPickers.step(pickerName, delta))
        mPickerView.show(entryThumbnail(mFlow.lessonPath()));
}

void GUIGeneral::showImage(ImageMode mode)
{
    // When the pickers have no image for this mode, the flow stays on the pop-over.
    if (!mPickers.showImage(mode))
        return;
    mFlow.showImage();
    mImageView.show();
}

void GUIGeneral::stepImage(int delta)
{
    mPickers.stepImage(delta);
    mImageView.show();
}

void GUIGeneral::leaveMenus()
{
    mDialogs.closeDialog();
    // Whatever window the GUI context still holds as modal is released, so no menu window stays
    // modal over the session.
    if (CEGUI::Window* modal = CEGUI::System::getSingleton().getDefaultGUIContext().getModalWindow())
        modal->setModalState(false);
    mSession.updateSessionControls();
}

void GUIGeneral::startLesson()
{
    // A live session: a recording played before is not played again.
    mHost.setRecordingPath("");
    launchLesson();
}

void GUIGeneral::playRecording()
{
    // Without a selected recording nothing starts. The path is set before the launch so that the
    // loaded lesson plays it back.
    const SavedRecording* recording = mPickers.selectedRecording();
    if (!recording)
        return;
    mHost.setRecordingPath(recording->path);
    launchLesson();
    logFormat("Info: recording \"%s\" chosen for playback", recording->path.c_str());
}

void GUIGeneral::launchLesson()
{
    mHost.setLesson(mFlow.lessonKind(), mFlow.coursePath(), mFlow.lessonPath());
    // The goal setting is taken from the pop-over. Whether the session-data pop-over is visible is
    // stored so that startMenus can return to its table after playback.
    mHost.setGoalsDisabled(mPopOver.goalsDisabled());
    const CEGUI::Window* sessionData = getWindow(paths::kSessionDataPopOver);
    mHost.setFromSessionData(sessionData && sessionData->isVisible());
    mHost.requestLessonLoad();
    logFormat("Info: lesson \"%s\" chosen in the menus", mFlow.lessonPath().c_str());
}

} // namespace zemora
