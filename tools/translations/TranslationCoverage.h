// Whether every language of an installation can show every text: each text's key (the part the lookup looks
// up) needs a non-empty translation in the language's own files, with the same placeholders as the key and
// without the punctuation the lookup keeps outside (it would be shown twice).
#pragma once

#include <string>
#include <vector>

#include "TranslatableTexts.h"
#include "ui/localization/TranslationTable.h"

namespace zemora {

struct LanguageTable {
    std::string code;  // "de", or "de-DE" for a locale's refinement
    TranslationTable table;
};

// The placeholders of a text in order: "%s", "%d" and their kin, "%1" … (a doubled "%%" is a literal).
std::vector<std::string> placeholders(const std::string& text);

// One line per problem: "<language>: <what> \"<key>\" (<origin>)".
std::vector<std::string> coverageProblems(const std::vector<TranslatableText>& texts,
                                          const std::vector<LanguageTable>& languages);

// The texts every language must cover: the given ones, then every key of the English table (the program's own
// messages, which no file lists but the table).
std::vector<TranslatableText> withEnglishKeys(std::vector<TranslatableText> texts, const TranslationTable& english,
                                              const std::string& origin);

// The tables of every language of "LanguageConfig.csv" in a translation folder, each from the language's own
// files only (English from the "_en" files), so that a text missing from a language shows up instead of falling
// back to English. `problems` gets the files' bad lines.
std::vector<LanguageTable> languageTables(const std::string& folder, std::vector<std::string>& problems);

}  // namespace zemora
