#include "ui/CeguiLanguageView.h"

#include "platform/Log.h"
#include "ui/GuiShell.h"
#include "ui/VelmorListboxTextItem.h"
#include "ui/WindowPaths.h"
#include "ui/WindowTranslation.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

namespace {

const char* const kSelectionBrush = "TaharezLook/MultiListSelectionBrush";

CEGUI::Combobox* selector()
{
    return dynamic_cast<CEGUI::Combobox*>(getWindow(paths::kLanguageSelector));
}

} // namespace

CeguiLanguageView::~CeguiLanguageView()
{
    if (mConnection.isValid())
        mConnection->disconnect();
}

void CeguiLanguageView::connect(Localization& localization)
{
    mLocalization = &localization;
    if (CEGUI::Combobox* combo = selector())
        mConnection = combo->subscribeEvent(CEGUI::Combobox::EventListSelectionAccepted,
                                            CEGUI::Event::Subscriber(&CeguiLanguageView::onSelectionAccepted, this));
    else
        logFormat("Warning: the layout has no language selector \"%s\"", paths::kLanguageSelector);
}

void CeguiLanguageView::showLanguages(const std::vector<std::string>& displayNames)
{
    CEGUI::Combobox* combo = selector();
    if (!combo)
        return;
    combo->resetList();
    const bool brush = CEGUI::ImageManager::getSingleton().isDefined(kSelectionBrush);
    for (size_t i = 0; i < displayNames.size(); ++i) {
        auto* item = new VelmorListboxTextItem(displayNames[i], static_cast<int>(i), false);
        if (brush)
            item->setSelectionBrushImage(kSelectionBrush);
        combo->addItem(item);
    }
    combo->setShowHorzScrollbar(false);
    if (combo->getItemCount() > 0) {
        combo->getListboxItemFromIndex(0)->setSelected(true);
        setTextExempt(combo, displayNames[0]);
    }
}

void CeguiLanguageView::showChosen(const std::string& displayName)
{
    CEGUI::Combobox* combo = selector();
    if (!combo)
        return;
    combo->clearAllSelections();
    for (size_t i = 0; i < combo->getItemCount(); ++i) {
        auto* item = static_cast<VelmorListboxTextItem*>(combo->getListboxItemFromIndex(i));
        if (item->originalText() == displayName)
            item->setSelected(true);
    }
    setTextExempt(combo, displayName);
}

void CeguiLanguageView::translateWindows()
{
    translateAll(findWindow(paths::kRoot));
}

bool CeguiLanguageView::onSelectionAccepted(const CEGUI::EventArgs&)
{
    CEGUI::Combobox* combo = selector();
    CEGUI::ListboxItem* item = combo ? combo->getSelectedItem() : nullptr;
    if (item && mLocalization)
        mLocalization->chooseEntry(item->getID());
    return true;
}

} // namespace zemora
