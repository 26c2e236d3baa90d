#pragma once
// Translation files: comma-separated lines "English text,translated text[,notes...]", fields optionally in
// double quotes (a doubled quote inside is a literal quote; a quoted field cannot span lines), texts in UTF-8
// with the character markup of CharMarkup.h. A bad line is reported with its line number and skipped or
// kept as far as it can be; nothing in a file stops the rest of it from loading.
#include "ui/localization/TranslationTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace zemora {

struct TranslationProblem {
    int line = 0;
    std::string what;
};

// Adds the file's entries to the table (later lines replace earlier ones) and returns what was wrong with it.
// `name` only appears in the log lines.
std::vector<TranslationProblem> parseTranslationFile(std::string_view bytes, TranslationTable& table,
                                                     const std::string& name);

// Reads and parses one file; false when it cannot be opened.
bool loadTranslationFile(const std::string& path, TranslationTable& table);

} // namespace zemora
