#pragma once
// What the end-to-end tests read off the menus: a window's text, the grid's tiles and their padlocks, the
// question panel's answers, and where an entry of the user selector's list sits on screen (to click it with the
// real pointer).
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/widgets/ListboxItem.h>

#include <string>
#include <utility>

namespace zemora::test {

inline std::string textOf(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w ? std::string(w->getText().c_str()) : std::string();
}

// The tile `index` of the course and lesson grid, in the grid's order; none past the last.
inline CEGUI::Window* tileAt(std::size_t index)
{
    CEGUI::Window* pane = getWindow(paths::kPane);
    for (std::size_t i = 0; pane && i < pane->getChildCount(); ++i)
        if (pane->getChildAtIdx(i)->getType() == "Velmor/pImageTextButton" && pane->getChildAtIdx(i)->isVisible() &&
            index-- == 0)
            return pane->getChildAtIdx(i);
    return nullptr;
}

// Tiles keep their badges and show those that apply.
inline bool hasPadlock(const CEGUI::Window* tile)
{
    return tile && tile->isChild("Padlock") && tile->getChild("Padlock")->isVisible();
}

// The question panel's answer box showing `text`; none while the panel shows no such answer.
inline CEGUI::Window* answerBox(const std::string& text)
{
    CEGUI::Window* answers = getWindow(paths::kQuestionAnswers);
    for (std::size_t i = 0; answers && i < answers->getChildCount(); ++i)
        if (answers->getChildAtIdx(i)->getText() == CEGUI::String(text.c_str()))
            return answers->getChildAtIdx(i);
    return nullptr;
}

inline CEGUI::Combobox* userSelect() { return dynamic_cast<CEGUI::Combobox*>(getWindow(paths::kUserSelect)); }

// The middle of the selector's list entry `index`, in window pixels, from the list's own layout.
inline std::pair<int, int> listEntryCentre(std::size_t index)
{
    CEGUI::ComboDropList* list = userSelect()->getDropList();
    const auto* renderer = static_cast<CEGUI::ListboxWindowRenderer*>(list->getWindowRenderer());
    const CEGUI::Rectf area = renderer->getListRenderArea();
    const CEGUI::Rectf outer = list->getUnclippedOuterRect().get();
    float top = 0.0f;
    for (std::size_t i = 0; i < index; ++i)
        top += list->getListboxItemFromIndex(i)->getPixelSize().d_height;
    const float height = list->getListboxItemFromIndex(index)->getPixelSize().d_height;
    return {int(outer.left() + area.left() + 20.0f), int(outer.top() + area.top() + top + height / 2.0f)};
}

} // namespace zemora::test
