// Contact records of the tube solver: mesh triangles, and mesh vertices treated as small local planes.
#pragma once

#include "sim/Vec3d.h"

namespace zemora {

struct TriangleContact {
    int mesh = 0;       // index of the collidable entity
    int triangle = 0;
    float key = 0.0f;   // chain parameter the contact belongs to
    float radius = 0.0f;
    Vec3d a, b, c;
    Vec3d normal;       // oriented like the mesh's vertex normals
    Vec3d centre;       // centroid and the largest corner distance from it: a cheap bound that skips
    double reach = 0.0; // triangles farther than the radius before the exact distance is computed
};

// A wall triangle near a chain point, kept so that no accepted chain moves a segment through the wall. Gathered
// with the point's contacts, whichever side of the triangle the point is on.
struct NearTriangle {
    Vec3d a, b, c;
    Vec3d normal;     // into the airway
    double give = 0;  // how deep the tube may dent the wall here
    Vec3d low, high;  // bounding box, a cheap rejection before the exact test
};

struct PlaneContact {
    float key = 0.0f;
    Vec3d point;
    Vec3d normal;
    float offset = 0.0f;
    int mesh = 0;
    int vertex = 0;
    float shift = 0.0f;  // 0, -1 or -2: copies of the plane pushed behind the wall
    float weight = 1.0f;
};

} // namespace zemora
