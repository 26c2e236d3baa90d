#pragma once
// The languages offered in the selector, from "LanguageConfig.csv": display name, a second name, language code,
// locale code and a reserved field, one language per line, "#" lines are comments.
#include <string>
#include <string_view>
#include <vector>

namespace zemora {

struct LanguageRecord {
    std::string displayName;
    std::string secondName;
    std::string language;
    std::string locale;
    std::string reserved;
};

std::vector<LanguageRecord> parseLanguageList(std::string_view bytes);
// Empty (with a debug line) when the file cannot be opened.
std::vector<LanguageRecord> loadLanguageList(const std::string& path);

// The record with these codes, or null.
const LanguageRecord* findLanguage(const std::vector<LanguageRecord>& list, const std::string& language,
                                   const std::string& locale);

} // namespace zemora
