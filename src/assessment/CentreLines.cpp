#include "assessment/CentreLines.h"

#include <limits>

#include "assessment/VectorMath.h"
#include "platform/Log.h"

namespace zemora {

CentreLines CentreLines::fromPath(const std::vector<PathSegment>& path, const Transform& toWorld)
{
    // Starts resolved in model space; a parent is resolved before its children whatever the file's order. The
    // loader refuses parent loops, and the depth guard keeps a hand-made path from recursing without end.
    enum State { kUnresolved, kResolved, kFailed };
    std::vector<State> state(path.size(), kUnresolved);
    std::vector<Vector3> start(path.size());
    std::function<bool(size_t, size_t)> resolve = [&](size_t i, size_t depth) {
        if (state[i] != kUnresolved)
            return state[i] == kResolved;
        const PathSegment& s = path[i];
        bool ok = false;
        if (s.parent >= 0 && size_t(s.parent) < path.size() && depth < path.size() &&
            resolve(size_t(s.parent), depth + 1)) {
            const Vector3 a = start[size_t(s.parent)];
            const Vector3 b = path[size_t(s.parent)].end;
            start[i] = a + (b - a) * s.parentFraction;
            ok = true;
        } else if (s.parent < 0 && s.hasStartPoint) {
            start[i] = s.start;
            ok = true;
        }
        state[i] = ok ? kResolved : kFailed;
        return ok;
    };

    CentreLines lines;
    std::vector<int> index(path.size(), -1);
    for (size_t i = 0; i < path.size(); ++i) {
        if (!resolve(i, 0)) {
            logFormat("Warning: centre-line segment %d (\"%s\") has no start; it is left out of the centre lines.",
                      path[i].id, path[i].name.c_str());
            continue;
        }
        index[i] = int(lines.mBranches.size());
        CentreLineBranch b;
        b.name = path[i].name;
        b.start = toWorld ? toWorld(start[i]) : start[i];
        b.end = toWorld ? toWorld(path[i].end) : path[i].end;
        lines.mBranches.push_back(b);
    }
    for (size_t i = 0; i < path.size(); ++i)
        if (index[i] >= 0 && path[i].parent >= 0)
            lines.mBranches[size_t(index[i])].parent = index[size_t(path[i].parent)];
    return lines;
}

int CentreLines::find(const std::string& name) const
{
    for (size_t i = 0; i < mBranches.size(); ++i)
        if (mBranches[i].name == name)
            return int(i);
    return -1;
}

float CentreLines::distanceTo(const Vector3& point) const
{
    float best = std::numeric_limits<float>::infinity();
    for (const CentreLineBranch& b : mBranches) {
        const float d = distanceToSegment(point, b.start, b.end);
        if (d < best)
            best = d;
    }
    return best;
}

}  // namespace zemora
