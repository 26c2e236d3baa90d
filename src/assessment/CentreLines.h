// The airway's centre lines as straight branches in world space: each branch of the model's path with its start
// resolved (its own point, or the point at its fraction along the parent branch).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/MathTypes.h"
#include "content/SceneDefinition.h"

namespace zemora {

struct CentreLineBranch {
    std::string name;
    int parent = -1;  // index into the branches, -1 for a root
    Vector3 start;
    Vector3 end;
};

class CentreLines {
public:
    using Transform = std::function<Vector3(const Vector3&)>;

    // Every path segment with a start (its own or its parent's); segments without one are logged and left out,
    // and so are their descendants. `toWorld` maps model points to world points (identity when empty).
    static CentreLines fromPath(const std::vector<PathSegment>& path, const Transform& toWorld = {});

    const std::vector<CentreLineBranch>& branches() const { return mBranches; }
    bool empty() const { return mBranches.empty(); }
    // The branch index of a name; -1 when there is none.
    int find(const std::string& name) const;
    // The distance from the point to the nearest branch; infinity without branches.
    float distanceTo(const Vector3& point) const;

private:
    std::vector<CentreLineBranch> mBranches;
};

}  // namespace zemora
