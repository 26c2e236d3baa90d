// Arbitrary bytes through the translation file parser, the lookup of everything it stored, the language list
// and the document section expansion.
#include "platform/Log.h"
#include "ui/localization/DocumentTranslation.h"
#include "ui/localization/LanguageList.h"
#include "ui/localization/TranslationFile.h"
#include "ui/localization/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (zemora::setDebugOutputEnabled(false), true);
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    zemora::TranslationTable table;
    zemora::parseTranslationFile(bytes, table, "fuzz.csv");
    // Nothing the parser stores may reach the GUI as malformed UTF-8.
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find('\n', start);
        const std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string shown = table.translate(line.substr(0, line.find(',')));
        if (zemora::isValidUtf8(line) && !zemora::isValidUtf8(shown))
            std::abort();
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    zemora::parseLanguageList(bytes);
    zemora::DocumentTranslation document([&](const std::string& text) { return table.translate(text); });
    document.translateDocumentText(document.prepareDocument(bytes));
    return 0;
}
