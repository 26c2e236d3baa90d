// The walls the tube collides with: a set of collidable entities answering proximity queries. The soft-tissue
// caches implement it over the animated, deformed meshes; MeshCollisionWorld over static triangle meshes.
// Implementations must tolerate queries from the physics thread while the walls change: a query reads whole
// positions and may see a mix of old and new values.
#pragma once

#include <vector>

#include "sim/Vec3d.h"

namespace zemora {

struct CollisionHit {
    int vertex = -1;    // vertex index for a vertex hit, otherwise -1
    int triangle = -1;  // triangle index for a triangle hit, otherwise -1
    float distanceSquared = 0.0f;
};

struct CollisionTriangle {
    Vec3d a, b, c;
    Vec3d normal;  // unit normal, oriented like the mesh's vertex normals (into the airway)
};

struct CollisionVertex {
    Vec3d position;
    Vec3d normal;
};

class CollisionWorld {
public:
    virtual ~CollisionWorld() = default;

    virtual int entityCount() const = 0;
    virtual bool isReady(int entity) const = 0;
    // Appends the triangle and vertex hits within `radius` of the world-space point.
    virtual void query(int entity, const Vec3d& point, double radius, std::vector<CollisionHit>& out) const = 0;
    // Appends the triangle hits within `radius`, also for entities whose `query` answers with vertices.
    virtual void queryTriangles(int entity, const Vec3d& point, double radius,
                                std::vector<CollisionHit>& out) const = 0;
    virtual CollisionTriangle getTriangle(int entity, int triangle) const = 0;
    virtual CollisionVertex getVertex(int entity, int vertex) const = 0;
    // How far the wall may give at the vertex (a length).
    virtual double getSquishiness(int entity, int vertex) const = 0;
    // How far the wall may give anywhere on the triangle: the most any of its corners gives.
    virtual double getTriangleGive(int entity, int triangle) const = 0;

    // True when there is at least one entity and every entity is ready.
    bool allReady() const;
};

} // namespace zemora
