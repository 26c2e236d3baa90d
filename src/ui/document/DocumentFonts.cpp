/*
 * Builds the fonts documents are measured and drawn with. A fontconfig configuration holds the
 * system's fonts plus each given file that exists and loads, and it is handed to a FreeType-backed
 * pango cairo font map. One pango context is made from that map with a fixed resolution and fixed
 * cairo font options. The destructor releases the context before the map it came from.
 */
#include "ui/document/DocumentFonts.h"

#include "platform/Log.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>

namespace zemora {

const char* const kDocumentFontFamily = "Noto Sans CJK SC";
const char* const kDocumentFontRegular = "../../media/gui/NotoSansCJKsc-Regular.otf";
const char* const kDocumentFontBold = "../../media/gui/NotoSansCJKsc-Bold.otf";

namespace {

void logFallback(const std::string& file, const char* why)
{
    logFormat("Warning: the document font \"%s\" %s; documents use the nearest system font", file.c_str(), why);
}

} // namespace

DocumentFonts::DocumentFonts(const std::vector<std::string>& fontFiles)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    for (const std::string& file : fontFiles) {
        std::error_code ec;
        // An error while checking counts as missing, so each listed file gets exactly one warning
        // or is added.
        if (!std::filesystem::exists(file, ec))
            logFallback(file, "is missing");
        else if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str())))
            logFallback(file, "cannot be read");
    }
    mFontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(mFontMap), config);
    FcConfigDestroy(config);
    mContext = pango_font_map_create_context(mFontMap);
    // At 96 pixels per inch a 12 point size becomes 16 pixels.
    pango_cairo_context_set_resolution(mContext, 96.0);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Unhinted metrics keep glyph advances fractional instead of rounding them per glyph.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(mContext, options);
    cairo_font_options_destroy(options);
}

DocumentFonts::~DocumentFonts()
{
    g_object_unref(mContext);
    g_object_unref(mFontMap);
}

} // namespace zemora
