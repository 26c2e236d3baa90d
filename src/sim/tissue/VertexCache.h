// The CPU copy of one sub-mesh bound to its rendered sub-entity: proximity queries and ray casts against the
// animated walls, the squishiness zones, and the displacement field the deformer thread updates.
//
// Threads: construction on the caller's thread; the second stage (index, neighbours, zones) on a build-pool
// worker, published by `isReady`. After that the geometry, index and zones are read-only. The deformer thread
// alone writes the displacement state; it publishes current positions (relaxed atomics) and dirty blocks
// (atomic bit words) that the frame thread uploads. The frame thread's near-camera clearance hands its pushes
// to the deformer through the pending list under the state's lock, so one thread writes the displacements.
// Pose weights are relaxed atomics written by the frame thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "content/SceneDefinition.h"
#include "sim/CollisionWorld.h"
#include "sim/ScopeModel.h"
#include "sim/tissue/LocalFrame.h"
#include "sim/tissue/MeshGeometry.h"
#include "sim/tissue/SheetNetwork.h"
#include "sim/tissue/SpatialIndex.h"
#include "sim/tissue/TubePolyline.h"
#include "sim/tissue/ZoneImage.h"

namespace zemora {

class BuildPool;

struct VertexCacheSource {
    std::string material;  // the sub-mesh's material name
    int subMeshIndex = 0;
    MeshGeometry geometry;
    // The area keyed by the material's short name, or null. It belongs to the lesson's scene description and must
    // outlive the cache unchanged (the second stage reads it on a worker).
    const SquishArea* area = nullptr;
    std::string zoneImagePath;         // the material's "zone_squishiness" image, or empty
    bool collidableAllowed = true;
    bool enabled = true;       // the model definition lists its sub-meshes
    double scopeRadius = 2.0;  // world units
    LocalFrame frame;
};

// Receives the positions of a run of dirty vertices (x, y, z per vertex, mesh-local).
class VertexUploadSink {
public:
    virtual ~VertexUploadSink() = default;
    virtual void upload(int firstVertex, int count, const std::vector<float>& xyz) = 0;
};

class VertexCache {
public:
    static constexpr int kBlockVertices = 1024;
    static constexpr float kPinned = 1024.0f;

    // With a null pool the second stage runs at once on the caller's thread.
    VertexCache(VertexCacheSource source, BuildPool* pool);
    ~VertexCache();
    VertexCache(const VertexCache&) = delete;
    VertexCache& operator=(const VertexCache&) = delete;

    bool isReady() const { return mSecondStageConstructed.load(std::memory_order_acquire); }
    bool isDeformable() const { return mDeformable; }
    bool isCollidable() const { return mCollidable; }
    bool isEnabled() const { return mEnabled; }
    const std::string& name() const { return mName; }
    const std::string& shortName() const { return mShortName; }
    const std::string& label() const { return mLabel; }
    int subMeshIndex() const { return mSubMeshIndex; }
    int vertexCount() const { return static_cast<int>(mRest.size()); }
    int triangleCount() const { return static_cast<int>(mIndices.size() / 3); }
    const LocalFrame& frame() const { return mFrame; }

    // Hits within `radius` of a world point: (vertex, -1, squared distance) or (-1, triangle, 0).
    void query(const Vec3d& point, double radius, bool wantVertices, bool wantTriangles, bool includeDeformables,
               bool includeCollidables, std::vector<CollisionHit>& out) const;
    CollisionTriangle getTriangle(int triangle) const;
    CollisionVertex getVertex(int vertex) const;
    float getSquishiness(int vertex) const;
    // The most any corner of the triangle gives.
    float getTriangleGive(int triangle) const;
    bool rayCast(const Vec3d& origin, const Vec3d& direction, double maxDistance, double& distance,
                 Vec3d& normal) const;

    void setPoseWeights(const std::array<float, 3>& weights);
    // One deformation pass against the displayed tube (world-space samples, distal end first); true when some
    // vertex is displaced.
    bool deform(const std::vector<TubePose>& samples);
    // Frame thread: clears tissue out of the camera's view, then hands the dirty blocks to `sink` (may be null).
    // Returns the number of vertices uploaded.
    int frameUpdate(const Vec3d& cameraPosition, const Vec3d& viewDirection, double nearDistance,
                    VertexUploadSink* sink);

    bool tipTouched() const { return mTipTouched.load(std::memory_order_relaxed); }
    float touchAngle() const { return mTouchAngle.load(std::memory_order_relaxed); }
    float touchFactor() const { return mTouchFactor.load(std::memory_order_relaxed); }

    // Mesh-local position for rendering: the unanimated rest position plus the dent.
    Vec3d currentPosition(int vertex) const;
    bool isPinned(int vertex) const;
    // Deformer thread (or a test driving `deform`): the touched vertex count and largest dent of the last pass.
    int touchedCount() const { return static_cast<int>(mState.touched.size()); }
    float largestDisplacement() const { return mState.largest; }

private:
    struct Neighbour {
        int vertex;
        float weight;
    };

    // Deformer-owned state; only `pending` is shared, under `pendingMutex`.
    struct DeformState {
        std::vector<Vec3d> displacement;
        std::vector<Vec3d> push;
        std::vector<float> weight;
        std::vector<float> tubeParameter;
        std::vector<std::uint8_t> isTouched;
        std::vector<int> touched;
        std::vector<std::uint8_t> groupMark;  // group push scratch
        // CYLINDER binding per vertex: tube parameter (-1 unbound) and offsets along the frame's side and up axes.
        std::vector<float> cylinderParameter;
        std::vector<std::array<float, 2>> cylinderOffset;
        std::vector<int> cylinderBound;
        float largest = 0.0f;
        std::mutex pendingMutex;
        std::vector<std::pair<int, Vec3d>> pending;
    };

    void secondStage();
    void buildPoses();
    void buildZones();
    void buildNeighbours();
    // The pose weights as one query sees them (0 for a channel not applied): read once, so the index and every
    // vertex of the query agree while the frame thread moves them.
    SpatialIndex::Weights poseWeights() const;
    Vec3d animatedRest(int vertex, const SpatialIndex::Weights& pose) const;
    Vec3d animatedRest(int vertex) const { return animatedRest(vertex, poseWeights()); }
    CollisionTriangle triangleAt(int triangle, const SpatialIndex::Weights& pose) const;
    float zoneCollisionFactor(int vertex) const;
    void markDirty(int vertex);

    void detectTouches(const TubePolyline& tube, double radius);
    static bool insideTube(const Vec3d& axisPoint, const Vec3d& tangent, const Vec3d& p, double radius);
    void groupPush(const TubePolyline& tube, double radius);
    void bindToCylinder(int vertex, const TubePolyline& tube, double parameter, double radius);
    void driveCylinder(const TubePolyline& tube);
    void driveSheet(const TubePolyline& tube, double radius);
    void touch(int vertex, float parameter, const Vec3d& push, const Vec3d& displacement);
    void excludeFromTube(int vertex, const TubePolyline& tube, double radius);
    void relaxRound(const TubePolyline& tube, double radius);
    void commit();

    std::atomic<bool> mSecondStageConstructed{false};
    bool mDeformable = false;
    bool mCollidable = true;
    bool mEnabled = true;
    std::atomic<bool> mTipTouched{false};
    std::atomic<float> mTouchAngle{0.0f};
    std::atomic<float> mTouchFactor{1.0f};
    int mSubMeshIndex = 0;
    std::string mName, mShortName, mLabel;
    std::vector<int> mIndices;
    const SquishArea* mArea = nullptr;
    float mDefaultSqueeze = 0.0f;
    float mDefaultCollisionFactor = 1.0f;
    ZoneImage mZoneImage;
    std::unique_ptr<std::atomic<std::uint64_t>[]> mDirtyBlocks;
    int mDirtyWords = 0;
    std::vector<Vec3d> mRest;
    std::vector<Vec3d> mNormals;
    std::vector<std::array<float, 2>> mTexCoords;
    std::array<PoseTarget, 3> mPoseTargets;
    std::array<std::vector<Vec3d>, 3> mPoseOffsets;
    std::array<std::atomic<float>, 3> mPoseWeights{};
    std::unique_ptr<std::atomic<float>[]> mCurrent;
    std::vector<float> mSquish;
    std::vector<float> mCollisionFactor;
    std::vector<std::uint8_t> mCavity;
    std::vector<std::uint8_t> mCylinderZone;  // the vertex's zone wraps it around the tube
    std::vector<std::uint8_t> mSheetZone;     // the vertex follows the sheet network
    std::vector<std::uint8_t> mPinned;  // ends of open-border edges; never move
    std::vector<int> mNeighbourStart;
    std::vector<Neighbour> mNeighbours;
    LocalFrame mFrame;
    double mScopeRadius = 2.0;
    std::unique_ptr<SpatialIndex> mIndex;
    std::unique_ptr<SheetNetwork> mSheet;  // present when a SHEET zone exists; deformer thread after construction
    DeformState mState;
    BuildPool* mPool = nullptr;
    std::uint64_t mJob = 0;
};

} // namespace zemora
