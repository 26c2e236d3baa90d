/*
 * Coordinates a change of language. setLanguage looks the codes up in the list read by
 * loadLanguageList, loads and installs the translation table, and stores the choice. It then asks
 * the view to translate the windows again and to show the chosen name. loadLanguageList must run
 * first, or every setLanguage fails.
 */
#include "ui/localization/Localization.h"

#include "platform/Log.h"
#include "ui/localization/Translate.h"
#include "ui/localization/TranslationLoader.h"

namespace zemora {

Localization::Localization(std::string folder, LanguageView& view, StoreChoice storeChoice)
    : mFolder(std::move(folder)), mView(view), mStoreChoice(std::move(storeChoice))
{
}

void Localization::loadLanguageList()
{
    // mFolder is joined by plain concatenation, so it must end with a separator.
    mLanguages = zemora::loadLanguageList(mFolder + "LanguageConfig.csv");
    std::vector<std::string> names;
    for (const LanguageRecord& record : mLanguages)
        names.push_back(record.displayName);
    mView.showLanguages(names);
}

void Localization::loadTranslations(const std::string& language, const std::string& locale)
{
    TranslationTable table = loadTranslationTable(mFolder, language, locale);
    logFormat("Info: %zu translated texts for %s_%s", table.size(), language.c_str(), locale.c_str());
    setTranslations(std::move(table));
    mLanguage = language;
    mLocale = locale;
}

bool Localization::setLanguage(const std::string& language, const std::string& locale)
{
    const LanguageRecord* record = findLanguage(mLanguages, language, locale);
    if (!record) {
        logFormat("Warning: no language %s_%s in the language list; the language stays", language.c_str(),
                  locale.c_str());
        return false;
    }
    const std::string displayName = record->displayName;
    // The table is installed before translateWindows runs, so the new table is in place when the
    // windows are translated again.
    loadTranslations(language, locale);
    // An empty store callback only skips saving the choice.
    if (mStoreChoice)
        mStoreChoice(language, locale);
    mView.translateWindows();
    mView.showChosen(displayName);
    return true;
}

bool Localization::chooseEntry(size_t index)
{
    if (index >= mLanguages.size())
        return false;
    // The record is copied, so the codes passed to setLanguage do not refer into mLanguages.
    const LanguageRecord record = mLanguages[index];
    return setLanguage(record.language, record.locale);
}

const LanguageRecord* Localization::current() const
{
    // This is null until the codes set by loadTranslations match a listed record; loadTranslations
    // alone can set codes that the list lacks.
    return findLanguage(mLanguages, mLanguage, mLocale);
}

} // namespace zemora
