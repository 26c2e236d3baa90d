#pragma once
// Renders a document of the RML dialect into an RGB canvas: white, width × height, the document laid out at that
// width and cut at that height, then trimmed at the bottom to its content. No GUI is involved, so the same class
// serves the GUI's document textures, the tests and the benchmark.
#include "ui/document/DocumentCanvas.h"
#include "ui/document/DocumentContainer.h"
#include "ui/document/DocumentFonts.h"
#include "ui/document/DocumentImages.h"

#include <litehtml.h>

#include <optional>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace zemora {

class DocumentText;

class DocumentRenderer {
public:
    // `fontFiles` are the document fonts the installation ships; `text` translates every text of a document.
    DocumentRenderer(DocumentText& text, const std::vector<std::string>& fontFiles);
    ~DocumentRenderer();
    DocumentRenderer(const DocumentRenderer&) = delete;
    DocumentRenderer& operator=(const DocumentRenderer&) = delete;

    // `document` is the document's text when it begins with "<rml>", else the path of a document file. Images
    // are found relative to `baseUrl` (a folder, or a file whose folder is meant). Nothing (and a log line) when
    // the document cannot be read or is not a document.
    std::optional<DocumentCanvas> render(const std::string& document, int width, int height,
                                         const std::string& baseUrl, bool translate);

    // The largest canvas side accepted.
    static constexpr int kMaxSide = 8192;
    // Decoded pictures kept between renderings, at most.
    static constexpr size_t kKeptPictures = 64;

private:
    std::optional<DocumentCanvas> layOut(const std::string& html, int width, int height);
    // A white drawing surface of the size, kept between renderings of the same size.
    cairo_surface_t* surface(int width, int height);

    DocumentText& mText;
    DocumentFonts mFonts;
    DocumentImages mImages;
    DocumentContainer mContainer;
    litehtml::context mContext;
    cairo_surface_t* mSurface = nullptr;
};

} // namespace zemora
