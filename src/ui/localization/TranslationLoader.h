#pragma once
// Builds the table of one language from a translation folder: the English files ("G_", "M_" or "X_" names
// ending "_en.csv", where English texts may be corrected), then the language's files ("_de.csv"), then the
// locale's ("_de-DE.csv"); later files override earlier entries. Files of one suffix load in name order.
#include "ui/localization/TranslationTable.h"

#include <string>
#include <vector>

namespace zemora {

// The files in load order.
std::vector<std::string> translationFiles(const std::string& folder, const std::string& language,
                                          const std::string& locale);
TranslationTable loadTranslationTable(const std::string& folder, const std::string& language,
                                      const std::string& locale);

} // namespace zemora
