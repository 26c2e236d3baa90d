#pragma once
// Shows the lesson pop-over's pickers: the selected X-ray and snapshot as thumbnails with their arrows, the film
// strip with the selected recording's date and time, and the pickers placed across the pop-over.
#include <string>

namespace zemora {

class SavedPickers;

class CeguiSavedPickers {
public:
    explicit CeguiSavedPickers(const SavedPickers& pickers) : mPickers(pickers) {}

    // `lessonThumbnail` is the picture on the film strip.
    void show(const std::string& lessonThumbnail);

private:
    const SavedPickers& mPickers;
};

} // namespace zemora
