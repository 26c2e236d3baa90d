/*
 * Shows the picture selected by the pickers in the image pop-over at a fixed 980 by 600 size,
 * titled "Snapshot" or "X-ray" by the pickers' image mode. The left and right arrows are faded and
 * disabled at the ends of the list. Calling show again while the pop-over is open redraws it for
 * the newly selected picture.
 */
#include "ui/menus/CeguiImagePopOver.h"

#include "platform/Log.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/WindowTranslation.h"
#include "ui/menus/CeguiMenuDialogs.h"
#include "ui/menus/SavedPickers.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

namespace {

// Shown at this size whatever the picture's own.
constexpr float kImageWidth = 980.0f;
constexpr float kImageHeight = 600.0f;

// An arrow at an end of the list stays in place but is disabled and faded to 0.1 alpha; elsewhere
// it is enabled and fully opaque.
void setArrow(const char* path, bool atEnd)
{
    if (CEGUI::Window* arrow = getWindow(path)) {
        arrow->setEnabled(!atEnd);
        arrow->setAlpha(atEnd ? 0.1f : 1.0f);
    }
}

} // namespace

void CeguiImagePopOver::show()
{
    CEGUI::Window* popOver = getWindow(paths::kImagePopOver);
    CEGUI::Window* image = getWindow(paths::kImagePopOverImage);
    const PickerIndex* index = mPickers.shownIndex();
    if (!popOver || !image || !index)
        return;
    const std::string file = mPickers.shownImage();
    CEGUI::Image* picture = loadImage("", file);
    // A picture that fails to load is only logged. The image window gets an empty image name, so
    // the pop-over still opens.
    if (!picture)
        logFormat("Warning: the picture \"%s\" cannot be shown", file.c_str());
    image->setProperty("Image", picture ? picture->getName() : CEGUI::String());
    image->setSize(CEGUI::USize(CEGUI::UDim(0.0f, kImageWidth), CEGUI::UDim(0.0f, kImageHeight)));
    setTextTranslated(getWindow(paths::kImagePopOverTitle),
                      mPickers.imageMode() == ImageMode::Snapshot ? "Snapshot" : "X-ray");
    setTextExempt(getWindow(paths::kImagePopOverFooter), "");
    setArrow(paths::kImagePopOverLeft, index->atFirst());
    setArrow(paths::kImagePopOverRight, index->atLast());
    // Only a hidden pop-over goes through showPopOver, so a redraw does not bring it to the front
    // or set its modal state again.
    if (!popOver->isVisible())
        mDialogs.showPopOver(popOver);
}

void CeguiImagePopOver::hide()
{
    if (CEGUI::Window* popOver = getWindow(paths::kImagePopOver))
        mDialogs.hidePopOver(popOver);
}

} // namespace zemora
