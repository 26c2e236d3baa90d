// The on-screen task list as the goals drive it: one entry per goal, moved between sections. The GUI implements
// it; the null implementation serves headless sessions.
#pragma once

#include <string>

namespace zemora {

enum class TaskIcon { ToDo = 0, Done = 1, Warn = 2, Fail = 3, Partial = 4 };

enum TaskSection {
    kSectionAnnouncement = 0,  // the middle of the screen; every new entry starts here
    kSectionLive = 1,          // the live list at the bottom of the overlay
    kSectionReached = 2,       // goals reached, in the Score tab
    kSectionLeaving = 4,       // fades out, then the entry is destroyed
};

class TaskListSink {
public:
    virtual ~TaskListSink() = default;
    virtual void addTaskEntry(int goalId, TaskIcon icon, const std::string& text) = 0;
    // An empty text keeps the entry's text.
    virtual void moveTaskEntry(int goalId, int section, int holdMs, int transitionMs, const std::string& text) = 0;
    virtual void moveTaskEntryNow(int goalId, int section, const std::string& text) = 0;
    virtual void setTaskIcon(int goalId, TaskIcon icon) = 0;
    virtual void removeTaskEntry(int goalId) = 0;
    virtual void clearTaskList() = 0;
};

class NullTaskList : public TaskListSink {
public:
    void addTaskEntry(int, TaskIcon, const std::string&) override {}
    void moveTaskEntry(int, int, int, int, const std::string&) override {}
    void moveTaskEntryNow(int, int, const std::string&) override {}
    void setTaskIcon(int, TaskIcon) override {}
    void removeTaskEntry(int) override {}
    void clearTaskList() override {}
};

}  // namespace zemora
