#include "ui/localization/Translate.h"

#include <memory>
#include <mutex>

namespace zemora {

namespace {

std::mutex gTranslationsMutex;
// Swapped whole, so a lookup holds the lock only to copy the pointer.
std::shared_ptr<const TranslationTable> gTranslations = std::make_shared<TranslationTable>();

std::shared_ptr<const TranslationTable> currentTable()
{
    std::lock_guard<std::mutex> lock(gTranslationsMutex);
    return gTranslations;
}

} // namespace

std::string translate(const std::string& text)
{
    return currentTable()->translate(text);
}

void setTranslations(TranslationTable table)
{
    auto next = std::make_shared<const TranslationTable>(std::move(table));
    std::lock_guard<std::mutex> lock(gTranslationsMutex);
    gTranslations = std::move(next);
}

} // namespace zemora
