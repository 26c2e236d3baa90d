/*
 * Keeps the pop-over pickers' item lists and selections. refresh lists the X-rays, snapshots and
 * recordings from the given sources, and each PickerIndex keeps its selection inside its list. The
 * enlarged image reuses the snapshot or X-ray index, so stepping the image also moves that picker.
 */
#include "ui/menus/SavedPickers.h"

#include "platform/Log.h"
#include "ui/menus/SavedImages.h"

#include <algorithm>

namespace zemora {

void PickerIndex::setCount(int count)
{
    mCount = std::max(0, count);
    // With no items the upper bound is max(0, -1) = 0, so the index becomes 0. An index of 7 with
    // a new count of 3 becomes 2.
    mIndex = std::clamp(mIndex, 0, std::max(0, mCount - 1));
}

void PickerIndex::step(int delta)
{
    mIndex = std::clamp(mIndex + delta, 0, std::max(0, mCount - 1));
}

void SavedPickers::resetSelection()
{
    mXRayIndex.reset();
    mSnapshotIndex.reset();
    mRecordingIndex.reset();
    mImageMode = ImageMode::None;
}

void SavedPickers::refresh(const PickerSources& sources)
{
    // The sources are kept so that step can list the recordings again later without being given
    // them.
    mSources = sources;
    mXRays = listXRays(sources.lessonFolder);
    mSnapshots = listSnapshots(sources.snapshotsFolder);
    mXRayIndex.setCount(int(mXRays.size()));
    mSnapshotIndex.setCount(int(mSnapshots.size()));
    listRecordings();
}

void SavedPickers::listRecordings()
{
    // The guest flag is passed as anyUser, so a guest sees every user's recordings of the lesson.
    mRecordings = zemora::listRecordings(mSources.sessionsFolder, mSources.lessonId, mSources.userName,
                                         mSources.guest);
    mRecordingIndex.setCount(int(mRecordings.size()));
}

bool SavedPickers::step(const std::string& pickerName, int delta)
{
    if (pickerName == "XRays")
        mXRayIndex.step(delta);
    else if (pickerName == "Snapshots")
        mSnapshotIndex.step(delta);
    else if (pickerName == "Recordings") {
        // Recordings are listed again before stepping. A recording saved since the last refresh
        // can then be reached, and the index is clamped to the current count.
        listRecordings();
        mRecordingIndex.step(delta);
    } else {
        logMessage("Unknown picker " + pickerName);
        return false;
    }
    return true;
}

std::string SavedPickers::selectedXRay() const
{
    // The index is in range whenever the list is not empty, because setCount runs right after each
    // list is filled.
    return mXRays.empty() ? std::string() : mXRays[size_t(mXRayIndex.index())];
}

std::string SavedPickers::selectedSnapshot() const
{
    return mSnapshots.empty() ? std::string() : mSnapshots[size_t(mSnapshotIndex.index())];
}

const SavedRecording* SavedPickers::selectedRecording() const
{
    return mRecordings.empty() ? nullptr : &mRecordings[size_t(mRecordingIndex.index())];
}

bool SavedPickers::showImage(ImageMode mode)
{
    const bool any = (mode == ImageMode::Snapshot && !mSnapshots.empty()) || (mode == ImageMode::XRay && !mXRays.empty());
    // An empty picker leaves the mode at None, so stepImage does nothing and shownImage returns an
    // empty string.
    mImageMode = any ? mode : ImageMode::None;
    return any;
}

void SavedPickers::stepImage(int delta)
{
    if (mImageMode == ImageMode::Snapshot)
        mSnapshotIndex.step(delta);
    else if (mImageMode == ImageMode::XRay)
        mXRayIndex.step(delta);
}

std::string SavedPickers::shownImage() const
{
    switch (mImageMode) {
    case ImageMode::Snapshot: return selectedSnapshot();
    case ImageMode::XRay: return selectedXRay();
    case ImageMode::None: break;
    }
    return {};
}

const PickerIndex* SavedPickers::shownIndex() const
{
    switch (mImageMode) {
    case ImageMode::Snapshot: return &mSnapshotIndex;
    case ImageMode::XRay: return &mXRayIndex;
    case ImageMode::None: break;
    }
    return nullptr;
}

} // namespace zemora
