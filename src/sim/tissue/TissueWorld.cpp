/*
 * Owns every VertexCache and answers for them in two id spaces. Ready checks and ray casts take an
 * entity group id, an index into the groups made by addEntity. The CollisionWorld calls, the
 * frameUpdate sinks and the loops over all caches use a flat cache index. Each CollisionWorld call
 * checks the cache index, forwards to that cache, and returns an empty or zero value when the
 * index is out of range. Caches build on the shared pool, so a new cache may report not ready for
 * a while.
 */
#include "sim/tissue/TissueWorld.h"

#include "platform/Log.h"

namespace zemora {

TissueWorld::TissueWorld(int buildThreads) : mPool(buildThreads) {}

TissueWorld::~TissueWorld()
{
    // Caches are destroyed here, while mPool is still alive, because each cache may have to cancel
    // or wait for its build job.
    mEntities.clear();
    mCaches.clear();
}

int TissueWorld::addEntity(const std::string& modelName, const std::string& meshName, int definedSubMeshes,
                           std::vector<VertexCacheSource> subMeshes)
{
    const int actual = static_cast<int>(subMeshes.size());
    // A definition count of 0 skips the check.
    if (definedSubMeshes > 0 && definedSubMeshes != actual) {
        logFormat("ERROR: %s defines Mesh \"%s\" with %d sub-meshes, but it's actually got %d.", modelName.c_str(),
                  meshName.c_str(), definedSubMeshes, actual);
        return -1;
    }
    std::vector<VertexCache*> group;
    for (VertexCacheSource& source : subMeshes) {
        // Caches enter the flat list in sub-mesh order, so cache indices follow the order of
        // addEntity calls.
        mCaches.push_back(std::make_unique<VertexCache>(std::move(source), &mPool));
        group.push_back(mCaches.back().get());
    }
    mEntities.push_back(std::move(group));
    return static_cast<int>(mEntities.size()) - 1;
}

bool TissueWorld::isEntityReady(int entity) const
{
    if (entity < 0 || entity >= entityGroupCount())
        return false;
    for (const VertexCache* c : mEntities[entity])
        if (!c->isReady())
            return false;
    return true;
}

bool TissueWorld::isReady(int entity) const
{
    return entity >= 0 && entity < entityCount() && mCaches[entity]->isReady();
}

void TissueWorld::query(int entity, const Vec3d& point, double radius, std::vector<CollisionHit>& out) const
{
    // Asks for both kinds of hit from collidable meshes only; the cache then chooses vertices or
    // triangles by its own rule.
    if (entity >= 0 && entity < entityCount())
        mCaches[entity]->query(point, radius, true, true, false, true, out);
}

void TissueWorld::queryTriangles(int entity, const Vec3d& point, double radius, std::vector<CollisionHit>& out) const
{
    // Triangles only, still from collidable meshes only.
    if (entity >= 0 && entity < entityCount())
        mCaches[entity]->query(point, radius, false, true, false, true, out);
}

CollisionTriangle TissueWorld::getTriangle(int entity, int triangle) const
{
    return entity >= 0 && entity < entityCount() ? mCaches[entity]->getTriangle(triangle) : CollisionTriangle{};
}

CollisionVertex TissueWorld::getVertex(int entity, int vertex) const
{
    return entity >= 0 && entity < entityCount() ? mCaches[entity]->getVertex(vertex) : CollisionVertex{};
}

double TissueWorld::getSquishiness(int entity, int vertex) const
{
    return entity >= 0 && entity < entityCount() ? mCaches[entity]->getSquishiness(vertex) : 0.0;
}

double TissueWorld::getTriangleGive(int entity, int triangle) const
{
    return entity >= 0 && entity < entityCount() ? mCaches[entity]->getTriangleGive(triangle) : 0.0;
}

TouchReading TissueWorld::largestTouch() const
{
    TouchReading out;
    for (const auto& c : mCaches) {
        const float angle = c->touchAngle();
        // Strictly greater and starting from 0: if no cache reports a positive angle, the default
        // factor 1 remains, and on a tie the first cache wins.
        if (angle > out.angle) {
            out.angle = angle;
            out.factor = c->touchFactor();
        }
    }
    return out;
}

RayHit TissueWorld::rayCastEntities(const std::vector<int>& entities, const Vec3d& origin, const Vec3d& direction,
                                    double maxDistance) const
{
    RayHit best;
    for (int e : entities) {
        if (e < 0 || e >= entityGroupCount())
            continue;
        for (const VertexCache* c : mEntities[e]) {
            double distance;
            Vec3d normal;
            // Keeps the nearest hit over every cache of every listed group; unknown group ids are
            // skipped.
            if (c->rayCast(origin, direction, maxDistance, distance, normal) &&
                (!best.hit || distance < best.distance))
                best = {true, distance, normal};
        }
    }
    return best;
}

void TissueWorld::setPoseWeights(const std::array<float, 3>& weights)
{
    for (const auto& c : mCaches)
        c->setPoseWeights(weights);
}

bool TissueWorld::deformAll(const std::vector<TubePose>& samples)
{
    mPasses.fetch_add(1, std::memory_order_relaxed);
    bool displaced = false;
    for (const auto& c : mCaches)
        displaced = c->deform(samples) || displaced;
    return displaced;
}

int TissueWorld::frameUpdate(const Vec3d& cameraPosition, const Vec3d& viewDirection, double nearDistance,
                             const std::vector<VertexUploadSink*>& sinks)
{
    int uploaded = 0;
    for (std::size_t i = 0; i < mCaches.size(); ++i)
        uploaded += mCaches[i]->frameUpdate(cameraPosition, viewDirection, nearDistance,
                                            i < sinks.size() ? sinks[i] : nullptr);
    return uploaded;
}

} // namespace zemora
