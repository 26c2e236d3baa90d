#pragma once
// Snapshot files: "YYMMDD-HHMMSS-NNN-<lesson id>.png" in the user's "snapshots" folder, with a thumbnail of the
// same name in "snapshots/thumbs". Numbers count up within one recorded session; without a recording the number
// is "xxx".
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace zemora {

std::string snapshotStamp(std::time_t time);
// "xxx" without a recording, else one more than the largest number of this stamp and lesson in `folder`,
// as three digits.
std::string nextSnapshotNumber(const std::string& folder, const std::string& stamp, const std::string& lessonId,
                               bool hasRecording);
// Thumbnail size for a picture of width x height, fitted to 94 x 71.
std::pair<int, int> thumbnailSize(int width, int height);

// Writes tightly packed RGB rows (top row first) as a PNG and its bilinear thumbnail. False, with a log line,
// when either file cannot be written.
bool writeSnapshotFiles(const std::vector<std::uint8_t>& rgb, int width, int height, const std::string& path,
                        const std::string& thumbPath);

} // namespace zemora
