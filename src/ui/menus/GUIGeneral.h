#pragma once
// The menu screens: wires the menu windows of the loaded layout once, starts the menus (everything hidden but
// the home screen), walks home → courses → lessons → lesson pop-over and back, and starts the chosen lesson.
// Made with each scene; every handler runs on the render thread inside the GUI's event processing.
#include "ui/menus/CeguiCourseGrid.h"
#include "ui/menus/CeguiLessonPopOver.h"
#include "ui/menus/CeguiMenuDialogs.h"
#include "ui/menus/CeguiSessionControls.h"
#include "ui/menus/MenuFlow.h"
#include "ui/sessiondata/CeguiSessionData.h"

#include <CEGUI/Event.h>

#include <functional>
#include <string>
#include <vector>

namespace zemora {

class DocumentText;
class MenuHost;

class GUIGeneral {
public:
    // `documentText` translates the documents the menus show.
    GUIGeneral(MenuHost& host, const LessonRecords& records, DocumentText& documentText);
    ~GUIGeneral();
    GUIGeneral(const GUIGeneral&) = delete;
    GUIGeneral& operator=(const GUIGeneral&) = delete;

    void goHome();
    void goBack();
    void showCourses(int lessonKind);
    void buildCourseGrid();
    // Called every frame while the menus are shown.
    void animateGrid(float frameSeconds);
    // Called every frame while a lesson runs.
    void sessionFrame();
    void openLessonPopOver();
    void startLesson();
    // The lesson took over the window: no menu window stays modal over the session's windows.
    void leaveMenus();

    CeguiMenuDialogs& dialogs() { return mDialogs; }
    const MenuFlow& flow() const { return mFlow; }
    const CeguiCourseGrid& grid() const { return mGrid; }
    CeguiSessionControls& sessionControls() { return mSession; }
    CeguiSessionData& sessionData() { return mSessionData; }

private:
    void startMenus();
    void enterLab();
    void tileChosen(const std::string& folder);
    void connect(const char* path, const CEGUI::String& event, std::function<void()> action);

    MenuHost& mHost;
    MenuFlow mFlow;
    CeguiMenuDialogs mDialogs;
    CeguiCourseGrid mGrid;
    CeguiLessonPopOver mPopOver;
    CeguiSessionControls mSession;
    CeguiSessionData mSessionData;
    std::vector<CEGUI::Event::Connection> mConnections;
};

} // namespace zemora
