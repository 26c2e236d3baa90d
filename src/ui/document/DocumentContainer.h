#pragma once
// What the layout engine calls to measure and draw a document: text through pango, everything else through
// cairo into the canvas the renderer hands over as the drawing context. Clip regions nest and are always cut to
// the canvas; borders are drawn as four rectangles that do not overlap, so a translucent border is blended once
// per pixel.
#include "ui/document/DocumentImages.h"

#include <litehtml.h>

#include <string>
#include <vector>

typedef struct _PangoContext PangoContext;

namespace zemora {

class DocumentContainer : public litehtml::document_container {
public:
    DocumentContainer(PangoContext* context, DocumentImages& images);
    ~DocumentContainer();

    // The canvas the document is laid out for and cut at.
    void setCanvasSize(int width, int height);

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override
    {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

    // The rectangle drawing is limited to: the nested clip regions cut to the canvas.
    litehtml::position clipRect() const;

private:
    struct Font;

    // Begins one drawing call: saves the cairo state and clips it to clipRect().
    bool beginDrawing(litehtml::uint_ptr hdc) const;

    PangoContext* mContext;
    DocumentImages& mImages;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<litehtml::position> mClips;
    std::string mDefaultFont;
};

} // namespace zemora
