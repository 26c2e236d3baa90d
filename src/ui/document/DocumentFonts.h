#pragma once
// The fonts documents are set in: the system's fonts through fontconfig, plus the document font files the
// installation ships (a missing one is logged, and fontconfig's nearest system font takes its place). Pango's
// font fallback finds a glyph for every script, so a document needs no declaration of the characters it uses.
#include <string>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

namespace zemora {

// The family documents use when their style sheet names none.
extern const char* const kDocumentFontFamily;
// The document fonts of the installation, relative to the program's folder.
extern const char* const kDocumentFontRegular;
extern const char* const kDocumentFontBold;

class DocumentFonts {
public:
    explicit DocumentFonts(const std::vector<std::string>& fontFiles);
    ~DocumentFonts();
    DocumentFonts(const DocumentFonts&) = delete;
    DocumentFonts& operator=(const DocumentFonts&) = delete;

    // Text is measured and laid out in this context (96 pixels per inch, greyscale antialiasing, unhinted
    // metrics, so that measuring and drawing agree).
    PangoContext* context() const { return mContext; }

private:
    PangoFontMap* mFontMap = nullptr;
    PangoContext* mContext = nullptr;
};

} // namespace zemora
