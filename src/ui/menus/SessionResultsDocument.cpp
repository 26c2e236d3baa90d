/*
 * Builds the session results page as one markup string: the shared style sheet plus
 * document-specific rules, a user info block, a scoring block and one block per picture. Every
 * text taken from users, lessons or translations goes through escapeMarkup before it is joined
 * with the fixed tags. The star, escaping and document-wrapping helpers are public so that other
 * result documents can share the same style sheet and escaping.
 */
#include "ui/menus/SessionResultsDocument.h"

#include "assessment/Scoring.h"
#include "records/Users.h"
#include "ui/localization/Translate.h"

namespace zemora {

namespace {

// The rules both result documents share; each adds its own `f6` block.
const char* const kCommonStyle =
    "body { height: 100%; font-family: Noto Sans CJK SC; font-size: 18px; background-color: white; color: black; "
    "text-align: left; }\n"
    "b { font-weight: bold; }\nem { font-style: italic; }\n"
    "img { margin: 5px; width: 26px; height: 26px; vertical-align: middle; }\n"
    "topic1 { display: inline-block; width: 180px; font-size: 17px; vertical-align: top; }\n"
    "topic2 { display: inline-block; width: 250px; font-size: 17px; line-height: 36px; height: 36px; }\n"
    "detail { display: inline-block; font-weight: bold; width: 115px; font-size: 17px; line-height: 32px; "
    "padding-left: 2px; }\n"
    "detail2 { display: inline-block; font-weight: bold; width: 20px; font-size: 17px; line-height: 38px; }\n"
    "detailleft { display: inline-block; font-weight: bold; width: 300px; font-size: 17px; margin-bottom: 3px; }\n"
    "summary { font-size: 21px; font-weight: bold; line-height: 36px; }\n"
    "thinline { display: inline-block; width: 52px; height: 2px; background-color: #44975f; "
    "margin: 15px 0px 15px 0px; }\n"
    "h1 { display: block; font-size: 22px; font-weight: bold; text-align: center; margin: 5px; }\n"
    "h2 { display: block; font-size: 18px; font-weight: bold; color: #44975f; margin-top: 10px; }\n"
    "fs { display: inline-block; width: 252px; font-size: 21px; font-weight: bold; }\n"
    "fs img { padding-bottom: 5px; }\nraw { display: inline-block; width: 370px; }\n";

// Rules for the results page only. resultsDocument appends them after kCommonStyle inside the same
// style element.
const char* const kResultsStyle =
    "f6 { display: block; background-color: #f6f6f6; margin-bottom: 5px; padding-left: 48px; }\n"
    "img.picture { width: auto; height: auto; margin: 0px 0px 10px 0px; }\n";

// Translates the raw text first and escapes the result, so a translation containing "<" or "&"
// still shows as text.
std::string T(const std::string& text)
{
    return escapedTranslation(text);
}

// One label/value row. Only the label is translated; the value, such as a user or lesson name, is
// escaped but shown as stored.
std::string line(const std::string& label, const std::string& value)
{
    return "<topic1>" + T(label) + ": </topic1><detailleft>" + escapeMarkup(value) + "</detailleft><br/>";
}

// An incomplete score replaces the whole section with a single heading. No components gives an
// empty string, which leaves an empty f6 block in sessionResultsDocument. Hidden components are
// left out of the rows, but the final score is still printed.
std::string scoringSection(const SessionResult& result)
{
    if (result.finalScore == kIncompleteScore)
        return "<h2>" + T("Scenario Incomplete.") + "</h2><br/>";
    if (result.components.empty())
        return {};
    std::string s = "<h2>" + T("Scoring") + "</h2><thinline></thinline><br/>";
    for (const ComponentResult& c : result.components) {
        if (c.hidden)
            continue;
        // A single-star component gets one star slot padded with two invisible ones, so its text
        // lines up with the three-star rows. For example, if starCount returns 2, one slot is
        // used: one full image and then two invisible images.
        const std::string stars =
            c.singleStar ? starImages(starCount(c.percent), 1, 2) : starImages(starCount(c.percent), 3, 0);
        s += "<topic2>" + T(c.name) + ":</topic2><detail>" + stars + "</detail><detail2>" + escapeMarkup(c.text) +
             "</detail2><br/>";
    }
    // The final score always uses three visible slots, followed by the number as a percentage.
    s += "<thinline></thinline><br/><fs>" + T("Final Score:") + "</fs>" + starImages(starCount(result.finalScore), 3, 0) +
         "<summary>&nbsp;" + std::to_string(result.finalScore) + "%</summary>";
    return s;
}

} // namespace

// Always produces slots + invisibleSlots images. Any stars beyond slots are ignored, and zero or
// negative stars leave every visible slot empty. For example, stars=2, slots=3 gives full, full,
// empty.
std::string starImages(int stars, int slots, int invisibleSlots)
{
    std::string s;
    for (int i = 0; i < slots; ++i)
        s += std::string("<img src=\"") + (i < stars ? "gui/Star-full.png" : "gui/Star-empty.png") + "\" />";
    for (int i = 0; i < invisibleSlots; ++i)
        s += "<img src=\"gui/Star-invisible.png\" />";
    return s;
}

// Each character is replaced on its own, so "a<b" becomes "a&lt;b". The single quote is not
// replaced. The reserve is only a lower bound, because entities make the string longer.
std::string escapeMarkup(const std::string& text)
{
    std::string s;
    s.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        case '"': s += "&quot;"; break;
        default: s += c;
        }
    }
    return s;
}

// The lookup uses the unescaped text, so translation keys never contain entities.
std::string escapedTranslation(const std::string& text)
{
    return escapeMarkup(translate(text));
}

// The document-specific style comes after the common rules in the same style element.
std::string resultsDocument(const std::string& style, const std::string& body)
{
    return std::string("<rml><head><style>") + kCommonStyle + style + "</style></head><body>" + body +
           "</body></rml>";
}

std::string sessionResultsDocument(const ResultsHeader& header, const SessionResult& result)
{
    // Only the guest's stored name is translated; every other user name is shown exactly as
    // stored.
    const std::string user = header.userName == kGuestUserName ? translate(kGuestUserName) : header.userName;
    std::string body = "<h1>" + T("Session Results") + "</h1><br/>";
    body += "<f6><h2>" + T("User Info") + "</h2><thinline></thinline><br/>";
    body += line("User", user);
    // Course and lesson are joined before the value is escaped, so both names are escaped.
    body += line("Scenario", header.courseName + " / " + header.lessonName);
    body += line("Date", header.startTime);
    body += "<br/></f6>";
    body += "<f6>" + scoringSection(result) + "</f6>";
    // Each picture gets its own f6 block. The path sits inside a double-quoted attribute, which is
    // why '"' must be escaped there.
    for (const ResultsPicture& p : header.pictures)
        body += "<f6><h2>" + T(p.heading) + "</h2><thinline></thinline><br/><img class=\"picture\" src=\"" +
                escapeMarkup(p.path) + "\" /><br/></f6>";
    return resultsDocument(kResultsStyle, body);
}

} // namespace zemora
