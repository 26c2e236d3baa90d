/*
 * Turns report values into the texts that the file and the on-screen table share: a stored time as
 * a date text, seconds as minutes and seconds, the column headings in order through an optional
 * translator, and the sorted set of component names found in the rows.
 */
#include "records/SessionDataFormat.h"

#include <cstdio>

namespace zemora {

std::string formatSessionDate(const SessionDateTime& t)
{
    char text[40];
    // The year is cut to its last two digits, kept non-negative, and written after a fixed "20":
    // 2023 gives "2023", 1999 gives "2099", and -5 gives 95, so "2095".
    std::snprintf(text, sizeof text, "20%02d-%02d-%02d %02d:%02d:%02d", ((t.year % 100) + 100) % 100, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::string formatSessionDuration(int seconds)
{
    // A negative duration prints as "0:00". Minutes are not capped: 125 seconds gives "2:05" and
    // 3725 gives "62:05".
    if (seconds < 0)
        seconds = 0;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::vector<std::string> sessionDataHeadings(bool perUser, const TextTranslator& translate)
{
    // With no translator given, each heading stays in English.
    const auto t = [&](const char* text) { return translate ? translate(text) : std::string(text); };
    std::vector<std::string> headings;
    if (perUser)
        headings.push_back(t("User"));
    for (const char* heading : {"Training Mode", "Module/Group", "Tutorial"})
        headings.push_back(t(heading));
    if (!perUser)
        headings.push_back(t("User"));
    for (const char* heading : {"Date", "Duration", "Score", "Recording"})
        headings.push_back(t(heading));
    return headings;
}

std::set<std::string> componentNames(const std::vector<SessionDataRow>& rows)
{
    std::set<std::string> names;
    for (const SessionDataRow& row : rows)
        for (const auto& component : row.components)
            names.insert(component.first);
    return names;
}

} // namespace zemora
