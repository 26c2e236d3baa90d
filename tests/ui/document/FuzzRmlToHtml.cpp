// Feeds arbitrary bytes through the RML-to-HTML conversion: it must never crash, and what it accepts it turns
// into a balanced document under one html root.
#include "ui/document/DocumentText.h"
#include "ui/document/RmlToHtml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zemora::UntranslatedDocumentText text;
    const zemora::HtmlConversion result =
        zemora::convertRmlToHtml(std::string(reinterpret_cast<const char*>(data), size), text);
    if (result.ok && (result.html.compare(0, 5, "<html") != 0 ||
                      result.html.compare(result.html.size() - 7, 7, "</html>") != 0))
        std::abort();
    if (!result.ok && result.error.empty())
        std::abort();
    return 0;
}
