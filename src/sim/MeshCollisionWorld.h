// Collision queries over static triangle meshes, each behind a uniform grid so that a query touches only the
// cells near the point.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "sim/CollisionWorld.h"
#include "sim/TriangleMesh.h"

namespace zemora {

// What a query returns. Automatic follows the rigid-mesh rule: vertices for meshes of more than 11000 vertices
// (their triangles are too many to test), triangles otherwise.
enum class QueryKind { Automatic, Triangles, Vertices, Both };

class MeshCollisionWorld : public CollisionWorld {
public:
    // Returns the new entity's index.
    int addMesh(TriangleMesh mesh, QueryKind kind = QueryKind::Automatic);
    void setReady(int entity, bool ready);

    int entityCount() const override { return static_cast<int>(mEntities.size()); }
    bool isReady(int entity) const override;
    void query(int entity, const Vec3d& point, double radius, std::vector<CollisionHit>& out) const override;
    void queryTriangles(int entity, const Vec3d& point, double radius, std::vector<CollisionHit>& out) const override;
    CollisionTriangle getTriangle(int entity, int triangle) const override;
    CollisionVertex getVertex(int entity, int vertex) const override;
    double getSquishiness(int entity, int vertex) const override;
    double getTriangleGive(int entity, int triangle) const override;

private:
    struct Entity {
        TriangleMesh mesh;
        bool wantTriangles = true;
        bool wantVertices = false;
        bool ready = true;
        std::vector<CollisionTriangle> triangles;
        std::unordered_map<std::int64_t, std::vector<int>> triangleCells;
        std::unordered_map<std::int64_t, std::vector<int>> vertexCells;
    };

    static std::int64_t cellKey(int x, int y, int z);
    static int cellOf(double v);
    const Entity* entity(int index) const;

    std::vector<std::unique_ptr<Entity>> mEntities;
};

} // namespace zemora
