#pragma once
// The session results as a document: who, which lesson and when, each scoring component with its stars and the
// final score. Names and texts from users and lessons are escaped, so they are shown as written and cannot
// change the document.
#include "assessment/SessionEnd.h"

#include <string>
#include <vector>

namespace zemora {

// A picture of the session (a PNG file) shown under a heading after the scoring.
struct ResultsPicture {
    std::string heading;  // translated when shown
    std::string path;
};

struct ResultsHeader {
    std::string userName;
    std::string courseName;
    std::string lessonName;
    std::string startTime; // "%04d-%02d-%02d %02d:%02d:%02d"
    std::vector<ResultsPicture> pictures;
};

// `slots` star images, full for the first `stars`, then `invisibleSlots` invisible ones.
std::string starImages(int stars, int slots, int invisibleSlots);
// The text with "&", "<", ">" and '"' as entities.
std::string escapeMarkup(const std::string& text);
// The translation of a fixed text, escaped like any other text put into a document.
std::string escapedTranslation(const std::string& text);
// The document around `body`: the result documents' shared style sheet followed by `style`.
std::string resultsDocument(const std::string& style, const std::string& body);
std::string sessionResultsDocument(const ResultsHeader& header, const SessionResult& result);

} // namespace zemora
