#pragma once
// The course and lesson grid on "Root/Menu3/BodyCourses": heading and description, one tile per course or
// lesson laid out by gridLayout, the paging fades and, in the lab, stars, best scores and padlocks.
#include "ui/menus/CourseGrid.h"
#include "ui/menus/LessonBadges.h"

#include <CEGUI/Event.h>

#include <functional>
#include <string>
#include <vector>

namespace CEGUI {
class Window;
}

namespace zemora {

class CeguiCourseGrid {
public:
    // `onTile` gets the folder of a clicked tile.
    CeguiCourseGrid(const LessonRecords& records, std::function<void(const std::string&)> onTile);
    ~CeguiCourseGrid();
    CeguiCourseGrid(const CeguiCourseGrid&) = delete;
    CeguiCourseGrid& operator=(const CeguiCourseGrid&) = delete;

    // The courses of the kind, or the lessons of `coursePath` when it is not empty.
    void build(int lessonKind, const std::string& coursePath, int userId);
    // -1 or +1 page.
    void page(int step);
    // One frame: a clicked tile is opened, the pages slide.
    void animate(float frameSeconds);

    const GridLayout& layout() const { return mLayout; }
    const GridPaging& paging() const { return mPaging; }
    int tileCount() const { return mShown; }

private:
    void showFades();
    // A tile with every badge it can show, made once and kept: building a grid shows, places and fills tiles
    // instead of creating and destroying hundreds of windows each time.
    struct Tile {
        CEGUI::Window* button = nullptr;
        CEGUI::Window* darkness = nullptr;
        CEGUI::Window* padlock = nullptr;
        CEGUI::Window* stars[3] = {};
        CEGUI::Window* courseStar = nullptr;
        CEGUI::Window* caption = nullptr;
    };
    bool addTile(CEGUI::Window* pane);
    void showCourseBadge(const Tile& tile, const std::string& folder, int userId);
    void showLessonBadge(const Tile& tile, const LessonBadge& badge);
    bool tileClicked(const CEGUI::EventArgs& args);

    const LessonRecords& mRecords;
    std::function<void(const std::string&)> mOnTile;
    GridLayout mLayout;
    GridPaging mPaging;
    std::vector<Tile> mTiles;  // the first mShown are the grid's
    int mShown = 0;
    std::string mPendingTile;
    std::vector<CEGUI::Event::Connection> mConnections;
};

} // namespace zemora
