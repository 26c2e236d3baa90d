/*
 * Turns a document into an RGB canvas. render checks the size, reads the file or takes the inline
 * text, and runs it through the DocumentText preparation and the RML-to-HTML conversion. It then
 * points the image cache at the base URL and calls layOut. layOut builds a litehtml document over
 * the container and lays it out at the width. It draws onto a reused white RGB24 cairo surface cut
 * to the content height, copies the pixels into packed RGB bytes and trims the bottom. Members are
 * built in declaration order, so the fonts and images exist before the container takes their
 * context and reference.
 */
#include "ui/document/DocumentRenderer.h"

#include "platform/Log.h"
#include "ui/document/DocumentText.h"
#include "ui/document/MasterStyleSheet.h"
#include "ui/document/RmlToHtml.h"

#include <cairo.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zemora {
namespace {

// Reading a folder as a file throws from inside the stream, so only regular files are read.
bool readFile(const std::string& path, std::string& text)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

DocumentRenderer::DocumentRenderer(DocumentText& text, const std::vector<std::string>& fontFiles)
    : mText(text), mFonts(fontFiles), mContainer(mFonts.context(), mImages)
{
    // The master style sheet is loaded once and underlies every document this renderer lays out.
    mContext.load_master_stylesheet(kMasterStyleSheet);
}

DocumentRenderer::~DocumentRenderer()
{
    if (mSurface)
        cairo_surface_destroy(mSurface);
}

cairo_surface_t* DocumentRenderer::surface(int width, int height)
{
    // The kept surface is reused only at exactly the same size; documents of different content
    // heights recreate it.
    if (mSurface && (cairo_image_surface_get_width(mSurface) != width ||
                     cairo_image_surface_get_height(mSurface) != height)) {
        cairo_surface_destroy(mSurface);
        mSurface = nullptr;
    }
    if (!mSurface) {
        // RGB24 stores each pixel in 32 bits with the top byte unused, which is why layOut reads
        // bytes at shifts 16, 8 and 0.
        mSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(mSurface);
            mSurface = nullptr;
            logFormat("Error: no canvas of %d x %d pixels for a document", width, height);
            return nullptr;
        }
    }
    return mSurface;
}

std::optional<DocumentCanvas> DocumentRenderer::render(const std::string& document, int width, int height,
                                                      const std::string& baseUrl, bool translate)
{
    // Only a string starting exactly with "<rml>" is text; leading whitespace makes it a path, and
    // shorter strings simply compare unequal.
    const bool isText = document.compare(0, 5, "<rml>") == 0;
    const std::string name = isText ? std::string("(document text)") : document;
    // The size is checked before anything is read, within 1 to kMaxSide on each side.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        logFormat("Error: the document %s cannot be rendered at %d x %d pixels", name.c_str(), width, height);
        return std::nullopt;
    }
    std::string rml;
    if (isText) {
        rml = document;
    } else if (!readFile(document, rml)) {
        logFormat("Error: the document \"%s\" cannot be read", document.c_str());
        return std::nullopt;
    }

    // This must come before prepareDocument, as DocumentText expects it once per rendering before
    // any translation.
    mText.setTranslateEnabled(translate);
    const HtmlConversion html = convertRmlToHtml(mText.prepareDocument(rml), mText);
    for (const std::string& warning : html.warnings)
        logFormat("Warning: document %s, %s", name.c_str(), warning.c_str());
    if (!html.ok) {
        logFormat("Error: the document %s is not shown: %s", name.c_str(), html.error.c_str());
        return std::nullopt;
    }

    // Pictures stay decoded between renderings; one whose file changed in between is read again.
    mImages.limit(kKeptPictures);
    // With no base given, a file document resolves its pictures from its own folder; inline text
    // with no base leaves relative sources as written.
    mImages.setBaseUrl(baseUrl.empty() && !isText ? document : baseUrl);
    try {
        // Exceptions thrown while building, laying out or drawing the document end up here as a
        // log line and no canvas.
        return layOut(html.html, width, height);
    } catch (const std::exception& e) {
        logFormat("Error: the document %s cannot be laid out: %s", name.c_str(), e.what());
        return std::nullopt;
    }
}

std::optional<DocumentCanvas> DocumentRenderer::layOut(const std::string& html, int width, int height)
{
    mContainer.setCanvasSize(width, height);
    const litehtml::document::ptr doc = litehtml::document::createFromUTF8(html.c_str(), &mContainer, &mContext);
    if (!doc)
        return std::nullopt;
    doc->render(width);
    // Only the rows the document fills are drawn (notes are laid out with room to spare); trimming keeps two.
    height = std::min(height, std::max(2, doc->height()));

    cairo_surface_t* target = surface(width, height);
    if (!target)
        return std::nullopt;
    cairo_t* cr = cairo_create(target);
    // The surface is reused and still holds the previous document, so it is painted white before
    // each drawing.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const litehtml::position canvas(0, 0, width, height);
    // The canvas rectangle passed here bounds what litehtml draws.
    doc->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &canvas);
    cairo_destroy(cr);
    cairo_surface_flush(target);

    DocumentCanvas result;
    result.width = width;
    result.height = height;
    // The output has 3 bytes per pixel with no row padding, unlike the cairo stride.
    result.rgb.resize(static_cast<size_t>(width) * height * 3);
    const unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* out = result.rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            out[x * 3] = static_cast<uint8_t>(row[x] >> 16);
            out[x * 3 + 1] = static_cast<uint8_t>(row[x] >> 8);
            out[x * 3 + 2] = static_cast<uint8_t>(row[x]);
        }
    }
    trimCanvasBottom(result);
    return result;
}

} // namespace zemora
