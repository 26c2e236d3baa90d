// The GUI's list of the lesson's points of interest: one entry per point, numbered by the point's index, so that
// choosing an entry moves the camera to that point and selecting a point shows its entry.
#pragma once

#include <string>
#include <vector>

#include "interaction/camera/CameraSettings.h"

namespace zemora {

constexpr const char* kNoPointsText = "no points defined";

struct PointListContent {
    std::vector<std::string> entries;  // the points' display names; entry i is point i
    bool enabled = false;              // false: the list shows kNoPointsText and cannot be opened
};

// The list for a lesson: its points when it has an orbit view to show them in and at least one point.
PointListContent pointListContent(const CameraSettings& settings);

class PointList {
public:
    virtual ~PointList() = default;
    // Replaces the entries; the first is selected and its text shown.
    virtual void fill(const PointListContent& content) = 0;
    // Shows entry `index` as selected. Not reported as the trainee's choice.
    virtual void select(int index) = 0;
};

} // namespace zemora
