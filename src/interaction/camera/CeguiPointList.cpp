#include "interaction/camera/CeguiPointList.h"

#include <CEGUI/CEGUI.h>

namespace zemora {
namespace {

// Entries look like every other list entry of the program: white text on a grey selection.
CEGUI::ListboxTextItem* makeEntry(const std::string& text, int id)
{
    auto* item = new CEGUI::ListboxTextItem(reinterpret_cast<const CEGUI::utf8*>(text.c_str()), CEGUI::uint(id));
    item->setTextColours(CEGUI::Colour(1.0f, 1.0f, 1.0f, 1.0f));
    item->setSelectionColours(CEGUI::Colour(0.25f, 0.27f, 0.29f, 1.0f));
    if (CEGUI::ImageManager::getSingleton().isDefined(CeguiPointList::kSelectionBrush))
        item->setSelectionBrushImage(CeguiPointList::kSelectionBrush);
    return item;
}

} // namespace

CeguiPointList::CeguiPointList(CEGUI::Window* window, Chosen chosen)
    : mCombo(dynamic_cast<CEGUI::Combobox*>(window))
    , mChosen(std::move(chosen))
{
    if (mCombo)
        mConnection = mCombo->subscribeEvent(CEGUI::Combobox::EventListSelectionAccepted,
                                             [this](const CEGUI::EventArgs&) { return accepted(); });
}

CeguiPointList::~CeguiPointList()
{
    if (mConnection.isValid())
        mConnection->disconnect();
}

void CeguiPointList::fill(const PointListContent& content)
{
    if (!mCombo)
        return;
    mCombo->resetList();
    for (size_t i = 0; i < content.entries.size(); ++i)
        mCombo->addItem(makeEntry(content.entries[i], int(i)));
    mCombo->setEnabled(content.enabled);
    if (content.entries.empty() || !content.enabled) {
        mCombo->setText(kNoPointsText);
        return;
    }
    select(0);
}

void CeguiPointList::select(int index)
{
    if (!mCombo || index < 0 || size_t(index) >= mCombo->getItemCount())
        return;
    CEGUI::ListboxItem* item = mCombo->getListboxItemFromIndex(size_t(index));
    if (item->isSelected())
        return;
    // Selecting from code raises no accept event: only the trainee's pick from the drop list does.
    mCombo->clearAllSelections();
    mCombo->setItemSelectState(item, true);
    mCombo->setText(item->getText());
}

bool CeguiPointList::accepted()
{
    if (!mChosen)
        return true;
    if (const CEGUI::ListboxItem* item = mCombo->getSelectedItem())
        mChosen(int(item->getID()));
    return true;
}

} // namespace zemora
