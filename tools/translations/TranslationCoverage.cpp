/*
 * Checks translation tables against the collected texts. languageTables builds one table per
 * language listed in LanguageConfig.csv from that language's own files. withEnglishKeys adds the
 * English table's keys to the texts, so the tables are needed before the texts are complete.
 * coverageProblems then looks up each text's key in each table and reports a missing entry,
 * placeholders that differ from the key, and a translation that the key lookup would shorten.
 */
#include "TranslationCoverage.h"

#include <algorithm>
#include <cctype>

#include "content/DefinitionLoader.h"
#include "ui/localization/LanguageList.h"
#include "ui/localization/TranslationFile.h"
#include "ui/localization/TranslationLoader.h"

namespace zemora {

namespace {

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Numbered placeholders may change places in a translation; printf's may not.
std::vector<std::string> comparable(std::vector<std::string> list)
{
    // Each entry that placeholders returns has at least two characters, so p[1] is always there.
    const auto isNumbered = [](const std::string& p) { return std::isdigit(static_cast<unsigned char>(p[1])) != 0; };
    // printf-style placeholders stay in their order at the front, while numbered ones move to the
    // back sorted. As a result "%2 %1" matches "%1 %2", but "%s %d" does not match "%d %s".
    const auto numbered = std::stable_partition(list.begin(), list.end(), [&](const std::string& p) { return !isNumbered(p); });
    std::sort(numbered, list.end());
    return list;
}

std::string problem(const std::string& language, const std::string& what, const std::string& key,
                    const std::string& origin)
{
    return language + ": " + what + " \"" + key + "\" (" + origin + ")";
}

}  // namespace

std::vector<std::string> placeholders(const std::string& text)
{
    static const std::string kConversions = "sdiuxXfgc";
    std::vector<std::string> found;
    // Stopping at size - 1 ignores a lone trailing '%'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        const char next = text[i + 1];
        if (next == '%') {
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(next))) {
            // Takes the whole run of digits: in "%12 files" the result is "%12" and i moves to the
            // '2', with the loop's ++i stepping past it.
            size_t end = i + 1;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                ++end;
            found.push_back(text.substr(i, end - i));
            i = end - 1;
        } else if (kConversions.find(next) != std::string::npos) {
            found.push_back(text.substr(i, 2));
            ++i;
        }
    }
    return found;
}

std::vector<std::string> coverageProblems(const std::vector<TranslatableText>& texts,
                                          const std::vector<LanguageTable>& languages)
{
    std::vector<std::string> problems;
    for (const TranslatableText& text : texts) {
        const std::string key = lookupKey(text.text);
        // A text whose key is empty has nothing to look up.
        if (key.empty())
            continue;
        for (const LanguageTable& language : languages) {
            const std::string* value = language.table.find(key);
            if (!value) {
                problems.push_back(problem(language.code, "no translation of", key, text.origin));
                continue;
            }
            // Compares against the key rather than the full text, since the key is what the
            // translation stands for.
            if (comparable(placeholders(*value)) != comparable(placeholders(key)))
                problems.push_back(problem(language.code, "placeholders differ in \"" + *value + "\" for", key,
                                           text.origin));
            // An ellipsis stays inside the looked-up text; other trailing stops and colons come from the text.
            if (lookupKey(*value) != *value)
                problems.push_back(problem(language.code, "leading or trailing punctuation in \"" + *value +
                                           "\", which the shown text adds, for", key, text.origin));
        }
    }
    return problems;
}

std::vector<TranslatableText> withEnglishKeys(std::vector<TranslatableText> texts, const TranslationTable& english,
                                              const std::string& origin)
{
    // Keys already in `texts` are added again, so a gap in such a key is reported once per copy.
    for (const auto& entry : english.entries())
        texts.push_back({entry.first, origin});
    return texts;
}

std::vector<LanguageTable> languageTables(const std::string& folder, std::vector<std::string>& problems)
{
    std::vector<LanguageTable> tables;
    const std::vector<LanguageRecord> languages = loadLanguageList(folder + "/LanguageConfig.csv");
    if (languages.empty())
        problems.push_back(folder + "/LanguageConfig.csv: no languages");
    for (const LanguageRecord& record : languages) {
        LanguageTable language{record.language, {}};
        for (const std::string& path : translationFiles(folder, record.language, record.locale)) {
            // Leaving out the English files for other languages means a missing text shows as
            // missing instead of falling back to English.
            if (record.language != "en" && endsWith(path, "_en.csv"))
                continue;
            std::string bytes;
            if (!readFileBytes(path, bytes)) {
                problems.push_back(path + ": cannot be read");
                continue;
            }
            // Bad lines are reported as "path:line: what", and the good lines are still parsed
            // into the table.
            for (const TranslationProblem& bad : parseTranslationFile(bytes, language.table, path))
                problems.push_back(path + ":" + std::to_string(bad.line) + ": " + bad.what);
        }
        // The empty table is still kept, so each text is also reported as untranslated for this
        // language.
        if (language.table.empty())
            problems.push_back(record.language + ": no translation file");
        tables.push_back(std::move(language));
    }
    return tables;
}

}  // namespace zemora
