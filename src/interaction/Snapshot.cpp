#include "interaction/Snapshot.h"

#include "platform/Log.h"

#include <FreeImage.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace zemora {

std::string snapshotStamp(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%y%m%d-%H%M%S", &local);
    return text;
}

std::string nextSnapshotNumber(const std::string& folder, const std::string& stamp, const std::string& lessonId,
                               bool hasRecording)
{
    if (!hasRecording)
        return "xxx";
    const std::string prefix = stamp + "-";
    const std::string suffix = "-" + lessonId + ".png";
    long largest = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        largest = std::max(largest, std::strtol(name.c_str() + prefix.size(), nullptr, 10));
    }
    char number[32];
    std::snprintf(number, sizeof number, "%03ld", largest + 1);
    return number;
}

std::pair<int, int> thumbnailSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {94, 71};
    // The long side is cut to whole pixels: a 4:3 window gives exactly the 94 x 71 thumbnail box.
    const double r = double(width) / double(height);
    if (r > 94.0 / 71.0)
        return {int(std::floor(71.0 * r)), 71};
    return {94, int(std::floor(94.0 / r))};
}

namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

bool savePng(FIBITMAP* bitmap, const std::string& path)
{
    if (FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT))
        return true;
    logFormat("Error: could not write the snapshot \"%s\"", path.c_str());
    return false;
}

} // namespace

bool writeSnapshotFiles(const std::vector<std::uint8_t>& rgb, int width, int height, const std::string& path,
                        const std::string& thumbPath)
{
    if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * size_t(height) * 3) {
        logFormat("Error: snapshot picture of %dx%d has no pixels", width, height);
        return false;
    }
    // FreeImage keeps bytes in BGR order on little-endian machines; swap while copying.
    std::vector<std::uint8_t> bgr(rgb.begin(), rgb.begin() + ptrdiff_t(width) * height * 3);
    for (size_t i = 0; i + 2 < bgr.size(); i += 3)
        std::swap(bgr[i], bgr[i + 2]);
    Bitmap picture(FreeImage_ConvertFromRawBits(bgr.data(), width, height, width * 3, 24, FI_RGBA_RED_MASK,
                                                FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE));
    if (!picture) {
        logMessage("Error: could not create the snapshot picture");
        return false;
    }
    const auto [thumbWidth, thumbHeight] = thumbnailSize(width, height);
    Bitmap thumb(FreeImage_Rescale(picture.get(), thumbWidth, thumbHeight, FILTER_BILINEAR));
    if (!thumb) {
        logMessage("Error: could not scale the snapshot thumbnail");
        return false;
    }
    return savePng(picture.get(), path) && savePng(thumb.get(), thumbPath);
}

} // namespace zemora
