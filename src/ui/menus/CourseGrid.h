#pragma once
// The course and lesson grid without the GUI: how many tiles fit a page of the viewport, where each tile sits,
// and the slide from one page to the next.
namespace zemora {

struct GridLayout {
    int columns = 1;
    int rows = 1;
    int perPage = 1;
    int pageWidth = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    int pages = 0;
    int topOffset = 0;
    int paneWidth = 0;
};

struct TilePlace {
    int x = 0;
    int y = 0;
};

constexpr int kTileSize = 160;

// The grid of `items` tiles in a viewport of width × height pixels.
GridLayout gridLayout(int width, int height, int items);
// The top-left corner of tile `index` in the grid's pane.
TilePlace tilePlace(const GridLayout& layout, int index);

// The page the grid shows and the page it slides to; the pane's x follows an eased curve over 0.8 seconds.
class GridPaging {
public:
    void reset(int pages, int pageWidth);
    // -1 or +1; the target stays within the pages.
    void move(int step);
    // One frame of the slide; the pane's x for this frame. The first frame of a move counts as time 0.
    int animate(float frameSeconds);

    int shownPage() const { return mShown; }
    int targetPage() const { return mTarget; }
    bool moving() const { return mShown != mTarget; }
    bool leftVisible() const { return mShown >= 1; }
    bool rightVisible() const { return mShown < mPages - 1; }

    static constexpr float kSlideSeconds = 0.8f;

private:
    int mPages = 0;
    int mPageWidth = 0;
    int mShown = 0;
    int mTarget = 0;
    float mMoveTime = -1.0f; // negative: no frame of the move yet
};

} // namespace zemora
