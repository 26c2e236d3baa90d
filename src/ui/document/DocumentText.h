#pragma once
// How the document renderer reaches the trainee's language: the text of a document is prepared once before
// layout (translated sections expanded), and every text node is passed through the translation as it is laid out.
// The localization layer implements it; documents rendered without a language use `UntranslatedDocumentText`.
#include <string>

namespace zemora {

class DocumentText {
public:
    virtual ~DocumentText() = default;

    // Called once per rendering before the first text is translated; false renders the document as written.
    virtual void setTranslateEnabled(bool enabled) = 0;
    // The whole document text before it is parsed (expands its translated sections).
    virtual std::string prepareDocument(const std::string& rml) = 0;
    // One text of the document as it will be shown.
    virtual std::string translateDocumentText(const std::string& text) = 0;
};

// Leaves every text as written.
class UntranslatedDocumentText final : public DocumentText {
public:
    void setTranslateEnabled(bool) override {}
    std::string prepareDocument(const std::string& rml) override { return rml; }
    std::string translateDocumentText(const std::string& text) override { return text; }
};

} // namespace zemora
