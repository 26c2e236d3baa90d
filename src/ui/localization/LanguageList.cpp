/*
 * Reads the language list: the file is loaded whole in binary and split on '\n' into
 * comma-separated fields with blanks trimmed, and bad lines are logged by line number and skipped.
 * Lookup is a linear search for the first record matching both codes.
 */
#include "ui/localization/LanguageList.h"

#include "platform/DebugOutput.h"
#include "platform/Log.h"
#include "ui/localization/Utf8.h"

#include <fstream>
#include <iterator>

namespace zemora {

namespace {

constexpr size_t kMaxLineLength = 4000;

std::string trimField(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

std::vector<LanguageRecord> parseLanguageList(std::string_view bytes)
{
    std::vector<LanguageRecord> list;
    int lineNumber = 0;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // The last line needs no newline, and a trailing newline adds no extra empty line; the
        // '\r' of Windows line endings is removed by trimming.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        ++lineNumber;
        // The length check runs before comment detection, so an overlong comment line is also
        // reported.
        if (line.size() > kMaxLineLength) {
            logFormat("Warning: LanguageConfig.csv line %d is longer than %zu characters and is skipped", lineNumber,
                      kMaxLineLength);
            continue;
        }
        // A comment needs '#' as the very first byte; a line that starts with a blank and then '#'
        // is parsed as data.
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        for (size_t start = 0;;) {
            const size_t comma = line.find(',', start);
            // Empty fields are kept, so "a,,b,c" has four fields.
            fields.push_back(trimField(line.substr(start, comma == std::string_view::npos ? comma : comma - start)));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        if (fields.size() < 4) {
            // Lines holding only blanks, such as a lone '\r', are skipped without a warning.
            if (!trimField(line).empty())
                logFormat("Warning: LanguageConfig.csv line %d has fewer than four fields and is skipped", lineNumber);
            continue;
        }
        // UTF-8 is checked on the whole raw line, and only after the field count has passed.
        if (!isValidUtf8(line)) {
            logFormat("Warning: LanguageConfig.csv line %d is not valid UTF-8 and is skipped", lineNumber);
            continue;
        }
        // A missing fifth field becomes empty, and fields beyond the fifth are dropped.
        fields.resize(5);
        list.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return list;
}

std::vector<LanguageRecord> loadLanguageList(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        debugOutput("Unable to open LanguageConfig file\n");
        return {};
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseLanguageList(bytes);
}

const LanguageRecord* findLanguage(const std::vector<LanguageRecord>& list, const std::string& language,
                                   const std::string& locale)
{
    // When code pairs are duplicated, the first record wins.
    for (const LanguageRecord& record : list)
        if (record.language == language && record.locale == locale)
            return &record;
    return nullptr;
}

} // namespace zemora
