/*
 * Parses a translation file byte by byte into a TranslationTable. parseTranslationFile feeds every
 * byte to a LineParser and calls endLine at each CR or LF and once more at the end. The parser
 * splits each line into comma-separated fields, resolves quotes and stores the first two fields as
 * an English key and its translation. Problems are logged and collected with their line numbers,
 * then handed back through takeProblems after the last line.
 */
#include "ui/localization/TranslationFile.h"

#include "platform/DebugOutput.h"
#include "platform/Log.h"
#include "ui/localization/CharMarkup.h"
#include "ui/localization/Utf8.h"

#include <fstream>
#include <iterator>
#include <set>

namespace zemora {

namespace {

bool isLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isLineSpace(text[begin]))
        ++begin;
    while (end > begin && isLineSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

class LineParser {
public:
    LineParser(TranslationTable& table, const std::string& name) : mTable(table), mName(name) {}

    // Line breaks and NUL bytes are dropped here; the caller ends the line. A quote is only noted
    // as pending, because the byte after it decides whether it opens a field, closes one or is
    // half of a doubled quote.
    void byte(char c)
    {
        if (c == '\r' || c == '\n' || c == '\0')
            return;
        if (c == '"') {
            if (mQuotePending) {
                // Two quotes where a field begins are an empty quoted field, as spreadsheets write empty cells.
                mEmptyQuoted = !mInQuotes && trim(mField).empty();
                mField.push_back('"');
            }
            mQuotePending = !mQuotePending;
            return;
        }
        // A single pending quote opens a quoted field when only blanks came before it, and those
        // blanks are dropped. It closes an open quoted field, and anywhere else it is kept as a
        // literal character, so 5"x7 stays as typed.
        if (mQuotePending) {
            mQuotePending = false;
            if (trim(mField).empty()) {
                mField.clear();
                mInQuotes = true;
            } else if (mInQuotes) {
                mInQuotes = false;
            } else {
                mField.push_back('"');
                mEmptyQuoted = false;
            }
        }
        if (c == ',' && !mInQuotes) {
            endField();
        } else {
            mField.push_back(c);
            mEmptyQuoted = false;
        }
    }

    void endLine(int lineNumber)
    {
        // Quotes cannot span lines: a quoted field still open here was never closed.
        const bool unclosed = mInQuotes && !mQuotePending;
        endField();
        storeLine(lineNumber, unclosed);
        mFields.clear();
        mField.clear();
        mInQuotes = false;
        mQuotePending = false;
    }

    std::vector<TranslationProblem> takeProblems() { return std::move(mProblems); }

private:
    void endField()
    {
        if (mEmptyQuoted)
            mField.clear();
        mEmptyQuoted = false;
        mFields.push_back(std::move(mField));
        mField.clear();
    }

    void report(int lineNumber, const std::string& what)
    {
        logFormat("Warning: translation file \"%s\" line %d: %s", mName.c_str(), lineNumber, what.c_str());
        mProblems.push_back({lineNumber, what});
    }

    // Fields past the second are ignored. A line with markup errors is still stored with whatever
    // text decodeCharMarkup returned, while invalid UTF-8, an empty English text or too few fields
    // drop it.
    void storeLine(int lineNumber, bool unclosed)
    {
        const std::string first = trim(mFields[0]);
        if (mFields.size() < 2) {
            // Blank lines and lines whose first field begins with # pass without a problem; the
            // second break of a CR LF pair also ends such an empty line.
            if (!first.empty() && first[0] != '#')
                report(lineNumber, "no translation column");
            return;
        }
        if (unclosed)
            report(lineNumber, "a quoted field is not closed");
        const MarkupResult key = decodeCharMarkup(first);
        const MarkupResult value = decodeCharMarkup(trim(mFields[1]));
        for (const MarkupResult* text : {&key, &value})
            if (!text->valid)
                logFormat("ERROR: Invalid [[CHAR]] markup: %s (\"%s\" line %d)", text->text.c_str(),
                          mName.c_str(), lineNumber);
        if (!key.valid || !value.valid)
            mProblems.push_back({lineNumber, "invalid character markup"});
        // The GUI library decodes text without bounds checks: malformed UTF-8 is never stored.
        if (!isValidUtf8(key.text) || !isValidUtf8(value.text)) {
            report(lineNumber, "the text is not valid UTF-8; the line is skipped");
            return;
        }
        // A line with English text but no translation is left untranslated without a problem.
        if (value.text.empty())
            return;
        if (key.text.empty()) {
            report(lineNumber, "a translation without English text; the line is skipped");
            return;
        }
        // mKeysSeen only catches repeats inside this file; set replaces the earlier value either
        // way.
        if (!mKeysSeen.insert(key.text).second)
            report(lineNumber, "\"" + key.text + "\" is translated again; the later line holds");
        mTable.set(key.text, value.text);
    }

    TranslationTable& mTable;
    const std::string& mName;
    std::string mField;
    std::vector<std::string> mFields;
    bool mInQuotes = false;
    bool mQuotePending = false;
    bool mEmptyQuoted = false;
    std::set<std::string> mKeysSeen;
    std::vector<TranslationProblem> mProblems;
};

} // namespace

std::vector<TranslationProblem> parseTranslationFile(std::string_view bytes, TranslationTable& table,
                                                     const std::string& name)
{
    LineParser parser(table, name);
    int lineNumber = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        parser.byte(c);
        if (c == '\r' || c == '\n') {
            // Every line break ends a line; a CR LF pair is one line break for the numbering.
            parser.endLine(lineNumber);
            if (c == '\n' || i + 1 >= bytes.size() || bytes[i + 1] != '\n')
                ++lineNumber;
        }
    }
    // Ends the last line when the file has no final break; after a final break it only ends an
    // empty line.
    parser.endLine(lineNumber);
    return parser.takeProblems();
}

bool loadTranslationFile(const std::string& path, TranslationTable& table)
{
    // Binary mode passes CR bytes to the parser unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        debugOutput("Unable to open localization file\n");
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t slash = path.rfind('/');
    // The returned problem list is dropped here; only the log lines report the problems.
    parseTranslationFile(bytes, table, slash == std::string::npos ? path : path.substr(slash + 1));
    return true;
}

} // namespace zemora
