#include "assessment/TaskList.h"

#include <algorithm>

namespace zemora {

namespace {

constexpr double kSlideMs = 500.0;
constexpr float kEntryStep = 25.0f;

TaskCoordinate lerp(const TaskCoordinate& a, const TaskCoordinate& b, float l)
{
    return {a.relative + (b.relative - a.relative) * l, a.pixels + (b.pixels - a.pixels) * l};
}

TaskPlace lerp(const TaskPlace& a, const TaskPlace& b, float l)
{
    return {lerp(a.x, b.x, l), lerp(a.y, b.y, l)};
}

} // namespace

TaskList::TaskList(TaskWindows& windows, std::function<double()> nowMs) : mWindows(windows), mNow(std::move(nowMs))
{
}

const char* TaskList::iconImage(TaskIcon icon)
{
    switch (icon) {
    case TaskIcon::ToDo: return "Velmor/TaskToDo";
    case TaskIcon::Done: return "Velmor/TaskDone";
    case TaskIcon::Warn: return "Velmor/TaskWarn";
    case TaskIcon::Fail: return "Velmor/TaskFail";
    case TaskIcon::Partial: return "Velmor/TaskPartial";
    }
    return "Velmor/TaskToDo";
}

float TaskList::sectionSize(int section, float current)
{
    switch (section) {
    case kSectionAnnouncement: return 1.0f;
    case kSectionLive:
    case kSectionReached: return 0.0f;
    case kSectionLeaving: return current;
    default: return 0.5f;
    }
}

TaskLook TaskList::lookAt(float t, const std::string& big, const std::string& small)
{
    TaskLook look;
    look.height = (t + 1.0f) * kEntryStep;
    look.alphaBig = big.empty() ? 0.0f : std::max(2.0f * t - 1.0f, 0.0f);
    look.alphaSmall = small.empty() ? 0.0f : std::max(1.0f - 2.0f * t, 0.0f);
    look.alpha = std::min(look.alphaBig + look.alphaSmall, 1.0f);
    return look;
}

const std::vector<int>& TaskList::sectionOrder(int section) const
{
    static const std::vector<int> kNone;
    const auto it = mSections.find(section);
    return it == mSections.end() ? kNone : it->second;
}

int TaskList::currentSection(int goalId) const
{
    const auto it = mEntries.find(goalId);
    return it == mEntries.end() ? -1 : it->second.section;
}

void TaskList::show(int goalId, const Entry& e, float alphaOverride)
{
    TaskLook look = lookAt(e.size, e.big, e.small);
    if (alphaOverride >= 0.0f)
        look.alpha = alphaOverride;
    mWindows.place(goalId, e.place, look);
}

TaskPlace TaskList::placeIn(int section, int index, int count, const Entry& entry)
{
    const float b = float(index);
    switch (section) {
    case kSectionAnnouncement: return {{0.5f, -300.0f}, {0.5f, 50.0f * b}};
    case kSectionLive: return {{0.0f, 0.0f}, {1.0f, kEntryStep * b - kEntryStep * float(count)}};
    case kSectionReached: {
        const ScreenRect overlay = mWindows.overlayRect();
        const ScreenRect pane = mWindows.paneRect();
        const float y = std::min(pane.bottom - overlay.top - 30.0f, kEntryStep * b + pane.top - overlay.top + 5.0f);
        return {{0.0f, pane.left - overlay.left + 5.0f}, {0.0f, y}};
    }
    default: return entry.place;
    }
}

void TaskList::layOut(int section, int movedId)
{
    const std::vector<int> order = sectionOrder(section);
    const int count = int(order.size());
    const double now = mNow();
    for (int i = 0; i < count; ++i) {
        Entry& e = mEntries.at(order[i]);
        const TaskPlace target = placeIn(section, i, count, e);
        if (order[i] == movedId) {
            e.targetPlace = target;
            continue;
        }
        // An entry still standing here but bound for another section keeps its course: its target place is that
        // section's.
        if (e.target != section || target == e.targetPlace)
            continue;
        // Another entry's place changed: it slides there at once, from where it stands now.
        e.startPlace = e.place;
        e.startSize = e.size;
        e.targetPlace = target;
        e.start = now;
        e.end = now + kSlideMs;
    }
    if (section == kSectionReached) {
        mWindows.setFillerHeight(kEntryStep * float(count) + 10.0f);
        mWindows.scrollPaneToEnd();
    }
}

void TaskList::removeFromSection(int section, int goalId)
{
    std::vector<int>& list = mSections[section];
    list.erase(std::remove(list.begin(), list.end(), goalId), list.end());
}

void TaskList::addTaskEntry(int goalId, TaskIcon icon, const std::string& text)
{
    if (mEntries.count(goalId))
        return;
    Entry& e = mEntries[goalId];
    e.icon = icon;
    e.big = e.small = text;
    mWindows.createEntry(goalId);
    mWindows.setIcon(goalId, iconImage(icon));
    mWindows.setTexts(goalId, e.big, e.small);
    mSections[kSectionAnnouncement].push_back(goalId);
    layOut(kSectionAnnouncement, goalId);
    e.place = e.startPlace = e.targetPlace;
    show(goalId, e, -1.0f);
}

void TaskList::moveTaskEntry(int goalId, int section, int holdMs, int transitionMs, const std::string& text)
{
    const auto it = mEntries.find(goalId);
    if (it == mEntries.end())
        return;
    Entry& e = it->second;
    const float size = sectionSize(section, e.size);
    if (!text.empty()) {
        (size > 0.5f ? e.big : e.small) = text;
        mWindows.setTexts(goalId, e.big, e.small);
    }
    if (transitionMs <= 0) {
        transitionMs = 1;
        holdMs -= 1;
    }
    std::vector<int>& list = mSections[section];
    if (std::find(list.begin(), list.end(), goalId) == list.end())
        list.push_back(goalId);
    if (e.target != e.section && e.target != section) {
        removeFromSection(e.target, goalId);
        layOut(e.target, -1);
    }
    e.startPlace = e.place;
    e.startSize = e.size;
    e.target = section;
    e.targetSize = size;
    if (!e.pending()) {
        const double now = mNow();
        e.start = now + holdMs;
        e.end = now + holdMs + transitionMs;
    }
    layOut(section, goalId);
}

void TaskList::moveTaskEntryNow(int goalId, int section, const std::string& text)
{
    moveTaskEntry(goalId, section, 0, 0, text);
    const auto it = mEntries.find(goalId);
    if (it == mEntries.end())
        return;
    const double now = mNow();
    it->second.start = now - 1.0;
    it->second.end = now;
    animate(goalId, it->second, now);
}

void TaskList::setTaskIcon(int goalId, TaskIcon icon)
{
    const auto it = mEntries.find(goalId);
    if (it == mEntries.end())
        return;
    it->second.icon = icon;
    mWindows.setIcon(goalId, iconImage(icon));
}

void TaskList::animateTaskEntries()
{
    const double now = mNow();
    std::vector<int> ids;
    for (const auto& [id, e] : mEntries)
        if (e.pending())
            ids.push_back(id);
    // Landing may destroy an entry or lay a section out again, so each one is looked up afresh.
    for (int id : ids) {
        const auto it = mEntries.find(id);
        if (it != mEntries.end() && it->second.pending())
            animate(id, it->second, now);
    }
}

void TaskList::animate(int goalId, Entry& e, double now)
{
    if (now < e.start)
        return;
    if (now < e.end) {
        const float l = std::clamp(float((now - e.start) / (e.end - e.start)), 0.0f, 1.0f);
        e.size = e.startSize + (e.targetSize - e.startSize) * l;
        e.place = lerp(e.startPlace, e.targetPlace, l);
        if (!e.inPane)
            show(goalId, e, e.target == kSectionLeaving ? 1.0f - l : -1.0f);
        return;
    }
    land(goalId, e);
}

void TaskList::land(int goalId, Entry& e)
{
    const int left = e.section;
    e.section = e.target;
    e.size = e.startSize = e.targetSize;
    e.place = e.startPlace = e.targetPlace;
    e.start = e.end = 0.0;
    // The side now shown is copied to the hidden one, so a later cross-fade starts from the same text.
    if (e.size > 0.5f)
        e.small = e.big;
    else
        e.big = e.small;
    if (left != e.section) {
        removeFromSection(left, goalId);
        layOut(left, -1);
    }
    if (e.section == kSectionLeaving) {
        removeTaskEntry(goalId);
        return;
    }
    mWindows.setTexts(goalId, e.big, e.small);
    if (e.section == kSectionReached && !e.inPane) {
        const std::vector<int>& reached = sectionOrder(kSectionReached);
        const auto index = std::find(reached.begin(), reached.end(), goalId) - reached.begin();
        e.inPane = true;
        mWindows.moveToScorePane(goalId, 5.0f, kEntryStep * float(index) + 5.0f);
        return;
    }
    if (!e.inPane)
        show(goalId, e, -1.0f);
}

void TaskList::removeTaskEntry(int goalId)
{
    const auto it = mEntries.find(goalId);
    if (it == mEntries.end())
        return;
    const int section = it->second.section;
    const int target = it->second.target;
    mEntries.erase(it);
    removeFromSection(section, goalId);
    layOut(section, -1);
    if (target != section) {
        removeFromSection(target, goalId);
        layOut(target, -1);
    }
    mWindows.destroyEntry(goalId);
}

void TaskList::clearTaskList()
{
    for (const auto& [id, e] : mEntries)
        mWindows.destroyEntry(id);
    mEntries.clear();
    mSections.clear();
    mWindows.setFillerHeight(1.0f);
}

} // namespace zemora
