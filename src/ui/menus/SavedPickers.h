#pragma once
// The three pickers of the lesson pop-over without the GUI: the lesson's X-ray images, the user's recordings of
// the lesson (the film strip) and the user's snapshots; which item each shows, the arrows' stepping and dimming,
// where the pickers sit, and the enlarged image stepped through the snapshots or the X-rays.
#include "ui/menus/SavedRecordings.h"

#include <string>
#include <vector>

namespace zemora {

// One picker's selection: an index kept within its items.
class PickerIndex {
public:
    // The index stays within the new count (0 when there are none).
    void setCount(int count);
    void step(int delta);
    void reset() { mIndex = 0; }

    int index() const { return mIndex; }
    int count() const { return mCount; }
    bool atFirst() const { return mIndex <= 0; }
    bool atLast() const { return mIndex >= mCount - 1; }
    // The arrows are faint at the ends.
    float previousAlpha() const { return atFirst() ? 0.1f : 1.0f; }
    float nextAlpha() const { return atLast() ? 0.1f : 1.0f; }

private:
    int mCount = 0;
    int mIndex = 0;
};

// Where the pickers' items come from.
struct PickerSources {
    std::string lessonFolder;
    std::string lessonId;
    std::string snapshotsFolder;
    std::string sessionsFolder;
    std::string userName;
    bool guest = false;
};

// What the enlarged image shows: 0 none, 1 a snapshot, 2 an X-ray.
enum class ImageMode { None = 0, Snapshot = 1, XRay = 2 };

class SavedPickers {
public:
    // A lesson was chosen: every picker starts at its first item.
    void resetSelection();
    // Lists the items again and keeps each index within them.
    void refresh(const PickerSources& sources);
    // A picker's arrow, the picker named by its window ("XRays", "Recordings" or "Snapshots"); the recordings are
    // listed again first. An unknown name is logged and ignored: false.
    bool step(const std::string& pickerName, int delta);

    const std::vector<std::string>& xrays() const { return mXRays; }
    const std::vector<std::string>& snapshots() const { return mSnapshots; }
    const std::vector<SavedRecording>& recordings() const { return mRecordings; }
    const PickerIndex& xrayIndex() const { return mXRayIndex; }
    const PickerIndex& snapshotIndex() const { return mSnapshotIndex; }
    const PickerIndex& recordingIndex() const { return mRecordingIndex; }
    // Empty when the picker has no items.
    std::string selectedXRay() const;
    std::string selectedSnapshot() const;
    const SavedRecording* selectedRecording() const;

    // Horizontal places, as fractions of the pickers' width: with X-rays they take the first third.
    float recordingsX() const { return mXRays.empty() ? 0.167f : 0.333f; }
    float snapshotsX() const { return mXRays.empty() ? 0.5f : 0.666f; }

    // The enlarged image of the mode's selected item; false (and no image) when that picker is empty.
    bool showImage(ImageMode mode);
    void closeImage() { mImageMode = ImageMode::None; }
    // The enlarged image's arrows step the shown picker.
    void stepImage(int delta);
    ImageMode imageMode() const { return mImageMode; }
    std::string shownImage() const;
    const PickerIndex* shownIndex() const;

private:
    void listRecordings();

    PickerSources mSources;
    std::vector<std::string> mXRays;
    std::vector<std::string> mSnapshots;
    std::vector<SavedRecording> mRecordings;
    PickerIndex mXRayIndex;
    PickerIndex mSnapshotIndex;
    PickerIndex mRecordingIndex;
    ImageMode mImageMode = ImageMode::None;
};

} // namespace zemora
