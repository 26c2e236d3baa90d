// The point-of-interest list on the GUI's combo box "Root/Main/Tabs/Controls/View/Main/POICombo".
#pragma once

#include <functional>

#include <CEGUI/Event.h>

#include "interaction/camera/PointList.h"

namespace CEGUI {
class Combobox;
class Window;
} // namespace CEGUI

namespace zemora {

class CeguiPointList : public PointList {
public:
    static constexpr const char* kSelectionBrush = "TaharezLook/MultiListSelectionBrush";
    using Chosen = std::function<void(int index)>;

    // `window` is the combo box (any other window or null: the list does nothing); it must outlive this object.
    // `chosen` is called with the point index when the trainee accepts an entry.
    CeguiPointList(CEGUI::Window* window, Chosen chosen);
    ~CeguiPointList() override;
    CeguiPointList(const CeguiPointList&) = delete;
    CeguiPointList& operator=(const CeguiPointList&) = delete;

    void fill(const PointListContent& content) override;
    void select(int index) override;

private:
    bool accepted();

    CEGUI::Combobox* mCombo;
    Chosen mChosen;
    CEGUI::Event::Connection mConnection;
};

} // namespace zemora
