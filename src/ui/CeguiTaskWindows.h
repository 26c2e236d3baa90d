#pragma once
// The task list's windows in the GUI: "Velmor/Task" entries in "Root/TaskListOverlay", moved into the Score tab's
// pane once their goal is reached. A missing overlay or pane is logged once and leaves the list invisible.
#include "assessment/TaskWindows.h"
#include "ui/WindowPaths.h"

#include <map>

namespace CEGUI {
class Window;
} // namespace CEGUI

namespace zemora {

class CeguiTaskWindows : public TaskWindows {
public:
    static constexpr const char* kOverlayPath = paths::kTaskListOverlay;
    static constexpr const char* kPanePath = paths::kScoreGoalsPane;
    static constexpr const char* kFillerPath = paths::kScoreGoalsFiller;

    CeguiTaskWindows();
    ~CeguiTaskWindows() override;
    CeguiTaskWindows(const CeguiTaskWindows&) = delete;
    CeguiTaskWindows& operator=(const CeguiTaskWindows&) = delete;

    void createEntry(int goalId) override;
    void destroyEntry(int goalId) override;
    void setIcon(int goalId, const std::string& image) override;
    void setTexts(int goalId, const std::string& big, const std::string& small) override;
    void place(int goalId, const TaskPlace& place, const TaskLook& look) override;
    void moveToScorePane(int goalId, float x, float y) override;
    ScreenRect overlayRect() const override;
    ScreenRect paneRect() const override;
    void setFillerHeight(float pixels) override;
    void scrollPaneToEnd() override;

    CEGUI::Window* entryWindow(int goalId) const;

private:
    CEGUI::Window* mOverlay = nullptr;
    CEGUI::Window* mPane = nullptr;
    CEGUI::Window* mFiller = nullptr;
    std::map<int, CEGUI::Window*> mEntries;
};

} // namespace zemora
