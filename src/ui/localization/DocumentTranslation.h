#pragma once
// Documents in the trainee's language. Sections between "<TRANSLATE>" and "</TRANSLATE>" are translated as one
// piece, markup included, and wrapped in lock-out markers so that their texts are not translated again word by
// word; every other text node is translated on its own. The characters a document needs come from the font
// fallback of the document renderer, so nothing here declares them.
#include "ui/document/DocumentText.h"

#include <functional>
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

    bool isLockedOut() const { return mLockedOut; }

private:
    Translator mTranslator;
    bool mTranslateEnabled = true;
    bool mLockedOut = false;
};

} // namespace zemora
