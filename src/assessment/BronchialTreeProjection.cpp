#include "assessment/BronchialTreeProjection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zemora {

BronchialTreeProjection::BronchialTreeProjection(const CentreLines& lines, const std::string& root, float width,
                                                 float height, float margin, float yawDegrees)
{
    const std::vector<CentreLineBranch>& all = lines.branches();
    const int rootIndex = lines.find(root);
    if (rootIndex < 0)
        return;
    // Depth of every branch below the root (-1: not below it). Parents may come after children in the list.
    std::vector<int> depth(all.size(), -1);
    depth[size_t(rootIndex)] = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < all.size(); ++i)
            if (depth[i] < 0 && all[i].parent >= 0 && depth[size_t(all[i].parent)] >= 0) {
                depth[i] = depth[size_t(all[i].parent)] + 1;
                changed = true;
            }
    }
    // Frontal view: model x (towards the patient's left) to the right, model y (up) up; turned about y.
    const float yaw = yawDegrees * 3.14159265f / 180.0f;
    auto horizontal = [&](const Vector3& p) { return p.x * std::cos(yaw) + p.z * std::sin(yaw); };
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    auto fit = [&](const Vector3& p) {
        minX = std::min(minX, horizontal(p));
        maxX = std::max(maxX, horizontal(p));
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    fit(all[size_t(rootIndex)].end);
    for (size_t i = 0; i < all.size(); ++i)
        if (depth[i] > 0) {
            fit(all[i].start);
            fit(all[i].end);
        }
    const float spanX = std::max(maxX - minX, 1e-3f);
    const float spanY = std::max(maxY - minY, 1e-3f);
    const float scale = std::max(0.0f, std::min((width - 2 * margin) / spanX, (height - 2 * margin) / spanY));
    const float offsetX = (width - spanX * scale) * 0.5f;
    const float offsetY = (height - spanY * scale) * 0.5f;
    auto project = [&](const Vector3& p) {
        return Point2{offsetX + (horizontal(p) - minX) * scale, offsetY + (maxY - p.y) * scale};
    };
    for (size_t i = 0; i < all.size(); ++i) {
        if (depth[i] < 0)
            continue;
        Point2 start = project(all[i].start);
        const Point2 end = project(all[i].end);
        // The root is cut where it leaves the box.
        if (depth[i] == 0 && start.y < 0.0f && end.y > 0.0f) {
            const float t = (0.0f - end.y) / (start.y - end.y);
            start = {end.x + (start.x - end.x) * t, 0.0f};
        }
        mBranches.push_back({all[i].name, {start, end}, depth[i]});
    }
}

bool BronchialTreeProjection::labelPosition(const std::string& name, Point2& at, float offset) const
{
    for (const ProjectedBranch& b : mBranches) {
        if (b.name != name || b.line.size() < 2)
            continue;
        const Point2& a = b.line[b.line.size() - 2];
        const Point2& e = b.line.back();
        const float dx = e.x - a.x, dy = e.y - a.y;
        const float n = std::sqrt(dx * dx + dy * dy);
        at = n > 0.0f ? Point2{e.x + dx / n * offset, e.y + dy / n * offset} : e;
        return true;
    }
    return false;
}

}  // namespace zemora
