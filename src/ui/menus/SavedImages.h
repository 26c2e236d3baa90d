#pragma once
// The pictures the lesson pop-over offers: the user's snapshots and the lesson's X-ray images. Files that are not
// a readable picture are logged and left out, so a damaged file never reaches the GUI.
#include <string>
#include <vector>

namespace zemora {

// PNG or JPEG with a sound header: a PNG's signature and an image header of a non-empty picture, a JPEG's
// start-of-image marker followed by a marker segment.
bool looksLikePicture(const std::string& path);

// The PNG files directly in the user's "snapshots" folder (its "thumbs" are not listed), newest first: their names
// begin with the time they were taken. A missing folder lists nothing.
std::vector<std::string> listSnapshots(const std::string& snapshotsFolder);

// The lesson's X-ray images "image-<n>.png" or "image-<n>.jpg", by number.
std::vector<std::string> listXRays(const std::string& lessonFolder);

} // namespace zemora
