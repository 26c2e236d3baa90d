#pragma once
// The language selector in the menu footer and the window tree that a language change translates.
#include "ui/localization/Localization.h"

#include <CEGUI/Event.h>

namespace CEGUI {
class EventArgs;
} // namespace CEGUI

namespace zemora {

class CeguiLanguageView : public LanguageView {
public:
    CeguiLanguageView() = default;
    ~CeguiLanguageView() override;
    CeguiLanguageView(const CeguiLanguageView&) = delete;
    CeguiLanguageView& operator=(const CeguiLanguageView&) = delete;

    // Choosing an entry in the selector calls `localization`.
    void connect(Localization& localization);

    void showLanguages(const std::vector<std::string>& displayNames) override;
    void showChosen(const std::string& displayName) override;
    void translateWindows() override;

private:
    bool onSelectionAccepted(const CEGUI::EventArgs& args);

    Localization* mLocalization = nullptr;
    CEGUI::Event::Connection mConnection;
};

} // namespace zemora
