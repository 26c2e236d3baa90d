// The menus without the GUI: grid arithmetic at real window sizes, the page slide, the lab's padlocks and stars,
// where Back leads, the modal rule and the names tiles are shown under.
#include "ui/menus/CatalogueNames.h"
#include "ui/menus/CourseGrid.h"
#include "ui/menus/LessonBadges.h"
#include "ui/menus/MenuFlow.h"
#include "ui/menus/SaveRecordingQuestion.h"
#include "ui/menus/SessionResultsDocument.h"

#include <gtest/gtest.h>

#include <map>

namespace zemora {
namespace {

TEST(CourseGrid, LayoutAtWindowSizes)
{
    // Each row names its rule for the trace, gives the window's width and height and the tile
    // count as inputs, and lists the expected layout fields in the order the loop checks them.
    struct Row {
        const char* rule;
        int width, height, items;
        int columns, rows, perPage, pages, pageWidth, leftMargin, rightMargin, topOffset;
    };
    const Row rows[] = {
        // 845 / 225 = 3 columns, 675 / 170 = 3 rows; 13 tiles need a second page; margins (1280-675+65)/2 = 335
        // and 1280-675-335+65 = 335; top offset (720-45-510)/2 = 82.
        {"1280 x 720, 13 lessons", 1280, 720, 13, 3, 3, 9, 2, 675, 335, 335, 82},
        // 65 / 225 = 0 columns is raised to 1; margins (500-225+65)/2 = 170 each.
        {"500 wide keeps one column", 500, 720, 4, 1, 3, 3, 2, 225, 170, 170, 82},
        // (900-435)/225 = 2 columns stay, (200-45)/170 = 0 rows become 1; top offset (200-45-170)/2 = -7
        // (truncated towards zero).
        {"low viewport keeps one row", 900, 200, 5, 2, 1, 2, 3, 450, 257, 258, -7},
        {"an empty grid has no pages", 1280, 720, 0, 3, 3, 9, 0, 675, 335, 335, 82},
        {"exactly one full page", 1280, 720, 9, 3, 3, 9, 1, 675, 335, 335, 82},
    };
    // SCOPED_TRACE tags every failed expectation inside the loop with the row's rule, so a failure
    // shows which window size broke.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rule);
        const GridLayout g = gridLayout(r.width, r.height, r.items);
        EXPECT_EQ(g.columns, r.columns);
        EXPECT_EQ(g.rows, r.rows);
        EXPECT_EQ(g.perPage, r.perPage);
        EXPECT_EQ(g.pages, r.pages);
        EXPECT_EQ(g.pageWidth, r.pageWidth);
        EXPECT_EQ(g.leftMargin, r.leftMargin);
        EXPECT_EQ(g.rightMargin, r.rightMargin);
        EXPECT_EQ(g.topOffset, r.topOffset);
        // paneWidth has no column in the table; it must equal every page laid side by side plus
        // both margins, e.g. 2 × 675 + 335 + 335 = 1680 for 13 lessons, 3 × 450 + 257 + 258 = 1865
        // for the low viewport, and just 670 for the empty grid.
        EXPECT_EQ(g.paneWidth, r.pages * r.pageWidth + r.leftMargin + r.rightMargin);
    }
}

// Tiles fill a page's rows left to right before the next page starts.
TEST(CourseGrid, TilesFillRowsThenPages)
{
    const GridLayout g = gridLayout(1280, 720, 13);
    struct Row {
        int index, x, y;
    };
    // x = column × 225 + page × 675 + 335; y = 82 + row × 170 + 50.
    const Row rows[] = {{0, 335, 132}, {2, 785, 132}, {4, 560, 302}, {8, 785, 472}, {9, 1010, 132}, {12, 1010, 302}};
    // Index 4 is page 0, row 1, column 1: x = 225 + 0 + 335 = 560, y = 82 + 170 + 50 = 302. Index
    // 9 is the first slot of page 1: x = 675 + 335 = 1010. Index 12 is slot 3 of page 1, so row 1,
    // column 0: (1010, 302).
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        const TilePlace p = tilePlace(g, r.index);
        EXPECT_EQ(p.x, r.x);
        EXPECT_EQ(p.y, r.y);
    }
    // Every tile of a page lies within its page and clear of the fades.
    for (int i = 0; i < 13; ++i) {
        const TilePlace p = tilePlace(g, i);
        // The page is the tile's index divided by the tiles per page, so with 9 per page indexes 0
        // to 8 land on page 0 and 9 to 12 on page 1.
        const int page = i / g.perPage;
        // A tile's left edge may not start before its page's start, and its right edge, kTileSize
        // further on, may not pass the page's end. For index 12 that is 1010 ≥ 335 + 675 and 1010
        // + kTileSize ≤ 335 + 1350.
        EXPECT_GE(p.x, g.leftMargin + page * g.pageWidth);
        EXPECT_LE(p.x + kTileSize, g.leftMargin + (page + 1) * g.pageWidth);
    }
}

TEST(CourseGrid, PagingSlidesOverEightTenthsOfASecondAndStaysInRange)
{
    GridPaging paging;
    // Three pages of 675 pixels. On page 0 only the right arrow shows, and moving left is clamped,
    // so no slide starts.
    paging.reset(3, 675);
    EXPECT_FALSE(paging.leftVisible());
    EXPECT_TRUE(paging.rightVisible());
    paging.move(-1);
    EXPECT_EQ(paging.targetPage(), 0);
    EXPECT_FALSE(paging.moving());

    paging.move(1);
    EXPECT_TRUE(paging.moving());
    // The first frame of the move is its time 0: still at the page shown.
    EXPECT_EQ(paging.animate(0.5f), 0);
    // At 0.4 s the eased curve is half-way: sin(0.4 × 1.25π − π/2) = 0.
    EXPECT_EQ(paging.animate(0.4f), -338);
    EXPECT_TRUE(paging.moving());
    // The shown page only changes once the slide has finished, so it is still 0 in the middle of
    // the move.
    EXPECT_EQ(paging.shownPage(), 0);
    // The second 0.4 s brings the total to 0.8 s, where the offset reaches the full −675. The move
    // ends there, and page 1 has both arrows.
    EXPECT_EQ(paging.animate(0.4f), -675);
    EXPECT_FALSE(paging.moving());
    EXPECT_EQ(paging.shownPage(), 1);
    EXPECT_TRUE(paging.leftVisible());
    EXPECT_TRUE(paging.rightVisible());

    // From page 1, the first move targets page 2. The second would go past the last page, so the
    // target stays at 2.
    paging.move(1);
    paging.move(1);
    EXPECT_EQ(paging.targetPage(), 2);
    // The slide's first frame counts as time 0. The 1.0 s frame then passes the 0.8 s slide, so it
    // completes on the last page, where the right arrow is hidden.
    paging.animate(0.0f);
    paging.animate(1.0f);
    EXPECT_EQ(paging.shownPage(), 2);
    EXPECT_FALSE(paging.rightVisible());

    GridPaging empty;
    // With zero pages nothing can move, and neither arrow is shown.
    empty.reset(0, 675);
    empty.move(1);
    EXPECT_FALSE(empty.moving());
    EXPECT_FALSE(empty.leftVisible());
    EXPECT_FALSE(empty.rightVisible());
}

class TableRecords : public LessonRecords {
public:
    explicit TableRecords(std::map<std::string, int> best) : mBest(std::move(best)) {}
    bool bestScore(int userId, const std::string& lessonId, int& score) const override
    {
        const auto it = mBest.find(lessonId);
        if (userId != 7 || it == mBest.end())
            return false;
        score = it->second;
        return true;
    }

private:
    std::map<std::string, int> mBest;
};

// As the rows show, a lesson opens when it is the first, or when the lesson before it has any
// stored score, 0 included. Stars come from the lesson's own score even when it is locked: L3 at
// 90 keeps 2 stars while locked, and its score opens L4. In these rows 0 gives 0 stars, 40 gives
// 1, 60 and 90 give 2, and 100 gives 3.
TEST(LessonBadges, ALessonOpensOnceTheOneBeforeItHasASession)
{
    struct Row {
        const char* rule;
        std::map<std::string, int> best;
        int user;
        std::vector<bool> open;
        std::vector<int> stars;
    };
    const std::vector<std::string> ids = {"L1", "L2", "L3", "L4"};
    const Row rows[] = {
        {"nothing run: only the first is open", {}, 7, {true, false, false, false}, {0, 0, 0, 0}},
        {"lesson 1 run: lesson 2 opens, 3 onward stay locked", {{"L1", 40}}, 7, {true, true, false, false},
         {1, 0, 0, 0}},
        {"a score of 0 still counts as run", {{"L1", 0}, {"L2", 100}}, 7, {true, true, true, false}, {0, 3, 0, 0}},
        {"lesson 3 run without lesson 2 does not open lesson 3", {{"L1", 60}, {"L3", 90}}, 7,
         {true, true, false, true}, {2, 0, 2, 0}},
        {"another user's sessions open nothing", {{"L1", 60}, {"L2", 60}}, 8, {true, false, false, false},
         {0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rule);
        const std::vector<LessonBadge> badges = lessonBadges(ids, TableRecords(r.best), r.user);
        ASSERT_EQ(badges.size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(badges[i].open, r.open[i]) << ids[i];
            EXPECT_EQ(badges[i].stars, r.stars[i]) << ids[i];
        }
    }
    EXPECT_EQ(courseStarCaption(5, 12), "5/12");
    EXPECT_EQ(lessonScoreCaption(87), "87%");
}

TEST(MenuFlow, BackWalksTheChainInReverse)
{
    MenuFlow flow;
    // The second argument set to true refuses kind 1 (the next test) but not kind 0, so the chain
    // starts on the course grid.
    ASSERT_TRUE(flow.enter(0, true));
    EXPECT_EQ(flow.screen(), MenuScreen::Courses);
    flow.chooseTile("../../tutorials/freestyle/Airway");
    EXPECT_EQ(flow.screen(), MenuScreen::Lessons);
    EXPECT_EQ(flow.coursePath(), "../../tutorials/freestyle/Airway");
    flow.chooseTile("../../tutorials/freestyle/Airway/FreeExploration");
    EXPECT_EQ(flow.screen(), MenuScreen::PopOver);
    EXPECT_EQ(flow.lessonPath(), "../../tutorials/freestyle/Airway/FreeExploration");
    // Each Back undoes one level, innermost first: the image, then the pop-over, then the course.
    // After that it reports GoHome, and it keeps reporting GoHome at Home.
    flow.showImage();
    EXPECT_EQ(flow.goBack(), BackStep::CloseImage);
    EXPECT_EQ(flow.goBack(), BackStep::ClosePopOver);
    EXPECT_EQ(flow.screen(), MenuScreen::Lessons);
    EXPECT_EQ(flow.goBack(), BackStep::CloseCourse);
    EXPECT_TRUE(flow.coursePath().empty());
    EXPECT_EQ(flow.goBack(), BackStep::GoHome);
    EXPECT_EQ(flow.screen(), MenuScreen::Home);
    EXPECT_EQ(flow.goBack(), BackStep::GoHome);
}

TEST(MenuFlow, TheGuestCannotEnterTheLabAndTheScreenStays)
{
    MenuFlow flow;
    ASSERT_TRUE(flow.enter(0, true));
    flow.chooseTile("course");
    // The refused enter changes nothing: the screen, the kind and the chosen course all stay. The
    // accepted one switches the kind and clears the course path.
    EXPECT_FALSE(flow.enter(1, true));
    EXPECT_EQ(flow.screen(), MenuScreen::Lessons);
    EXPECT_EQ(flow.lessonKind(), 0);
    EXPECT_EQ(flow.coursePath(), "course");
    EXPECT_TRUE(flow.enter(1, false));
    EXPECT_EQ(flow.lessonKind(), 1);
    EXPECT_TRUE(flow.coursePath().empty());
}

TEST(MenuFlow, ModalChangesOnlyInTheirMode)
{
    struct Row {
        int expected, app;
        bool allowed;
    };
    // Expected 0 and 1 are allowed only when they match the application's mode; expected 2 is
    // allowed in both modes.
    const Row rows[] = {{0, 0, true}, {0, 1, false}, {1, 1, true}, {1, 0, false}, {2, 0, true}, {2, 1, true}};
    for (const Row& r : rows)
        EXPECT_EQ(modalChangeAllowed(r.expected, r.app), r.allowed) << r.expected << " in " << r.app;
}

TEST(CatalogueNames, FolderNamesWithoutOrderingNumbers)
{
    // A leading number and underscore are stripped, as is a trailing slash, and any other
    // underscore becomes a space. "2021" has no underscore, so it is kept whole. "12_" has nothing
    // after its prefix, so it is not stripped and becomes "12 ".
    const std::pair<const char*, const char*> rows[] = {
        {"../../tutorials/lab/Bronchoscopy/01_Orientation", "Orientation"},
        {"../../tutorials/lab/Bronchoscopy/02_SystematicInspection/", "SystematicInspection"},
        {"FreeExploration", "FreeExploration"},
        {"Free_Exploration", "Free Exploration"},
        {"2021", "2021"},
        {"12_", "12 "},
        {"", ""},
    };
    for (const auto& [folder, name] : rows)
        EXPECT_EQ(catalogueDisplayName(folder), name) << folder;
}

TEST(SessionResultsDocument, StarSlotsFullEmptyAndInvisible)
{
    const std::string full = "<img src=\"gui/Star-full.png\" />";
    const std::string empty = "<img src=\"gui/Star-empty.png\" />";
    const std::string invisible = "<img src=\"gui/Star-invisible.png\" />";
    struct Row {
        int stars, slots, invisibleSlots;
        std::string markup;
    };
    // The result is the given number of full stars, then slots minus stars empty ones, then the
    // invisible ones, joined with nothing between them: 2 of 3 gives full, full, empty.
    const Row rows[] = {
        {2, 3, 0, full + full + empty},  // a normal component at 50%
        {3, 3, 0, full + full + full},   // a final score of 100
        {1, 1, 2, full + invisible + invisible}, // a single-star component above 0
        {0, 1, 2, empty + invisible + invisible},
        {0, 0, 0, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(starImages(r.stars, r.slots, r.invisibleSlots), r.markup) << r.stars << "/" << r.slots;
}

TEST(SessionResultsDocument, NamesAreShownAsWrittenAndCannotChangeTheDocument)
{
    // The names carry markup characters, so &, <, > and " must reach the document escaped. The
    // course and the lesson are joined with " / ".
    ResultsHeader header{"<h1>Tom & \"Jerry\"</h1>", "Course<b>", "Lesson</detailleft>", "2026-12-13 10:00:00"};
    SessionResult result;
    result.finalScore = 71;
    result.components = {{"Time", "3:12", 50, false, false}, {"Hidden", "x", 10, true, false},
                         {"Oxygen <given>", "100%", 100, false, true}};
    const std::string doc = sessionResultsDocument(header, result);
    EXPECT_NE(doc.find("&lt;h1&gt;Tom &amp; &quot;Jerry&quot;&lt;/h1&gt;"), std::string::npos);
    EXPECT_EQ(doc.find("<h1>Tom"), std::string::npos);
    EXPECT_NE(doc.find("Course&lt;b&gt; / Lesson&lt;/detailleft&gt;"), std::string::npos);
    EXPECT_NE(doc.find("Oxygen &lt;given&gt;:"), std::string::npos);
    EXPECT_EQ(doc.find("Hidden"), std::string::npos) << "hidden components are left out";
    EXPECT_NE(doc.find("<summary>&nbsp;71%</summary>"), std::string::npos);
    // rfind from position 0 matches only at the very start, so this checks that the document opens
    // with <rml>.
    EXPECT_EQ(doc.rfind("<rml>", 0), 0u);

    // A final score of −1 gives the incomplete text, with neither the final score nor any
    // component line.
    result.finalScore = -1;
    const std::string incomplete = sessionResultsDocument(header, result);
    EXPECT_NE(incomplete.find("Scenario Incomplete."), std::string::npos);
    EXPECT_EQ(incomplete.find("Final Score"), std::string::npos);
    EXPECT_EQ(incomplete.find("Time:"), std::string::npos);
}

TEST(SaveRecordingQuestion, AskedOnlyForAnUnsavedRecordingOfASecondOrMore)
{
    struct Row {
        const char* rule;
        bool unsaved;
        std::int64_t micros;
        bool asks;
    } rows[] = {
        {"nothing recorded", true, 0, false},
        {"just under a second", true, 999999, false},
        {"exactly a second", true, 1000000, true},
        {"a long session", true, 600000000, true},
        {"already saved at the end", false, 600000000, false},
    };
    // Asking needs an unsaved recording of at least 1,000,000 µs: 999,999 does not ask and exactly
    // 1,000,000 does. A recording already saved never asks, whatever its length.
    for (const Row& r : rows)
        EXPECT_EQ(asksToSaveRecording(r.unsaved, r.micros), r.asks) << r.rule;
    EXPECT_EQ(saveAnswerOf("YES"), SaveAnswer::Save);
    EXPECT_EQ(saveAnswerOf("NO"), SaveAnswer::Leave);
    // CANCEL and the empty answer both map to Stay; only YES saves and only NO leaves.
    EXPECT_EQ(saveAnswerOf("CANCEL"), SaveAnswer::Stay);
    EXPECT_EQ(saveAnswerOf(""), SaveAnswer::Stay) << "a dialog closed some other way loses nothing";
}

} // namespace
} // namespace zemora
