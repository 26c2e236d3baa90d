#pragma once
// The reference book's drawing of the bronchial tree and what is placed on it. Positions are given in a frame
// 3830 x 3975 units over the drawing, (0, 0) at its top-left corner; the drawing itself may be any size.
#include <array>
#include <string>

namespace zemora::book {

inline constexpr float kFrameWidth = 3830.0f;
inline constexpr float kFrameHeight = 3975.0f;

// A point of the frame as a fraction of the drawing's width and height.
struct RelativePoint {
    float x = 0.0f;
    float y = 0.0f;
};
RelativePoint relativeOf(float frameX, float frameY);

struct ViewPoint {
    int number = 0;  // also the name of its reference picture
    const char* name = "";
    float x = 0.0f;  // in the frame
    float y = 0.0f;
};

enum class LabelStyle { Bold, Plain };
enum class LabelAlign { Left, Right, Centre };

struct Label {
    const char* text = "";
    LabelStyle style = LabelStyle::Plain;
    LabelAlign align = LabelAlign::Left;
    float x = 0.0f;  // in the frame: where the text starts, ends or is centred
    float y = 0.0f;
    // The branch of the airway the name stands for, as the airway model names it; the drawing joins the two.
    const char* branch = "";
};

inline constexpr std::size_t kViewPointCount = 14;
inline constexpr std::size_t kLabelCount = 29;

// In the order their markers are made.
const std::array<ViewPoint, kViewPointCount>& viewPoints();
// In creation order.
const std::array<Label, kLabelCount>& labels();

// The imageset of the reference pictures and the name of view point `number`'s picture in it.
inline constexpr const char* kSnapshotImageset = "ReferenceLungMapSnapshots";
std::string snapshotImageName(int number);

} // namespace zemora::book
