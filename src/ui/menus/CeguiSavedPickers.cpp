/*
 * Redraws the lesson pop-over's pickers from SavedPickers. This covers the X-ray and snapshot
 * thumbnails with their "n / count" captions, the film strip and the recording's start time, the
 * alpha of each picker's arrows, and the x positions of the recordings and snapshots pickers. It
 * only reads the pickers' state and writes windows.
 */
#include "ui/menus/CeguiSavedPickers.h"

#include "platform/Log.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/WindowTranslation.h"
#include "ui/menus/SavedPickers.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

namespace {

// Only the arrows' alpha changes, with the values taken from the index; the arrows' enabled state
// is not touched here.
void setArrows(const char* picker, const PickerIndex& index)
{
    const std::string path(picker);
    if (CEGUI::Window* previous = getWindow(path + "/PickPrev"))
        previous->setAlpha(index.previousAlpha());
    if (CEGUI::Window* next = getWindow(path + "/PickNext"))
        next->setAlpha(index.nextAlpha());
}

// The picture of `file` on `button`; false (logged by the loader) when it cannot be read.
bool showPicture(CEGUI::Window* button, const std::string& file)
{
    // An empty file name skips the loader and clears the button's image.
    CEGUI::Image* image = file.empty() ? nullptr : loadImage("", file);
    button->setProperty("Image", image ? image->getName() : CEGUI::String());
    return image != nullptr;
}

void showThumb(const char* thumbPath, const std::string& file, const PickerIndex& index)
{
    CEGUI::Window* thumb = getWindow(thumbPath);
    if (!thumb)
        return;
    // With no items the thumbnail is hidden and left as it was. Otherwise the caption counts from
    // 1; for example, index 0 of 3 reads "1 / 3".
    thumb->setVisible(index.count() > 0);
    if (index.count() == 0)
        return;
    if (!showPicture(thumb, file))
        logFormat("Warning: the picture \"%s\" cannot be shown", file.c_str());
    setTextExempt(thumb, std::to_string(index.index() + 1) + " / " + std::to_string(index.count()));
}

// The position is a fraction of the parent's width with no pixel offset; for example, 0.5 puts the
// picker's left edge at the middle.
void placePicker(const char* path, float x)
{
    if (CEGUI::Window* picker = getWindow(path))
        picker->setXPosition(CEGUI::UDim(x, 0.0f));
}

} // namespace

void CeguiSavedPickers::show(const std::string& lessonThumbnail)
{
    // The X-rays picker disappears when there are none, while the snapshots picker stays and shows
    // its empty label.
    if (CEGUI::Window* xrays = getWindow(paths::kXRaysPicker))
        xrays->setVisible(!mPickers.xrays().empty());
    showThumb(paths::kXRaysThumb, mPickers.selectedXRay(), mPickers.xrayIndex());
    setArrows(paths::kXRaysPicker, mPickers.xrayIndex());

    showThumb(paths::kSnapshotsThumb, mPickers.selectedSnapshot(), mPickers.snapshotIndex());
    if (CEGUI::Window* empty = getWindow(paths::kSnapshotsEmpty))
        empty->setVisible(mPickers.snapshots().empty());
    setArrows(paths::kSnapshotsPicker, mPickers.snapshotIndex());

    const SavedRecording* recording = mPickers.selectedRecording();
    if (CEGUI::Window* strip = getWindow(paths::kFilmStrip)) {
        strip->setVisible(recording != nullptr);
        if (recording) {
            // The strip shows the lesson's thumbnail, and a thumbnail that fails to load leaves
            // the strip without an image.
            showPicture(strip, lessonThumbnail);
            setTextTranslated(strip, "Play");
        }
    }
    if (CEGUI::Window* info = getWindow(paths::kRecordingInfo)) {
        if (recording)
            setTextExempt(info, recording->startTimeText);
        else
            setTextTranslated(info, "No recordings saved");
    }
    setArrows(paths::kRecordingsPicker, mPickers.recordingIndex());

    placePicker(paths::kRecordingsPicker, mPickers.recordingsX());
    placePicker(paths::kSnapshotsPicker, mPickers.snapshotsX());
}

} // namespace zemora
