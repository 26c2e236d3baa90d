// Goal areas as spheres in world space, by area name. The scene layer fills it from the area nodes' world
// positions and scales.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/MathTypes.h"

namespace zemora {

struct WorldSphere {
    Vector3 centre;
    float radius = 0.0f;
};

struct WorldArea {
    std::string name;
    std::vector<WorldSphere> spheres;
};

class WorldAreas {
public:
    void set(const WorldArea& area) { mAreas[area.name] = area; }
    void clear() { mAreas.clear(); }
    const WorldArea* find(const std::string& name) const;
    // The point is within `margin` of some sphere of the named area; false for an unknown name.
    bool contains(const std::string& name, const Vector3& point, float margin) const;

private:
    std::map<std::string, WorldArea> mAreas;
};

}  // namespace zemora
