// The placement of a mesh in the world (its scene node's position, orientation and scale), with the mappings
// between world and mesh-local space that queries, ray casts and the deformer need.
#pragma once

#include "sim/Quatd.h"
#include "sim/Vec3d.h"

namespace zemora {

struct LocalFrame {
    Vec3d position;
    Quatd orientation;
    Vec3d scale{1.0, 1.0, 1.0};

    Vec3d toLocal(const Vec3d& world) const { return divide(inverseRotate(world - position)); }
    Vec3d toLocalDirection(const Vec3d& world) const { return divide(inverseRotate(world)); }
    Vec3d toWorld(const Vec3d& local) const { return orientation.rotate(multiply(local)) + position; }
    // A surface normal: scaled by the inverse scale so it stays perpendicular under non-uniform scale.
    Vec3d normalToWorld(const Vec3d& local) const { return normalised(orientation.rotate(divide(local))); }

private:
    Vec3d inverseRotate(const Vec3d& v) const
    {
        return Quatd{orientation.w, -orientation.x, -orientation.y, -orientation.z}.rotate(v);
    }
    Vec3d divide(const Vec3d& v) const { return {v.x / scale.x, v.y / scale.y, v.z / scale.z}; }
    Vec3d multiply(const Vec3d& v) const { return {v.x * scale.x, v.y * scale.y, v.z * scale.z}; }
};

} // namespace zemora
