/*
 * Implements litehtml's document container with cairo and pango. While laying out, litehtml asks
 * it for fonts, text widths, client size and word splitting; while painting, it calls the draw
 * methods with a cairo context passed as hdc. Fonts are heap Font records handed out as opaque
 * handles and freed in delete_font. Each draw method goes through beginDrawing, which saves the
 * cairo state and clips to the intersection of the canvas and the clip stack kept by set_clip and
 * del_clip; each successful call is paired with a cairo_restore. Images come from DocumentImages
 * by source and base URL.
 */
#include "ui/document/DocumentContainer.h"

#include "platform/Log.h"
#include "ui/document/DocumentFonts.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace zemora {

// A font handle: one pango layout is reused both to measure and to draw text in this font.
struct DocumentContainer::Font {
    PangoFontDescription* description = nullptr;
    PangoLayout* layout = nullptr;
    int ascent = 0;
    int descent = 0;
    unsigned int decoration = 0;
    // Text widths already measured in this font, keyed by the exact string, so repeated words are
    // not laid out again.
    std::unordered_map<std::string, int> widths;
};

namespace {

constexpr int kMaxFontSize = 2000;

cairo_t* cairoOf(litehtml::uint_ptr hdc)
{
    return reinterpret_cast<cairo_t*>(hdc);
}

void setColour(cairo_t* cr, const litehtml::web_color& c)
{
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// Worked example: (0, 0, 100, 100) and (50, −10, 100, 30) give (50, 0, 50, 20). Boxes that do not
// overlap give a zero width or height, never a negative one.
litehtml::position intersect(const litehtml::position& a, const litehtml::position& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return litehtml::position(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Only the horizontal radii are used, each limited to half the shorter side. A 40 × 20 box with
// radius 15 gets corners of radius 10. The arcs run clockwise from the top-right corner in one
// closed sub-path.
void roundedRectangle(cairo_t* cr, const litehtml::position& p, const litehtml::border_radiuses& r)
{
    if (r.top_left_x == 0 && r.top_right_x == 0 && r.bottom_right_x == 0 && r.bottom_left_x == 0) {
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        return;
    }
    const double limit = std::min(p.width, p.height) / 2.0;
    const double tl = std::min<double>(r.top_left_x, limit), tr = std::min<double>(r.top_right_x, limit);
    const double br = std::min<double>(r.bottom_right_x, limit), bl = std::min<double>(r.bottom_left_x, limit);
    const double x = p.x, y = p.y, w = p.width, h = p.height;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - tr, y + tr, tr, -M_PI / 2, 0);
    cairo_arc(cr, x + w - br, y + h - br, br, 0, M_PI / 2);
    cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
    cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A border is drawn only when it has width, a visible style and a colour that is not fully
// transparent.
bool borderShows(const litehtml::border& b)
{
    return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden &&
           b.color.alpha > 0;
}

void fillRectangle(cairo_t* cr, int x, int y, int w, int h, const litehtml::web_color& colour)
{
    if (w <= 0 || h <= 0)
        return;
    setColour(cr, colour);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Decodes one UTF-8 sequence at s[i]; an invalid byte reads as itself so that nothing is lost.
uint32_t nextCodePoint(const std::string& s, size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The sequence length is read from the lead byte's high bits: 110xxxxx gives 2 bytes, 1110xxxx
    // gives 3 and 11110xxx gives 4. A continuation byte or any other pattern counts as a single
    // byte.
    const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut short by the end of the string also comes back as its lead byte alone.
    if (i + length > s.size() || length == 1) {
        ++i;
        return c;
    }
    // The mask keeps the lead byte's payload bits: for a length of 2 it is 0x7F >> 2 = 0x1F. For
    // example, 0xC3 0xA9 decodes to (0x03 << 6) | 0x29 = 0xE9.
    uint32_t cp = c & (0x7F >> length);
    for (int k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += length;
    return cp;
}

// Scripts written without spaces: a line may break between any two of their characters.
bool breaksAnywhere(uint32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that never begins a line, and punctuation that never ends one.
bool closesLine(uint32_t c)
{
    // Both tables are searched linearly; they are short and built once.
    static const uint32_t kClosing[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF01, 0xFF1F, 0xFF09,
                                        0x300D, 0x300F, 0x3011, 0x3009, 0x300B, 0x3015, 0x201D, 0x2019, 0x30FC};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

bool opensLine(uint32_t c)
{
    static const uint32_t kOpening[] = {0xFF08, 0x300C, 0x300E, 0x3010, 0x3008, 0x300A, 0x3014, 0x201C, 0x2018};
    return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

} // namespace

DocumentContainer::DocumentContainer(PangoContext* context, DocumentImages& images)
    : mContext(context), mImages(images), mDefaultFont(kDocumentFontFamily)
{
}

DocumentContainer::~DocumentContainer() = default;

// Clips belong to one rendering pass, so a new canvas size starts with an empty stack.
void DocumentContainer::setCanvasSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
    mClips.clear();
}

litehtml::uint_ptr DocumentContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                                  litehtml::font_style italic, unsigned int decoration,
                                                  litehtml::font_metrics* fm)
{
    // Quotes are stripped so that a CSS family list such as 'A', "B" reaches pango as the
    // comma-separated list A, B. A list made only of spaces and commas falls back to the default
    // family.
    std::string families = faceName ? faceName : "";
    families.erase(std::remove_if(families.begin(), families.end(), [](char c) { return c == '"' || c == '\''; }),
                   families.end());
    if (families.find_first_not_of(" ,") == std::string::npos)
        families = mDefaultFont;

    auto* font = new Font;
    font->decoration = decoration;
    font->description = pango_font_description_new();
    pango_font_description_set_family(font->description, families.c_str());
    // A style sheet may ask for any size; pango's fixed-point sizes overflow long before a size stops making sense.
    pango_font_description_set_absolute_size(font->description, std::clamp(size, 1, kMaxFontSize) * PANGO_SCALE);
    // CSS weights are clamped to 100–1000 and passed through as PangoWeight values.
    pango_font_description_set_weight(font->description, static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
    pango_font_description_set_style(font->description,
                                     italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    font->layout = pango_layout_new(mContext);
    pango_layout_set_font_description(font->layout, font->description);

    PangoFontMetrics* metrics = pango_context_get_metrics(mContext, font->description, nullptr);
    font->ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics));
    font->descent = PANGO_PIXELS(pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    if (fm) {
        fm->ascent = font->ascent;
        fm->descent = font->descent;
        fm->height = font->ascent + font->descent;
        // The x-height is taken as the ink height of a rendered "x" in this font.
        pango_layout_set_text(font->layout, "x", 1);
        PangoRectangle ink;
        pango_layout_get_pixel_extents(font->layout, &ink, nullptr);
        fm->x_height = ink.height;
        fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != litehtml::font_decoration_none;
    }
    // The caller owns the handle and must hand it back to delete_font, which frees the layout, the
    // description and the record.
    return reinterpret_cast<litehtml::uint_ptr>(font);
}

void DocumentContainer::delete_font(litehtml::uint_ptr hFont)
{
    auto* font = reinterpret_cast<Font*>(hFont);
    if (!font)
        return;
    g_object_unref(font->layout);
    pango_font_description_free(font->description);
    delete font;
}

int DocumentContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont)
{
    auto* font = reinterpret_cast<Font*>(hFont);
    if (!font || !text)
        return 0;
    const auto found = font->widths.find(text);
    if (found != font->widths.end())
        return found->second;
    // On a cache miss the width is the logical extent of the whole string, so it includes advance
    // and side bearings rather than just the ink.
    pango_layout_set_text(font->layout, text, -1);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(font->layout, nullptr, &logical);
    font->widths.emplace(text, logical.width);
    return logical.width;
}

void DocumentContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                                  litehtml::web_color color, const litehtml::position& pos)
{
    auto* font = reinterpret_cast<Font*>(hFont);
    // If beginDrawing fails, nothing was saved, so returning early here needs no cairo_restore.
    if (!font || !text || !beginDrawing(hdc))
        return;
    cairo_t* cr = cairoOf(hdc);
    pango_layout_set_text(font->layout, text, -1);
    const int baseline = pos.y + font->ascent;
    setColour(cr, color);
    // The layout is shifted so that its own baseline lands on pos.y + ascent. For example, with
    // pos.y 100, ascent 13 and a layout baseline of 12.5, the layout starts at 100.5.
    cairo_move_to(cr, pos.x, baseline - pango_layout_get_baseline(font->layout) / static_cast<double>(PANGO_SCALE));
    pango_cairo_show_layout(cr, font->layout);

    // The line thickness is about 1/18 of the font height: a 36-pixel font gets 2-pixel lines,
    // anything under 36 pixels gets 1.
    const int thickness = std::max(1, (font->ascent + font->descent) / 18);
    if (font->decoration & litehtml::font_decoration_underline)
        fillRectangle(cr, pos.x, baseline + std::max(1, font->descent / 3), pos.width, thickness, color);
    if (font->decoration & litehtml::font_decoration_linethrough)
        fillRectangle(cr, pos.x, baseline - font->ascent / 3, pos.width, thickness, color);
    if (font->decoration & litehtml::font_decoration_overline)
        fillRectangle(cr, pos.x, pos.y, pos.width, thickness, color);
    cairo_restore(cr);
}

int DocumentContainer::pt_to_px(int pt) const
{
    // Converts points to pixels at 96 per 72: 12 pt becomes 16 px, rounded to the nearest pixel.
    return static_cast<int>(std::lround(pt * 96.0 / 72.0));
}

int DocumentContainer::get_default_font_size() const
{
    return 16;
}

const litehtml::tchar_t* DocumentContainer::get_default_font_name() const
{
    return mDefaultFont.c_str();
}

void DocumentContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    // An image marker is drawn as an unrepeated background filling the marker box, with a
    // transparent colour so only the picture shows.
    if (!marker.image.empty()) {
        litehtml::background_paint bg;
        bg.image = marker.image;
        bg.baseurl = marker.baseurl ? marker.baseurl : "";
        bg.repeat = litehtml::background_repeat_no_repeat;
        bg.clip_box = bg.origin_box = bg.border_box = marker.pos;
        bg.position_x = marker.pos.x;
        bg.position_y = marker.pos.y;
        bg.image_size.width = marker.pos.width;
        bg.image_size.height = marker.pos.height;
        bg.color = litehtml::web_color(0, 0, 0, 0);
        draw_background(hdc, bg);
        return;
    }
    if (marker.marker_type == litehtml::list_style_type_none || !beginDrawing(hdc))
        return;
    cairo_t* cr = cairoOf(hdc);
    const litehtml::position& p = marker.pos;
    setColour(cr, marker.color);
    // A square is filled, a circle is stroked with a 1-pixel line, and any other type draws a
    // filled disc.
    if (marker.marker_type == litehtml::list_style_type_square) {
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        cairo_fill(cr);
    } else {
        cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, std::min(p.width, p.height) / 2.0, 0, 2 * M_PI);
        if (marker.marker_type == litehtml::list_style_type_circle) {
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void DocumentContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool)
{
    // This only warms the image cache; the surface is fetched again when sizes are asked for or
    // when drawing.
    if (src)
        mImages.image(src, baseurl ? baseurl : "");
}

void DocumentContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                       litehtml::size& sz)
{
    // An image that is missing or fails to load reports 0 × 0.
    cairo_surface_t* image = src ? mImages.image(src, baseurl ? baseurl : "") : nullptr;
    sz.width = image ? cairo_image_surface_get_width(image) : 0;
    sz.height = image ? cairo_image_surface_get_height(image) : 0;
}

void DocumentContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    if (!beginDrawing(hdc))
        return;
    cairo_t* cr = cairoOf(hdc);
    // Both the colour and the picture are clipped to the rounded border box; the colour itself
    // fills the clip box.
    roundedRectangle(cr, bg.border_box, bg.border_radius);
    cairo_clip(cr);
    if (bg.color.alpha > 0) {
        setColour(cr, bg.color);
        cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
        cairo_fill(cr);
    }
    cairo_surface_t* image = bg.image.empty() ? nullptr : mImages.image(bg.image, bg.baseurl);
    if (image) {
        const int iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
        // An image_size of 0 on either axis means the picture's own size on that axis.
        const int tw = bg.image_size.width > 0 ? bg.image_size.width : iw;
        const int th = bg.image_size.height > 0 ? bg.image_size.height : ih;
        if (iw > 0 && ih > 0 && tw > 0 && th > 0) {
            // Scaled pictures are sampled bilinearly between texel centres; beyond the picture's edge the edge
            // texels continue, so an unrepeated picture keeps full colour up to its border.
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
            cairo_matrix_t matrix;
            // The pattern matrix maps user space to picture space: first shift by the background
            // position, then scale by picture size over tile size. For example, with position_x
            // 40, a picture 100 wide and a tile 50 wide, user x 65 maps to (65 − 40) × 2 = 50, the
            // picture's middle.
            cairo_matrix_init_scale(&matrix, static_cast<double>(iw) / tw, static_cast<double>(ih) / th);
            cairo_matrix_translate(&matrix, -bg.position_x, -bg.position_y);
            cairo_pattern_set_matrix(pattern, &matrix);
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
            const litehtml::position& box = bg.clip_box;
            int x = bg.position_x, y = bg.position_y, w = tw, h = th;
            // Repeating axes fill the whole clip box along that axis. A non-repeating axis fills
            // only the one tile at the background position.
            switch (bg.repeat) {
            case litehtml::background_repeat_repeat:
                cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
                x = box.x, y = box.y, w = box.width, h = box.height;
                break;
            case litehtml::background_repeat_repeat_x:
                cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
                x = box.x, w = box.width;
                break;
            case litehtml::background_repeat_repeat_y:
                cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
                y = box.y, h = box.height;
                break;
            default:
                cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
                break;
            }
            cairo_set_source(cr, pattern);
            cairo_rectangle(cr, x, y, w, h);
            cairo_fill(cr);
            // The pattern can be released here because cairo holds its own reference while the
            // pattern is the source.
            cairo_pattern_destroy(pattern);
        }
    }
    cairo_restore(cr);
}

void DocumentContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                     const litehtml::position& p, bool)
{
    if (!borders.is_visible() || !beginDrawing(hdc))
        return;
    cairo_t* cr = cairoOf(hdc);
    // A hidden top or bottom counts as zero width, so the sides then run to the box's corner.
    const int top = borderShows(borders.top) ? borders.top.width : 0;
    const int bottom = borderShows(borders.bottom) ? borders.bottom.width : 0;
    if (top > 0)
        fillRectangle(cr, p.x, p.y, p.width, top, borders.top.color);
    if (bottom > 0)
        fillRectangle(cr, p.x, p.y + p.height - bottom, p.width, bottom, borders.bottom.color);
    // The sides run between the top and bottom borders, so no corner pixel is drawn twice.
    const int sideHeight = p.height - top - bottom;
    if (borderShows(borders.left))
        fillRectangle(cr, p.x, p.y + top, borders.left.width, sideHeight, borders.left.color);
    if (borderShows(borders.right))
        fillRectangle(cr, p.x + p.width - borders.right.width, p.y + top, borders.right.width, sideHeight,
                      borders.right.color);
    cairo_restore(cr);
}

void DocumentContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    gchar* changed = nullptr;
    if (tt == litehtml::text_transform_uppercase)
        changed = g_utf8_strup(text.c_str(), -1);
    else if (tt == litehtml::text_transform_lowercase)
        changed = g_utf8_strdown(text.c_str(), -1);
    else if (tt == litehtml::text_transform_capitalize && !text.empty()) {
        // Capitalize uppercases only the first character of the whole string, measured in UTF-8
        // bytes, and leaves the rest as it is.
        const gchar* rest = g_utf8_next_char(text.c_str());
        gchar* first = g_utf8_strup(text.c_str(), rest - text.c_str());
        changed = g_strconcat(first, rest, nullptr);
        g_free(first);
    }
    // Any other transform produces no string and leaves the text unchanged.
    if (changed) {
        text = changed;
        g_free(changed);
    }
}

void DocumentContainer::import_css(litehtml::tstring&, const litehtml::tstring& url, litehtml::tstring&)
{
    // The CSS text is left empty, so an imported sheet adds no rules.
    logFormat("Warning: documents carry their style sheet inside; \"%s\" is not loaded", url.c_str());
}

void DocumentContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x,
                                 bool valid_y)
{
    // An axis that litehtml marks as invalid is widened to the whole canvas; the corner radii are
    // not used.
    litehtml::position clip = pos;
    if (!valid_x) {
        clip.x = 0;
        clip.width = mWidth;
    }
    if (!valid_y) {
        clip.y = 0;
        clip.height = mHeight;
    }
    mClips.push_back(clip);
}

void DocumentContainer::del_clip()
{
    // An unmatched del_clip is ignored instead of popping an empty stack.
    if (!mClips.empty())
        mClips.pop_back();
}

litehtml::position DocumentContainer::clipRect() const
{
    // The effective clip is the canvas intersected with every clip on the stack, so nested clips
    // can only shrink it.
    litehtml::position clip(0, 0, mWidth, mHeight);
    for (const litehtml::position& c : mClips)
        clip = intersect(clip, c);
    return clip;
}

bool DocumentContainer::beginDrawing(litehtml::uint_ptr hdc) const
{
    // Returns false without saving when the clip is empty. When it returns true, the caller must
    // restore the state it saved.
    const litehtml::position clip = clipRect();
    if (clip.width <= 0 || clip.height <= 0)
        return false;
    cairo_t* cr = cairoOf(hdc);
    cairo_save(cr);
    cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(cr);
    return true;
}

void DocumentContainer::get_client_rect(litehtml::position& client) const
{
    client = litehtml::position(0, 0, mWidth, mHeight);
}

void DocumentContainer::get_media_features(litehtml::media_features& media) const
{
    // Reports a fixed 96-dpi screen with 8 bits per colour channel, sized to the canvas.
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = mWidth;
    media.height = media.device_height = mHeight;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void DocumentContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "en";
    culture.clear();
}

void DocumentContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                                   const std::function<void(const litehtml::tchar_t*)>& on_space)
{
    // Splits text into the words and spaces litehtml lays out. Spaces split words, and each space
    // character is reported alone. Characters from scripts without spaces become separate words, a
    // closing mark stays with the word before it, and an opening mark stays with the character
    // after it. For example, "ab中cd" gives the words "ab", "中" and "cd".
    const std::string s = text ? text : "";
    std::string word;
    bool breakAfter = false;   // the last character allows a break after it
    bool keepWithNext = false; // the last character must not end a line
    const auto flush = [&] {
        if (!word.empty())
            on_word(word.c_str());
        word.clear();
    };
    for (size_t i = 0; i < s.size();) {
        const size_t start = i;
        const uint32_t c = nextCodePoint(s, i);
        const std::string bytes = s.substr(start, i - start);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            flush();
            on_space(bytes.c_str());
            breakAfter = keepWithNext = false;
        } else if (c == 0x200B) {
            // The zero-width space marks where a line may break in text without spaces.
            flush();
            breakAfter = keepWithNext = false;
        } else if (closesLine(c)) {
            word += bytes;
            breakAfter = true;
            keepWithNext = false;
        } else if (opensLine(c)) {
            // After an opening mark, the next character joins it, so the two cannot be split
            // across lines.
            if (!keepWithNext)
                flush();
            word += bytes;
            breakAfter = false;
            keepWithNext = true;
        } else if (breaksAnywhere(c)) {
            if (!keepWithNext)
                flush();
            word += bytes;
            breakAfter = true;
            keepWithNext = false;
        } else {
            // An ordinary character after a break-anywhere or closing character starts a new word.
            if (breakAfter)
                flush();
            word += bytes;
            breakAfter = keepWithNext = false;
        }
    }
    // Emits the last word, since text need not end in a space.
    flush();
}

} // namespace zemora
