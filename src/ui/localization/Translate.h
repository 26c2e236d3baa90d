#pragma once
// The process-wide translation: one table for the whole program, replaced as a whole when the language changes.
// Safe to call from any thread.
#include "ui/localization/TranslationTable.h"

#include <string>

namespace zemora {

// The text as shown in the current language (the text itself when it has no translation).
std::string translate(const std::string& text);

// Replaces the process-wide table.
void setTranslations(TranslationTable table);

// The folder of "LanguageConfig.csv" and the translation files, relative to the program's folder.
inline constexpr const char* kTranslationFolder = "../../media/translation/";

} // namespace zemora
