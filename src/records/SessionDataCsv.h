#pragma once
// The staff report as a comma-separated file: a header record, then one record per row, each ended by a line
// break. A field holding a double quote, the separator or a line break is enclosed in double quotes with its
// quotes doubled. A stored text (a user, course, lesson or component name) that begins with "=", "+", "-", "@",
// a tab or a carriage return gets a leading apostrophe, so a spreadsheet shows it as text instead of running it
// as a formula.
#include "records/SessionDataFormat.h"

#include <string>
#include <vector>

namespace zemora {

// One field as written: `storedText` marks a text that came from the database or the catalogue.
std::string csvField(const std::string& value, bool storedText);

std::string sessionDataCsvText(const std::vector<SessionDataRow>& rows, bool perUser, bool withComponents,
                               const TextTranslator& translate = {});

// Written to a temporary file in the target folder and renamed into place, so a pulled drive or a full disk never
// leaves a partial report under the final name. False, with a log line, when it could not be written.
bool writeSessionDataCsv(const std::vector<SessionDataRow>& rows, const std::string& path, bool perUser,
                         bool withComponents, const TextTranslator& translate = {});

} // namespace zemora
