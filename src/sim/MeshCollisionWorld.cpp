/*
 * Holds triangle meshes as entities, each indexed into a uniform grid of 4-unit cells. A triangle
 * is listed in every cell its bounding box touches, and a vertex in its own cell. A query gathers
 * the candidates in the cells covering the cube around the point, then keeps those within the
 * radius by exact distance. `addMesh` decides per entity whether triangles, vertices or both are
 * queried; in automatic mode, meshes with more than 11000 positions use vertices. Accessors return
 * empty values for an unknown entity.
 */
#include "sim/MeshCollisionWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "sim/TriangleDistance.h"

namespace zemora {
namespace {

const double kCellSize = 4.0;
const std::size_t kVertexLimitForTriangles = 11000;

} // namespace

std::int64_t MeshCollisionWorld::cellKey(int x, int y, int z)
{
    // Each axis keeps its low 21 bits, so cell -1 packs as 0x1FFFFF, and cells 2^21 apart share a
    // key. Sharing only adds candidates, because every candidate is tested by exact distance
    // afterwards.
    return (static_cast<std::int64_t>(x & 0x1FFFFF) << 42) | (static_cast<std::int64_t>(y & 0x1FFFFF) << 21) |
           static_cast<std::int64_t>(z & 0x1FFFFF);
}

// Flooring sends -0.5 to cell -1 and 4.0 to cell 1.
int MeshCollisionWorld::cellOf(double v) { return static_cast<int>(std::floor(v / kCellSize)); }

int MeshCollisionWorld::addMesh(TriangleMesh mesh, QueryKind kind)
{
    auto e = std::make_unique<Entity>();
    const bool many = mesh.positions.size() > kVertexLimitForTriangles;
    e->wantTriangles = kind == QueryKind::Triangles || kind == QueryKind::Both || (kind == QueryKind::Automatic && !many);
    e->wantVertices = kind == QueryKind::Vertices || kind == QueryKind::Both || (kind == QueryKind::Automatic && many);
    e->mesh = std::move(mesh);
    const TriangleMesh& m = e->mesh;
    const int vertexCount = static_cast<int>(m.positions.size());

    for (std::size_t t = 0; t < m.triangles.size(); ++t) {
        const std::array<int, 3>& idx = m.triangles[t];
        if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[0] >= vertexCount || idx[1] >= vertexCount ||
            idx[2] >= vertexCount) {
            // A default triangle keeps the triangle numbering aligned with mesh.triangles. It is
            // put in no cell, so queries never return it.
            logFormat("Collision mesh triangle %zu refers to a missing vertex; ignored", t);
            e->triangles.push_back(CollisionTriangle{});
            continue;
        }
        CollisionTriangle tri{m.positions[idx[0]], m.positions[idx[1]], m.positions[idx[2]], {}};
        // The normal follows the triangle's winding. It is flipped to agree with the sum of the
        // vertex normals, but only when every vertex has a normal.
        Vec3d n = normalised(cross(tri.b - tri.a, tri.c - tri.a));
        if (static_cast<int>(m.normals.size()) == vertexCount &&
            dot(n, m.normals[idx[0]] + m.normals[idx[1]] + m.normals[idx[2]]) < 0.0)
            n = -n;
        tri.normal = n;
        e->triangles.push_back(tri);
        const Vec3d lo{std::min({tri.a.x, tri.b.x, tri.c.x}), std::min({tri.a.y, tri.b.y, tri.c.y}),
                       std::min({tri.a.z, tri.b.z, tri.c.z})};
        const Vec3d hi{std::max({tri.a.x, tri.b.x, tri.c.x}), std::max({tri.a.y, tri.b.y, tri.c.y}),
                       std::max({tri.a.z, tri.b.z, tri.c.z})};
        for (int x = cellOf(lo.x); x <= cellOf(hi.x); ++x)
            for (int y = cellOf(lo.y); y <= cellOf(hi.y); ++y)
                for (int z = cellOf(lo.z); z <= cellOf(hi.z); ++z)
                    e->triangleCells[cellKey(x, y, z)].push_back(static_cast<int>(t));
    }
    // Vertices are put in cells even when the entity does not want vertex queries.
    for (int v = 0; v < vertexCount; ++v) {
        const Vec3d& p = m.positions[v];
        e->vertexCells[cellKey(cellOf(p.x), cellOf(p.y), cellOf(p.z))].push_back(v);
    }
    mEntities.push_back(std::move(e));
    return entityCount() - 1;
}

const MeshCollisionWorld::Entity* MeshCollisionWorld::entity(int index) const
{
    return index >= 0 && index < entityCount() ? mEntities[index].get() : nullptr;
}

void MeshCollisionWorld::setReady(int index, bool ready)
{
    if (index >= 0 && index < entityCount())
        mEntities[index]->ready = ready;
}

bool MeshCollisionWorld::isReady(int index) const
{
    const Entity* e = entity(index);
    return e && e->ready;
}

void MeshCollisionWorld::queryTriangles(int index, const Vec3d& p, double radius,
                                        std::vector<CollisionHit>& out) const
{
    const Entity* e = entity(index);
    // This rejects negative and NaN radii.
    if (!e || !(radius >= 0.0))
        return;
    const double r2 = radius * radius;
    std::vector<int> found;
    for (int x = cellOf(p.x - radius); x <= cellOf(p.x + radius); ++x)
        for (int y = cellOf(p.y - radius); y <= cellOf(p.y + radius); ++y)
            for (int z = cellOf(p.z - radius); z <= cellOf(p.z + radius); ++z) {
                auto it = e->triangleCells.find(cellKey(x, y, z));
                if (it != e->triangleCells.end())
                    found.insert(found.end(), it->second.begin(), it->second.end());
            }
    // A triangle can sit in several of the cells scanned, so duplicates are removed before the
    // exact test.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (int t : found) {
        const CollisionTriangle& tri = e->triangles[t];
        if (distanceSquaredToTriangle(p, tri.a, tri.b, tri.c) <= r2)
            out.push_back(CollisionHit{-1, t, 0.0f});
    }
}

void MeshCollisionWorld::query(int index, const Vec3d& p, double radius, std::vector<CollisionHit>& out) const
{
    const Entity* e = entity(index);
    if (!e || !(radius >= 0.0))
        return;
    const double r2 = radius * radius;
    const int x0 = cellOf(p.x - radius), x1 = cellOf(p.x + radius);
    const int y0 = cellOf(p.y - radius), y1 = cellOf(p.y + radius);
    const int z0 = cellOf(p.z - radius), z1 = cellOf(p.z + radius);
    // With both kinds wanted, triangle hits come before vertex hits. `out` is appended to, never
    // cleared.
    if (e->wantTriangles)
        queryTriangles(index, p, radius, out);
    if (e->wantVertices) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z) {
                    auto it = e->vertexCells.find(cellKey(x, y, z));
                    if (it == e->vertexCells.end())
                        continue;
                    // Each vertex lives in exactly one cell, so no deduplication is needed here.
                    for (int v : it->second) {
                        const double d2 = lengthSquared(e->mesh.positions[v] - p);
                        if (d2 <= r2)
                            out.push_back(CollisionHit{v, -1, static_cast<float>(d2)});
                    }
                }
    }
}

CollisionTriangle MeshCollisionWorld::getTriangle(int index, int triangle) const
{
    const Entity* e = entity(index);
    if (!e || triangle < 0 || triangle >= static_cast<int>(e->triangles.size()))
        return {};
    return e->triangles[triangle];
}

CollisionVertex MeshCollisionWorld::getVertex(int index, int vertex) const
{
    const Entity* e = entity(index);
    if (!e || vertex < 0 || vertex >= static_cast<int>(e->mesh.positions.size()))
        return {};
    // A vertex beyond the normals array gets a zero normal.
    const bool hasNormal = vertex < static_cast<int>(e->mesh.normals.size());
    return {e->mesh.positions[vertex], hasNormal ? e->mesh.normals[vertex] : Vec3d{}};
}

// The element argument is ignored, and the mesh-wide squishiness is returned, or 0 for an unknown
// entity.
double MeshCollisionWorld::getSquishiness(int index, int) const
{
    const Entity* e = entity(index);
    return e ? e->mesh.squishiness : 0.0;
}

// This also ignores its element argument and returns the same mesh-wide squishiness value.
double MeshCollisionWorld::getTriangleGive(int index, int) const
{
    const Entity* e = entity(index);
    return e ? e->mesh.squishiness : 0.0;
}

} // namespace zemora
