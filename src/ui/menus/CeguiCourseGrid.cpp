/*
 * Fills the menu's scrolling pane with one image button per course or lesson and pages it
 * sideways. build reads the catalogue, lays out the grid and reuses tile buttons made by earlier
 * builds; addTile only adds the ones still missing. It then sets each tile's text, thumbnail and
 * star or padlock badges from the lesson records. animate runs every frame: it hands a clicked
 * tile's folder to the callback and moves the pane while paging is in motion.
 */
#include "ui/menus/CeguiCourseGrid.h"

#include "content/DefinitionLoader.h"
#include "content/LessonCatalogue.h"
#include "ui/GuiShell.h"
#include "ui/WindowTranslation.h"
#include "ui/localization/Translate.h"
#include "ui/menus/CatalogueNames.h"
#include "ui/WindowPaths.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

namespace {

constexpr const char* kWhiteText = "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF";

// A badge window: lets the mouse through to the tile unless `catchMouse`.
CEGUI::Window* addBadge(CEGUI::Window* tile, const std::string& type, const std::string& name,
                        const CEGUI::UVector2& position, const CEGUI::USize& size, bool catchMouse = false)
{
    CEGUI::Window* badge = createWindow(type, tile->getName().c_str() + std::string("/") + name);
    if (!badge)
        return nullptr;
    badge->setName(name);
    badge->setPosition(position);
    badge->setSize(size);
    // Pass-through lets clicks on a badge reach the tile button underneath.
    badge->setMousePassThroughEnabled(!catchMouse);
    tile->addChild(badge);
    return badge;
}

CEGUI::UDim px(float pixels) { return CEGUI::UDim(0.0f, pixels); }

CEGUI::Window* addCaption(CEGUI::Window* tile, const char* name, float x)
{
    CEGUI::Window* caption =
        addBadge(tile, "Velmor/OutlinedText", name, CEGUI::UVector2(px(x), CEGUI::UDim(0.5625f, -26.0f)),
                 CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), px(24)));
    if (caption) {
        caption->setFont("titleFontB");
        caption->setProperty("TextColours", kWhiteText);
    }
    return caption;
}

CEGUI::Window* addStar(CEGUI::Window* tile, const std::string& name, float x)
{
    return addBadge(tile, "Velmor/StaticImage", name, CEGUI::UVector2(px(x), CEGUI::UDim(0.5625f, -24.0f)),
                    CEGUI::USize(px(24), px(24)));
}

void showStar(CEGUI::Window* star, bool full)
{
    if (!star)
        return;
    star->setProperty("Image", schemeImageProperty(full ? "TickFull" : "TickEmpty"));
    star->setVisible(true);
}

void hide(CEGUI::Window* w)
{
    if (w)
        w->setVisible(false);
}

} // namespace

CeguiCourseGrid::CeguiCourseGrid(const LessonRecords& records, std::function<void(const std::string&)> onTile)
    : mRecords(records), mOnTile(std::move(onTile))
{
}

CeguiCourseGrid::~CeguiCourseGrid()
{
    // The tile buttons hold subscriptions that call back into this object, so they are cut before
    // it goes.
    for (CEGUI::Event::Connection& c : mConnections)
        c->disconnect();
}

void CeguiCourseGrid::build(int lessonKind, const std::string& coursePath, int userId)
{
    // Kind 1 is the Lab; any other kind builds the Freestyle grid.
    const bool lab = lessonKind == 1;
    std::string heading = translate(lab ? "ZEMORA Lab" : "ZEMORA Freestyle");
    std::string description = lab ? "Staged Learning and Assessment" : "Free practice on all scenarios";
    if (!coursePath.empty()) {
        // Inside a course, the heading adds the course's translated name and the description comes
        // from the course's set.dat.
        heading += ":  " + translate(catalogueDisplayName(coursePath));
        description = readDefinitionDescription(coursePath + "/set.dat");
    }
    // The heading was already built from translate calls; the description is passed in English to
    // setTextTranslated.
    setTextExempt(getWindow(paths::kCoursesTitle), heading);
    setTextTranslated(getWindow(paths::kCoursesDescription), description);

    const std::vector<CatalogueEntry> items =
        coursePath.empty() ? listCourses(catalogueRoot(lessonKind)) : listLessons(coursePath);

    mShown = 0;
    CEGUI::Window* choose = getWindow(paths::kChoose);
    CEGUI::Window* pane = getWindow(paths::kPane);
    if (!choose || !pane)
        return;
    // Tiles an earlier menu left in the pane go before this grid's first are made.
    if (mTiles.empty())
        clearContainer(pane);

    const CEGUI::Sizef view = choose->getPixelSize();
    // The layout, computed from the visible size and the item count, gives the pages, the pane
    // width and the side margins. The pane goes back to x = 0, so a new grid starts on its first
    // page.
    mLayout = gridLayout(int(view.d_width), int(view.d_height), int(items.size()));
    mPaging.reset(mLayout.pages, mLayout.pageWidth);
    pane->setSize(CEGUI::USize(px(float(mLayout.paneWidth)), px(view.d_height)));
    pane->setPosition(CEGUI::UVector2(px(0), px(0)));
    if (CEGUI::Window* left = getWindow(paths::kLeftFade))
        left->setWidth(px(float(mLayout.leftMargin - 32)));
    if (CEGUI::Window* right = getWindow(paths::kRightFade)) {
        right->setWidth(px(float(mLayout.rightMargin - 32)));
        right->setXPosition(CEGUI::UDim(1.0f, float(32 - mLayout.rightMargin)));
    }
    for (const char* fade : {paths::kLeftFade, paths::kRightFade})
        if (CEGUI::Window* arrow = getWindow(std::string(fade) + "/Arrow"))
            arrow->setAlpha(0.5f);
    showFades();

    // Every tile's badge asks the user database: one connection for the whole grid.
    const HeldRecords held(mRecords);
    std::vector<LessonBadge> badges;
    // Lesson badges exist only for Lab lessons inside a course. Their ids come from each lesson's
    // tutorial.dat, in tile order.
    if (lab && !coursePath.empty()) {
        std::vector<std::string> ids;
        for (const CatalogueEntry& item : items)
            ids.push_back(readDefinitionId(item.folder + "/tutorial.dat"));
        badges = lessonBadges(ids, mRecords, userId);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        // If a new tile cannot be made, the remaining items are left out and mShown counts only
        // the tiles that were filled.
        if (i >= mTiles.size() && !addTile(pane))
            break;
        const Tile& t = mTiles[i];
        CEGUI::Window* tile = t.button;
        const TilePlace place = tilePlace(mLayout, int(i));
        tile->setPosition(CEGUI::UVector2(px(float(place.x)), px(float(place.y))));
        setTextTranslated(tile, catalogueDisplayName(items[i].folder));
        const std::string thumb = entryThumbnail(items[i].folder);
        CEGUI::Image* image = thumb.empty() ? nullptr : loadImage("", thumb);
        // An empty image name clears a thumbnail that a reused tile may still show.
        tile->setProperty("Image", image ? image->getName() : CEGUI::String());
        // The folder is stored on the button so tileClicked can read it back.
        tile->setProperty("FileName", items[i].folder);
        // A reused tile may still show the badges of its previous item, so all are hidden before
        // the new ones are chosen.
        for (CEGUI::Window* badge : {t.darkness, t.padlock, t.stars[0], t.stars[1], t.stars[2], t.courseStar, t.caption})
            hide(badge);
        // Course tiles at the Lab's top level get a course star count; Freestyle tiles, which have
        // no badges computed, get none.
        if (lab && coursePath.empty())
            showCourseBadge(t, items[i].folder, userId);
        else if (i < badges.size())
            showLessonBadge(t, badges[i]);
        tile->setVisible(true);
        ++mShown;
    }
    // Tiles beyond this grid's items stay in the pane but hidden, ready for a later, larger grid.
    for (size_t i = size_t(mShown); i < mTiles.size(); ++i)
        mTiles[i].button->setVisible(false);
}

bool CeguiCourseGrid::addTile(CEGUI::Window* pane)
{
    CEGUI::Window* button = createWindow("Velmor/pImageTextButton");
    if (!button)
        return false;
    button->setSize(CEGUI::USize(px(kTileSize), px(kTileSize)));
    Tile t;
    t.button = button;
    // The darkness overlay and the padlock take the mouse, so while a lesson is locked its clicks
    // land on them and not on the button beneath.
    t.darkness = addBadge(button, "Velmor/ColouredArea", "Darkness", CEGUI::UVector2(px(0), px(0)),
                          CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f)), true);
    if (t.darkness)
        t.darkness->setProperty("Colour", "80FFFFFF");
    t.padlock = addBadge(button, "Velmor/StaticImage", "Padlock", CEGUI::UVector2(CEGUI::UDim(0.5f, -22.0f), px(15)),
                         CEGUI::USize(px(44), px(60)), true);
    if (t.padlock) {
        t.padlock->setProperty("Image", schemeImageProperty("Padlock"));
        t.padlock->setAlwaysOnTop(true);
    }
    // The three lesson stars sit at x = 3, 29 and 55. The course star shares the first place, and
    // build never shows both kinds on one tile.
    for (int s = 0; s < 3; ++s)
        t.stars[s] = addStar(button, "myStar" + std::to_string(s), 3.0f + 26.0f * float(s));
    t.courseStar = addStar(button, "myStar", 3.0f);
    // A lesson's best score sits after its three stars, a course's count after its one.
    t.caption = addCaption(button, "myCaption", 81.0f);
    mConnections.push_back(button->subscribeEvent(
        CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&CeguiCourseGrid::tileClicked, this)));
    pane->addChild(button);
    mTiles.push_back(t);
    return true;
}

void CeguiCourseGrid::showCourseBadge(const Tile& tile, const std::string& folder, int userId)
{
    class RecordStars : public LessonStars {
    public:
        explicit RecordStars(const LessonRecords& records) : mRecords(records) {}
        int stars(const std::string& lessonId, int userId) const override
        {
            // A lesson with no best score for the user counts no stars; otherwise its stars come
            // from a one-lesson lessonBadges call.
            int score = 0;
            return mRecords.bestScore(userId, lessonId, score) ? lessonBadges({lessonId}, mRecords, userId)[0].stars
                                                               : 0;
        }

    private:
        const LessonRecords& mRecords;
    };
    const StarCount count = courseStars(folder, RecordStars(mRecords), userId);
    // A course whose lessons have no star yet shows no badge at all.
    if (count.stars < 1)
        return;
    showStar(tile.courseStar, true);
    if (tile.caption) {
        // The count caption moves to 29, just after the single course star; lesson captions sit at
        // 81.
        tile.caption->setXPosition(px(29.0f));
        setTextExempt(tile.caption, courseStarCaption(count.stars, count.maximum));
        tile.caption->setVisible(true);
    }
}

void CeguiCourseGrid::showLessonBadge(const Tile& tile, const LessonBadge& badge)
{
    if (!badge.open) {
        if (tile.darkness)
            tile.darkness->setVisible(true);
        if (tile.padlock)
            tile.padlock->setVisible(true);
        return;
    }
    // Stars fill from the left: with 2 stars the boxes show full, full, empty.
    for (int s = 0; s < 3; ++s)
        showStar(tile.stars[s], s < badge.stars);
    if (badge.scored && tile.caption) {
        tile.caption->setXPosition(px(81.0f));
        setTextExempt(tile.caption, lessonScoreCaption(badge.bestScore));
        tile.caption->setVisible(true);
    }
}

void CeguiCourseGrid::page(int step)
{
    mPaging.move(step);
}

void CeguiCourseGrid::showFades()
{
    if (CEGUI::Window* left = getWindow(paths::kLeftFade))
        left->setVisible(mPaging.leftVisible());
    if (CEGUI::Window* right = getWindow(paths::kRightFade))
        right->setVisible(mPaging.rightVisible());
}

void CeguiCourseGrid::animate(float frameSeconds)
{
    if (!mPendingTile.empty()) {
        // The folder is taken and cleared before the callback runs, because the callback rebuilds
        // the grid and a moved-from string holds no defined value.
        const std::string folder = std::move(mPendingTile);
        mPendingTile.clear();
        if (mOnTile)
            mOnTile(folder);
    }
    if (!mPaging.moving())
        return;
    const int x = mPaging.animate(frameSeconds);
    if (CEGUI::Window* pane = getWindow(paths::kPane))
        pane->setXPosition(px(float(x)));
    // The fades are updated only once the pane has stopped.
    if (!mPaging.moving())
        showFades();
}

bool CeguiCourseGrid::tileClicked(const CEGUI::EventArgs& args)
{
    // Click events of a push button carry WindowEventArgs, so this cast holds.
    const auto& windowArgs = static_cast<const CEGUI::WindowEventArgs&>(args);
    // Opening a tile rebuilds the grid, which destroys the tile: that waits for the next frame, outside the
    // tile's own event.
    mPendingTile = windowArgs.window->getProperty("FileName").c_str();
    return true;
}

} // namespace zemora
