/*
 * Builds a comma-separated table of session rows and writes it to a file. csvField quotes each
 * value where needed and adds a leading apostrophe to stored values that start with a formula
 * character. sessionDataCsvText writes a header from sessionDataHeadings and then one record per
 * row. With components, it adds a blank column and one column per component name found in any row.
 * writeSessionDataCsv writes the finished text in one replaceFileContents call.
 */
#include "records/SessionDataCsv.h"

#include "platform/AtomicFile.h"

namespace zemora {
namespace {

// Joins the fields without quoting, so each field must already be escaped by csvField.
void appendRecord(std::string& out, const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        out += fields[i];
    }
    out += '\n';
}

} // namespace

std::string csvField(const std::string& value, bool storedText)
{
    std::string text = value;
    // Only stored text gets the apostrophe: a stored "=SUM(A1)" is written as "'=SUM(A1)", so
    // spreadsheet programs read it as text, not a formula.
    if (storedText && !text.empty() && std::string("=+-@\t\r").find(text.front()) != std::string::npos)
        text.insert(text.begin(), '\'');
    // A value holding a quote, comma or line break is wrapped in quotes with each quote doubled: a
    // "b", c becomes "a ""b"", c".
    if (text.find_first_of("\",\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string sessionDataCsvText(const std::vector<SessionDataRow>& rows, bool perUser, bool withComponents,
                               const TextTranslator& translate)
{
    const auto t = [&](const std::string& text) { return translate ? translate(text) : text; };
    // Component names come from a std::set built over all rows. Every record therefore gets the
    // same sorted columns, and a row without a component leaves its column empty.
    const std::set<std::string> components = withComponents ? componentNames(rows) : std::set<std::string>();
    std::string out;
    std::vector<std::string> header;
    for (const std::string& heading : sessionDataHeadings(perUser, translate))
        header.push_back(csvField(heading, false));
    if (withComponents) {
        header.push_back("");
        for (const std::string& name : components)
            header.push_back(csvField(name, true));
    }
    appendRecord(out, header);
    for (const SessionDataRow& row : rows) {
        std::vector<std::string> fields;
        const std::string user = csvField(row.userName, true);
        // With perUser, the user is the first column; otherwise the user comes after the lesson.
        // This follows the order of sessionDataHeadings.
        if (perUser)
            fields.push_back(user);
        fields.push_back(csvField(t(row.trainingMode), false));
        fields.push_back(csvField(t(row.courseName), true));
        fields.push_back(csvField(t(row.lessonName), true));
        if (!perUser)
            fields.push_back(user);
        fields.push_back(formatSessionDate(row.timeStamp));
        fields.push_back(" " + formatSessionDuration(row.duration));
        // A negative score is written as "-". A row with any recording gets "Yes".
        fields.push_back(row.score < 0 ? "-" : std::to_string(row.score));
        fields.push_back(row.recording.empty() ? "-" : "Yes");
        if (withComponents) {
            fields.push_back("");
            for (const std::string& name : components) {
                const auto found = row.components.find(name);
                fields.push_back(found == row.components.end() ? "" : std::to_string(found->second));
            }
        }
        appendRecord(out, fields);
    }
    return out;
}

bool writeSessionDataCsv(const std::vector<SessionDataRow>& rows, const std::string& path, bool perUser,
                         bool withComponents, const TextTranslator& translate)
{
    return replaceFileContents(path, sessionDataCsvText(rows, perUser, withComponents, translate));
}

} // namespace zemora
