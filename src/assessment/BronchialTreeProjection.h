// The bronchial tree seen from the front, flattened for drawing: the centre lines from the root branch (the
// trachea) down as 2D polylines fitted into a box, and where each named branch's label goes. The patient's right
// is on the viewer's left, the head at the top, as in a frontal radiograph; turning the view about the body's
// long axis separates the segments that lie behind one another. The box is fitted to the branches below the root,
// so the root's upper part may reach past the top (it is cut at the box's edge).
#pragma once

#include <string>
#include <vector>

#include "assessment/CentreLines.h"

namespace zemora {

struct Point2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct ProjectedBranch {
    std::string name;
    std::vector<Point2> line;  // start and end, in box coordinates (y down)
    int depth = 0;             // 0 for the root, 1 for its children ...
};

class BronchialTreeProjection {
public:
    // The branches of `root` and below, fitted into width x height with `margin` on every side (the aspect kept),
    // seen turned by `yawDegrees` about the vertical. An unknown root gives an empty projection.
    BronchialTreeProjection(const CentreLines& lines, const std::string& root, float width, float height,
                            float margin, float yawDegrees = 0.0f);

    const std::vector<ProjectedBranch>& branches() const { return mBranches; }
    bool empty() const { return mBranches.empty(); }
    // The branch's label position: just past its end, along its direction; false for a name not drawn.
    bool labelPosition(const std::string& name, Point2& at, float offset) const;

private:
    std::vector<ProjectedBranch> mBranches;
};

}  // namespace zemora
