/*
 * Fills the lesson pop-over when it opens: the title from the catalogue name, the two notes
 * documents rendered into images that fit their panes, the expert attribution and the option to
 * practise without goals. Both notes are rendered between startDocumentRenderer and
 * stopDocumentRenderer, and then each image window is sized from its rendered picture.
 * showAttribution reads the second image's visibility and height, so it has to run after
 * showNotes. goalsDisabled reports the option only while it is visible, so for any lesson kind
 * other than 0 it returns false.
 */
#include "ui/menus/CeguiLessonPopOver.h"

#include "content/LessonDefinition.h"
#include "ui/GuiShell.h"
#include "ui/WindowTranslation.h"
#include "ui/document/DocumentTextures.h"
#include "ui/menus/CatalogueNames.h"
#include "ui/menus/CeguiMenuDialogs.h"
#include "ui/WindowPaths.h"

#include <CEGUI/CEGUI.h>

#include <filesystem>

namespace zemora {

namespace {

// The notes are rendered this much narrower than their pane, leaving room for the pane's scroll bar.
constexpr int kScrollBarRoom = 20;
constexpr int kNotesMaxHeight = 4096;
// The notes panes end this far above the pop-over's bottom, leaving the pickers' row below them.
constexpr float kPanesBottom = 328.0f;
constexpr float kPanesTop = 60.0f;

// Gives the width the notes are rendered at: the pane's pixel width less 20 for the scroll bar, or
// 0 without the pane. For example, a 400 px pane gives 380.
int paneWidth(const char* path)
{
    const CEGUI::Window* pane = getWindow(path);
    return pane ? int(pane->getPixelSize().d_width) - kScrollBarRoom : 0;
}

// The notes image at the size of its picture; the attribution (if any) below it.
float placeImage(CEGUI::Window* image)
{
    // An empty "Image" property means there is no picture: the window is shrunk to 0 by 0 and
    // hidden. Otherwise the window takes the rendered size of the named image.
    const CEGUI::Image* picture = image->getProperty("Image").empty()
                                      ? nullptr
                                      : &CEGUI::ImageManager::getSingleton().get(image->getProperty("Image"));
    const CEGUI::Sizef size = picture ? picture->getRenderedSize() : CEGUI::Sizef(0, 0);
    image->setSize(CEGUI::USize(CEGUI::UDim(0, size.d_width), CEGUI::UDim(0, size.d_height)));
    image->setVisible(picture != nullptr);
    return size.d_height;
}

} // namespace

void CeguiLessonPopOver::open(const std::string& lessonFolder, int lessonKind)
{
    CEGUI::Window* body = getWindow(paths::kPopOverBody);
    if (!body)
        return;
    mDialogs.showPopOver(body);
    setTextTranslated(getWindow(paths::kPopOverTitle), catalogueDisplayName(lessonFolder));
    // Each pane's frame takes its parent's full height less 60 above and 328 below. For example, a
    // 700 px parent leaves 312 px for the notes.
    for (const char* pane : {paths::kPaneA, paths::kPaneB})
        if (CEGUI::Window* scrollable = getWindow(pane))
            scrollable->getParent()->setHeight(CEGUI::UDim(1.0f, -kPanesTop - kPanesBottom));
    showNotes(lessonFolder);
    showAttribution(lessonFolder);
    // The option is cleared on every open, so a choice made for one lesson does not carry over
    // into the next.
    if (auto* option = dynamic_cast<CEGUI::ToggleButton*>(getWindow(paths::kDisableGoals))) {
        option->setSelected(false);
        option->setVisible(lessonKind == 0);
    }
}

void CeguiLessonPopOver::close()
{
    mDialogs.hidePopOver(getWindow(paths::kPopOverBody));
}

bool CeguiLessonPopOver::isOpen() const
{
    const CEGUI::Window* body = getWindow(paths::kPopOverBody);
    return body && body->isVisible();
}

bool CeguiLessonPopOver::goalsDisabled() const
{
    const auto* option = dynamic_cast<const CEGUI::ToggleButton*>(getWindow(paths::kDisableGoals));
    return option && option->isVisible() && option->isSelected();
}

void CeguiLessonPopOver::showNotes(const std::string& lessonFolder)
{
    const std::filesystem::path folder(lessonFolder);
    CEGUI::Window* imageA = getWindow(paths::kNotesImageA);
    CEGUI::Window* imageB = getWindow(paths::kNotesImageB);
    if (!imageA || !imageB)
        return;
    startDocumentRenderer(mText);
    const std::string notesA = (folder / "notes_a.rml").string();
    const std::string notesB = (folder / "notes_b.rml").string();
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; either case counts
    // as no notes.
    const bool hasA = std::filesystem::is_regular_file(notesA, ec);
    const bool hasB = std::filesystem::is_regular_file(notesB, ec);
    // Both a missing file and a failed render clear the image, and placeImage then hides that
    // window.
    if (!hasA || !showDocument(imageA, notesA, "RocketImageNotesA", paneWidth(paths::kPaneA), kNotesMaxHeight,
                               lessonFolder + "/", true))
        imageA->setProperty("Image", "");
    if (!hasB || !showDocument(imageB, notesB, "RocketImageNotesB", paneWidth(paths::kPaneB), kNotesMaxHeight,
                               lessonFolder + "/", true))
        imageB->setProperty("Image", "");
    stopDocumentRenderer();
    placeImage(imageA);
    placeImage(imageB);

    // Only the first notes: its pane moves to the middle of the pop-over.
    CEGUI::Window* paneA = getWindow(paths::kPaneA);
    CEGUI::Window* paneB = getWindow(paths::kPaneB);
    if (paneA && paneB) {
        // The notes count as alone only when A exists and B does not: B's frame is hidden and A's
        // moves to a quarter of the width. With neither file, both frames stay in place, empty.
        const bool alone = hasA && !hasB;
        paneB->getParent()->setVisible(!alone);
        paneA->getParent()->setXPosition(alone ? CEGUI::UDim(0.25f, 0.0f) : CEGUI::UDim(0.0f, 24.0f));
    }
}

void CeguiLessonPopOver::showAttribution(const std::string& lessonFolder)
{
    CEGUI::Window* attribution = getWindow(paths::kAttribution);
    CEGUI::Window* imageB = getWindow(paths::kNotesImageB);
    if (!attribution || !imageB)
        return;
    // Only the "EXPERT" entry is shown. Without it the attribution is empty and only 4 px high.
    const std::map<std::string, std::string> attributions = loadAttributions(lessonFolder);
    const auto expert = attributions.find("EXPERT");
    const std::string text = expert == attributions.end() ? std::string() : expert->second;
    setTextExempt(attribution, text);
    const TextSize size = measureText(attribution, nullptr, text);
    // Below the notes, inside the scrolled content: notes taller than the pane scroll the attribution into view
    // after their last line instead of having it written over them.
    const float y = imageB->isVisible() ? imageB->getPixelSize().d_height + 7.0f : 0.0f;
    attribution->setYPosition(CEGUI::UDim(0, y));
    attribution->setHeight(CEGUI::UDim(0, float(size.height) + 4.0f));
}

} // namespace zemora
