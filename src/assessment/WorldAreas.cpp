#include "assessment/WorldAreas.h"

#include "assessment/VectorMath.h"

namespace zemora {

const WorldArea* WorldAreas::find(const std::string& name) const
{
    const auto found = mAreas.find(name);
    return found == mAreas.end() ? nullptr : &found->second;
}

bool WorldAreas::contains(const std::string& name, const Vector3& point, float margin) const
{
    const WorldArea* area = find(name);
    if (!area)
        return false;
    for (const WorldSphere& s : area->spheres)
        if (distance(point, s.centre) < s.radius + margin)
            return true;
    return false;
}

}  // namespace zemora
