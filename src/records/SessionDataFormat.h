#pragma once
// How the values of a report row are written, shared by the comma-separated file and the on-screen table.
#include "records/SessionDataRow.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zemora {

// Turns an English text into the trainee's language; the identity when none is given.
using TextTranslator = std::function<std::string(const std::string&)>;

// "20YY-MM-DD HH:MM:SS" (the century is always written as 20).
std::string formatSessionDate(const SessionDateTime& time);
// "M:SS" in whole minutes and seconds.
std::string formatSessionDuration(int seconds);

// The column headings, left to right, without the row number: "User" first when per user, else after the lesson.
std::vector<std::string> sessionDataHeadings(bool perUser, const TextTranslator& translate);

// Every component name met in the rows, in sorted order.
std::set<std::string> componentNames(const std::vector<SessionDataRow>& rows);

} // namespace zemora
