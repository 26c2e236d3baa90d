#pragma once
// Documents in the trainee's language. Sections between "<TRANSLATE>" and "</TRANSLATE>" are translated as one
// piece, markup included, and wrapped in lock-out markers so that their texts are not translated again word by
// word; every other text node is translated on its own. The 16-code-point blocks of every text seen are
// gathered so that the document can declare the characters its font must provide.
#include "ui/document/DocumentText.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace zemora {

class DocumentTranslation final : public DocumentText {
public:
    using Translator = std::function<std::string(const std::string&)>;

    // `translator` is the process-wide translate() in the program; tests give their own table.
    explicit DocumentTranslation(Translator translator);

    void setTranslateEnabled(bool enabled) override { mTranslateEnabled = enabled; }
    std::string prepareDocument(const std::string& rml) override;
    std::string translateDocumentText(const std::string& text) override;

    // Inserts a "font-charset" style of the blocks seen so far before "</head>" (unchanged without one).
    std::string addFontCharset(const std::string& rml) const;
    const std::set<std::uint32_t>& blocks() const { return mBlocks; }
    bool isLockedOut() const { return mLockedOut; }

private:
    Translator mTranslator;
    bool mTranslateEnabled = true;
    bool mLockedOut = false;
    std::set<std::uint32_t> mBlocks;
};

} // namespace zemora
