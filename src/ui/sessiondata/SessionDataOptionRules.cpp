/*
 * Implements the pop-over's rules as plain functions over booleans and strings: which kind boxes
 * stay enabled, what the other grouping box becomes, how the date text is checked and coloured,
 * and how the ticked boxes become report options. parseSinceDate serves both the date box's live
 * colouring and the final options, so both accept exactly the same days.
 */
#include "ui/sessiondata/SessionDataOptionRules.h"

#include "platform/Log.h"

#include <cctype>
#include <cstdio>

namespace zemora {

KindBoxes kindBoxesFor(bool lab, bool freestyle)
{
    // With exactly one kind chosen, that kind's box is disabled so it cannot be cleared; lab only
    // gives {false, true}. With both kinds chosen, or neither, both boxes stay enabled.
    if (lab != freestyle)
        return {!lab, !freestyle};
    return {true, true};
}

bool otherGroupingBox(bool toggledSelected, bool otherSelected)
{
    return toggledSelected ? false : otherSelected;
}

namespace {

bool readNumber(const std::string& text, std::size_t& at, std::size_t minDigits, std::size_t maxDigits, int& value)
{
    const std::size_t start = at;
    value = 0;
    // Reads at most maxDigits digits and succeeds only if at least minDigits were read. at is left
    // on the first unread character, so "20261-1-1" reads 2026 and then fails on the separator
    // check.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < maxDigits)
        value = value * 10 + (text[at++] - '0');
    return at - start >= minDigits;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

bool parseSinceDate(const std::string& raw, std::string& sinceDate)
{
    const std::size_t first = raw.find_first_not_of(" \t");
    const std::size_t last = raw.find_last_not_of(" \t");
    // A text of blanks only fails here; last is used only once first was found.
    if (first == std::string::npos)
        return false;
    const std::string text = raw.substr(first, last - first + 1);
    std::size_t at = 0;
    int year = 0, month = 0, day = 0;
    if (!readNumber(text, at, 4, 4, year) || at >= text.size())
        return false;
    const char separator = text[at++];
    if (separator != '-' && separator != '/' && separator != '.')
        return false;
    // The month must be followed by the same separator as the one after the year, so "2026-03/05"
    // fails.
    if (!readNumber(text, at, 1, 2, month) || at >= text.size() || text[at++] != separator)
        return false;
    if (!readNumber(text, at, 1, 2, day) || at != text.size())
        return false;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    char out[48];
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT00:00:00", year, month, day);
    sinceDate = out;
    return true;
}

DateBoxState dateBoxState(const std::string& text)
{
    DateBoxState state;
    // An empty box shows the hint and leaves textColour null, so the colour stays as it was and
    // the filter stays off.
    if (text.empty()) {
        state.hintVisible = true;
        return state;
    }
    std::string date;
    state.sinceSelected = parseSinceDate(text, date);
    state.textColour = state.sinceSelected ? kDateValidColour : kDateInvalidColour;
    return state;
}

SessionDataOptions optionsFromBoxes(const SessionDataBoxes& boxes)
{
    SessionDataOptions options;
    options.lab = boxes.lab;
    options.freestyle = boxes.freestyle;
    options.recordingsOnly = boxes.recordings;
    options.topScoreOnly = boxes.topScore;
    options.includeIncomplete = boxes.incomplete;
    options.includeDeleted = boxes.deleted;
    options.withComponents = boxes.components;
    options.perUser = boxes.user;
    if (boxes.since) {
        options.since = parseSinceDate(boxes.dateText, options.sinceDate);
        if (!options.since)
            logFormat("Warning: \"%s\" is not a day; the report is not limited by date", boxes.dateText.c_str());
    }
    return options;
}

} // namespace zemora
