// Every tissue cache of the scene, grouped by entity (one rendered mesh, one cache per sub-mesh). The tube solver
// sees each cache as one collision entity; the deformer counts its passes here; the frame loop, the metrics, the
// fluid probe and the cameras ask it for the largest touch and for rays against whole entities.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/CollisionWorld.h"
#include "sim/tissue/BuildPool.h"
#include "sim/tissue/VertexCache.h"

namespace zemora {

struct TouchReading {
    float angle = 0.0f;
    float factor = 1.0f;
};

struct RayHit {
    bool hit = false;
    double distance = 0.0;
    Vec3d normal;
};

class TissueWorld : public CollisionWorld {
public:
    explicit TissueWorld(int buildThreads = 2);
    ~TissueWorld() override;

    // Adds one rendered mesh with a cache per sub-mesh. Scene assembly adds every entity before the simulation
    // threads start; the list is not changed while they run. `definedSubMeshes` is the model's count of sub-mesh
    // definitions (0 when it lists none); a count that differs from the mesh's logs the mismatch and adds
    // nothing. Returns the entity id, or -1.
    int addEntity(const std::string& modelName, const std::string& meshName, int definedSubMeshes,
                  std::vector<VertexCacheSource> subMeshes);

    int entityGroupCount() const { return static_cast<int>(mEntities.size()); }
    const std::vector<VertexCache*>& entityCaches(int entity) const { return mEntities[entity]; }
    const std::vector<std::unique_ptr<VertexCache>>& caches() const { return mCaches; }
    bool isEntityReady(int entity) const;

    // CollisionWorld: one collision entity per cache, asking for vertices and triangles of collidable meshes.
    int entityCount() const override { return static_cast<int>(mCaches.size()); }
    bool isReady(int entity) const override;
    void query(int entity, const Vec3d& point, double radius, std::vector<CollisionHit>& out) const override;
    void queryTriangles(int entity, const Vec3d& point, double radius, std::vector<CollisionHit>& out) const override;
    CollisionTriangle getTriangle(int entity, int triangle) const override;
    CollisionVertex getVertex(int entity, int vertex) const override;
    double getSquishiness(int entity, int vertex) const override;
    double getTriangleGive(int entity, int triangle) const override;

    TouchReading largestTouch() const;
    RayHit rayCastEntities(const std::vector<int>& entities, const Vec3d& origin, const Vec3d& direction,
                           double maxDistance) const;

    void setPoseWeights(const std::array<float, 3>& weights);
    // One deformer pass over every cache; true when something is displaced.
    bool deformAll(const std::vector<TubePose>& samples);
    // Frame thread: each cache hands its dirty blocks to its own sink, `sinks[cache]` (a missing or null entry:
    // the cache only clears its view). Returns the number of vertices uploaded.
    int frameUpdate(const Vec3d& cameraPosition, const Vec3d& viewDirection, double nearDistance,
                    const std::vector<VertexUploadSink*>& sinks);
    std::uint32_t passCount() const { return mPasses.load(std::memory_order_relaxed); }

private:
    // Declared first so it dies last: caches withdraw or wait for their jobs before the pool joins.
    BuildPool mPool;
    std::vector<std::unique_ptr<VertexCache>> mCaches;
    std::vector<std::vector<VertexCache*>> mEntities;
    std::atomic<std::uint32_t> mPasses{0};
};

} // namespace zemora
