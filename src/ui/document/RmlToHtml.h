#pragma once
// Turns a document of the RML dialect (`<rml><head><style>…</style></head><body>…</body></rml>` with custom
// elements) into HTML that the layout engine reads. RML is XML: `<x/>` closes x at once, which HTML would read as
// an open element swallowing the rest of the document. Every text of the body passes through the document's
// translation in document order, so that protected regions work; the style sheet is copied as it is.
#include <string>
#include <vector>

namespace zemora {

class DocumentText;

struct HtmlConversion {
    bool ok = false;
    std::string html;
    // Why the document yields nothing (when not ok).
    std::string error;
    // Markup faults the layout engine recovers from, each with its line number.
    std::vector<std::string> warnings;
};

HtmlConversion convertRmlToHtml(const std::string& rml, DocumentText& text);

} // namespace zemora
