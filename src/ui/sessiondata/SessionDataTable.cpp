/*
 * Lays out the report table column by column: a row-number column, then one column per heading of
 * the session-data file, then, on request, one column per component. Each column is placed at the
 * table's running width. The headings are fetched twice, in English to choose each column's width
 * and content and translated for display, so the two lists must stay index-aligned. Rows with a
 * recording get play buttons and scored rows get curve buttons, both keyed by row index.
 */
#include "ui/sessiondata/SessionDataTable.h"

namespace zemora {
namespace {

constexpr int kRowNumberWidth = 40;
constexpr int kComponentWidth = 200;
constexpr int kComponentGap = 5;

int headingWidth(const char* english)
{
    const std::string h = english;
    if (h == "User")
        return 140;
    if (h == "Training Mode")
        return 125;
    if (h == "Module/Group")
        return 225;
    if (h == "Tutorial")
        return 275;
    if (h == "Date")
        return 150;
    return 90; // Duration, Score, Recording
}

std::string percent(int value)
{
    return std::to_string(value) + "%";
}

} // namespace

SessionDataTable buildSessionDataTable(const std::vector<SessionDataRow>& rows, bool perUser, bool withComponents,
                                       const TextTranslator& translate)
{
    const auto t = [&](const std::string& text) { return translate ? translate(text) : text; };
    SessionDataTable table;
    // Each column starts where the previous one ended: with widths 40 and 140, the user column
    // sits at x 40 and the next one at 180. The returned reference points into table.columns and
    // is only used before the next add, because push_back may reallocate.
    const auto add = [&table](const std::string& heading, int width, int cellWidth) -> TableColumn& {
        TableColumn column;
        column.heading = heading;
        column.x = table.width;
        column.width = width;
        column.cellWidth = cellWidth;
        table.width += width;
        table.columns.push_back(std::move(column));
        return table.columns.back();
    };
    TableColumn& number = add("", kRowNumberWidth, kRowNumberWidth);
    for (std::size_t i = 0; i < rows.size(); ++i)
        number.lines.push_back(std::to_string(i + 1));

    // The same columns in the same order as the file, filled one field per row.
    const std::vector<std::string> english = sessionDataHeadings(perUser, {});
    const std::vector<std::string> headings = sessionDataHeadings(perUser, translate);
    for (std::size_t c = 0; c < english.size(); ++c) {
        const std::string& key = english[c];
        const int width = headingWidth(key.c_str());
        if (key == "Recording")
            table.recordingColumn = static_cast<int>(table.columns.size());
        if (key == "Score")
            table.scoreColumn = static_cast<int>(table.columns.size());
        TableColumn& column = add(headings[c], width, width);
        for (const SessionDataRow& row : rows) {
            std::string value;
            if (key == "User")
                value = row.userName;
            else if (key == "Training Mode")
                value = t(row.trainingMode);
            else if (key == "Module/Group")
                value = t(row.courseName);
            else if (key == "Tutorial")
                value = t(row.lessonName);
            else if (key == "Date")
                value = formatSessionDate(row.timeStamp).substr(0, 16);
            else if (key == "Duration")
                value = formatSessionDuration(row.duration);
            else if (key == "Score")
                value = row.score < 0 ? "-" : percent(row.score);
            else if (key == "Recording")
                value = row.recording.empty() ? "-" : "";
            column.lines.push_back(value);
        }
    }
    if (withComponents) {
        for (const std::string& name : componentNames(rows)) {
            TableColumn& column = add(name, kComponentWidth, kComponentWidth - kComponentGap);
            for (const SessionDataRow& row : rows) {
                const auto found = row.components.find(name);
                // A row lacking a component gets an empty cell.
                column.lines.push_back(found == row.components.end() ? "" : percent(found->second));
            }
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].recording.empty())
            table.playButtons.push_back(
                {static_cast<int>(i), rows[i].recording, rows[i].userId, rows[i].userName, rows[i].userArchived});
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].score >= 0)
            table.curveButtons.push_back(
                {static_cast<int>(i), rows[i].userId, rows[i].tutorialId, rows[i].userName, t(rows[i].lessonName)});
    return table;
}

} // namespace zemora
