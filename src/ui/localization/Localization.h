#pragma once
// The trainee's language: the languages offered, the table in use, and what a change of language does (the
// table replaced, the choice kept in the current user's preferences, every window translated again, the
// selector showing the choice). The GUI side is a LanguageView so that the rules run without a window.
#include "ui/localization/LanguageList.h"

#include <functional>
#include <string>
#include <vector>

namespace zemora {

class LanguageView {
public:
    virtual ~LanguageView() = default;
    virtual void showLanguages(const std::vector<std::string>& displayNames) = 0;
    virtual void showChosen(const std::string& displayName) = 0;
    virtual void translateWindows() = 0;
};

class Localization {
public:
    // Keeps the choice for the current user (language, locale).
    using StoreChoice = std::function<void(const std::string&, const std::string&)>;

    Localization(std::string folder, LanguageView& view, StoreChoice storeChoice);

    // Reads "LanguageConfig.csv" and offers its languages.
    void loadLanguageList();
    // Replaces the process-wide table; no window changes.
    void loadTranslations(const std::string& language, const std::string& locale);
    // False, and nothing changes, when the list has no such language.
    bool setLanguage(const std::string& language, const std::string& locale);
    // The selector's entry `index` was chosen.
    bool chooseEntry(size_t index);

    const std::vector<LanguageRecord>& languages() const { return mLanguages; }
    const LanguageRecord* current() const;

private:
    std::string mFolder;
    LanguageView& mView;
    StoreChoice mStoreChoice;
    std::vector<LanguageRecord> mLanguages;
    std::string mLanguage;
    std::string mLocale;
};

} // namespace zemora
