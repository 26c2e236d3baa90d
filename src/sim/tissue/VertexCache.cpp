/*
 * Holds one sub-mesh's tissue: local rest geometry with pose offsets, per-vertex zone values, a
 * spatial index, an edge neighbour list and deformer state. Shown positions are kept as atomic
 * floats, with a bitmap of dirty vertex blocks. The constructor does the cheap first stage and
 * hands secondStage to the build pool, or runs it inline when there is no pool; the collision
 * queries and ray casts return empty until secondStage sets the ready flag. Queries work in local
 * space on rest positions plus weighted pose offsets, and results go to world space through
 * mFrame. frameUpdate may push walls clear of the camera, then uploads runs of dirty blocks.
 */
#include "sim/tissue/VertexCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/Log.h"
#include "sim/TriangleDistance.h"
#include "sim/tissue/BuildPool.h"
#include "sim/tissue/SquishZones.h"

namespace zemora {

namespace {

// Queries of rigid meshes larger than this return vertices: their triangles are too many to test.
constexpr int kRigidTriangleLimit = 11000;
// Camera clearance tests triangles within kClearanceReach world units of the camera, and only ray
// hits within kClearanceRay of the ray origin push.
constexpr double kClearanceReach = 8.0;
constexpr double kClearanceRay = 3.0;

std::string formatLabel(const void* self)
{
    char text[32];
    std::snprintf(text, sizeof text, "VC%lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(self)));
    return text;
}

} // namespace

VertexCache::VertexCache(VertexCacheSource source, BuildPool* pool)
    : mSubMeshIndex(source.subMeshIndex), mName(source.material), mArea(source.area), mFrame(source.frame),
      mScopeRadius(source.scopeRadius), mPool(pool)
{
    mLabel = formatLabel(this);
    const std::size_t slash = mName.rfind('/');
    mShortName = slash == std::string::npos ? mName : mName.substr(slash + 1);
    mEnabled = source.enabled;
    if (mArea) {
        mDefaultSqueeze = mArea->defaultValue;
        mDefaultCollisionFactor = mArea->defaultCollisionFactor;
        mCollidable = mArea->collidable;
        mDeformable = mDefaultSqueeze > 0.0f || !mArea->zones.empty();
    }
    // The source can veto collision even when the area asks for it.
    mCollidable = mCollidable && source.collidableAllowed;

    MeshGeometry& g = source.geometry;
    mRest = std::move(g.positions);
    mNormals = std::move(g.normals);
    mTexCoords = std::move(g.texCoords);
    mIndices = std::move(g.indices);
    mPoseTargets = std::move(g.poses);
    const int n = vertexCount();
    // Normals are rebuilt when their count is wrong. Each face's unnormalised cross product is
    // added to its three corners, so larger faces weigh more, and each sum is then normalised.
    if (static_cast<int>(mNormals.size()) != n) {
        logFormat("Warning: Mesh \"%s\" has %d normals for %d vertices; they are rebuilt from its triangles.",
                  mName.c_str(), static_cast<int>(mNormals.size()), n);
        mNormals.assign(n, Vec3d{});
        for (std::size_t t = 0; t + 2 < mIndices.size(); t += 3) {
            const Vec3d& a = mRest[mIndices[t]];
            const Vec3d face = cross(mRest[mIndices[t + 1]] - a, mRest[mIndices[t + 2]] - a);
            for (int k = 0; k < 3; ++k)
                mNormals[mIndices[t + k]] += face;
        }
        for (Vec3d& v : mNormals)
            v = normalised(v);
    }
    if (static_cast<int>(mTexCoords.size()) != n)
        mTexCoords.assign(n, {0.0f, 0.0f});

    if (mDeformable && !source.zoneImagePath.empty()) {
        mZoneImage = ZoneImage::load(source.zoneImagePath);
        // A zone image that fails to load turns deformation off for this mesh.
        if (mZoneImage.empty())
            mDeformable = false;
    }

    // Shown positions start at rest, three atomic floats per vertex, so the frame thread and the
    // deformer can each read or write single coordinates without a lock.
    mCurrent.reset(new std::atomic<float>[static_cast<std::size_t>(n) * 3]);
    for (int v = 0; v < n; ++v) {
        mCurrent[3 * v].store(static_cast<float>(mRest[v].x), std::memory_order_relaxed);
        mCurrent[3 * v + 1].store(static_cast<float>(mRest[v].y), std::memory_order_relaxed);
        mCurrent[3 * v + 2].store(static_cast<float>(mRest[v].z), std::memory_order_relaxed);
    }
    // One dirty bit per block of kBlockVertices vertices, 64 bits per word; for example 130 blocks
    // need 3 words. At least one word is allocated even for an empty mesh.
    const int blocks = (n + kBlockVertices - 1) / kBlockVertices;
    mDirtyWords = (blocks + 63) / 64;
    mDirtyBlocks.reset(new std::atomic<std::uint64_t>[std::max(1, mDirtyWords)]);
    for (int w = 0; w < std::max(1, mDirtyWords); ++w)
        mDirtyBlocks[w].store(0, std::memory_order_relaxed);
    for (std::atomic<float>& w : mPoseWeights)
        w.store(0.0f, std::memory_order_relaxed);

    // The job captures this, so the destructor must cancel or outwait it before the members go
    // away.
    if (pool)
        mJob = pool->submit(mName, [this] { secondStage(); });
    else
        secondStage();
}

VertexCache::~VertexCache()
{
    // A job the pool cancels never ran, so nothing needs waiting for. Otherwise secondStage is
    // queued, running or done, and the loop polls every 5 ms until the cache reports ready.
    if (mPool && !isReady() && mPool->cancel(mJob))
        return;
    int spins = 0;
    while (!isReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++spins;
    }
    if (spins > 0)
        std::fprintf(stderr, "Spin %d times waiting for mSecondStageConstructed\n", spins);
}

void VertexCache::secondStage()
{
    const auto start = std::chrono::steady_clock::now();
    // Order matters: the spatial index takes the pose offsets, so poses come first. The sheet step
    // below reads mSheetZone from buildZones and mPinned from buildNeighbours.
    buildPoses();
    buildZones();
    mIndex = std::make_unique<SpatialIndex>(mRest, mIndices, mPoseOffsets);
    if (mDeformable || mCollidable)
        buildNeighbours();
    const int n = vertexCount();
    mState.displacement.assign(n, Vec3d{});
    mState.push.assign(n, Vec3d{});
    mState.tubeParameter.assign(n, -1.0f);
    mState.isTouched.assign(n, 0);
    mState.cylinderParameter.assign(n, -1.0f);
    mState.cylinderOffset.assign(n, {0.0f, 0.0f});
    if (mPinned.size() != static_cast<std::size_t>(n)) {
        mState.weight.assign(n, 0.0f);
        mPinned.assign(n, 0);
    }
    std::vector<int> sheetVertices;
    for (int v = 0; v < n; ++v)
        if (mSheetZone[v] && !mPinned[v]) {
            sheetVertices.push_back(v);
            mState.weight[v] = 0.0f;
        }
    if (!sheetVertices.empty())
        mSheet = std::make_unique<SheetNetwork>(sheetVertices, mRest, mScopeRadius / mFrame.scale.x);
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    std::fprintf(stderr, "Second stage constructor saved : %ldms // %s (VertexCache*)0x%s%s%s\n", ms, mName.c_str(),
                 mLabel.c_str() + 2, mDeformable ? " (Deformable) " : "", mCollidable ? " (Collidable) " : "");
    // Stored last with release order, so a reader that sees the flag through an acquire load also
    // sees everything built above.
    mSecondStageConstructed.store(true, std::memory_order_release);
}

void VertexCache::buildPoses()
{
    const int n = vertexCount();
    // There are three pose channels. A channel whose target has no name keeps an empty offset
    // list, which poseWeights then ignores.
    for (int c = 0; c < 3; ++c) {
        const PoseTarget& target = mPoseTargets[c];
        if (target.name.empty())
            continue;
        std::vector<Vec3d> offsets(n);
        for (const auto& [vertex, offset] : target.offsets) {
            // An out-of-range index stops reading this target: offsets before it are kept, later
            // ones are dropped, and unlisted vertices stay at zero.
            if (vertex < 0 || vertex >= n) {
                logFormat("WARNING: Invalid morph target vertexIndex(%d < %d) found for submesh %s", vertex, n,
                          mName.c_str());
                break;
            }
            offsets[vertex] = offset;
        }
        mPoseOffsets[c] = std::move(offsets);
        std::fprintf(stderr, "MD: Init Pose Animation for %s (%s), rgbaIndex:%d, letter:%c, vertCount:%d\n",
                     mName.c_str(), target.name.c_str(), c, target.letter ? target.letter : '?', n);
    }
}

void VertexCache::buildZones()
{
    const int n = vertexCount();
    // Every per-vertex array is reset to its default first, so a non-deformable mesh has
    // squishiness 0 and no zone flags.
    mSquish.assign(n, 0.0f);
    mCollisionFactor.assign(n, mDefaultCollisionFactor);
    mCavity.assign(n, 0);
    mCylinderZone.assign(n, 0);
    mSheetZone.assign(n, 0);
    if (!mDeformable)
        return;
    const bool zoned = !mZoneImage.empty();
    // With a zone image but no zone list, every vertex gets 100, the no-wall value.
    if (zoned && mArea->zones.empty()) {
        std::fprintf(stderr, "Missing squishiness values!\n");
        mSquish.assign(n, 100.0f);
        return;
    }
    if (!zoned) {
        mSquish.assign(n, clampSquishiness(mDefaultSqueeze));
        return;
    }
    for (int v = 0; v < n; ++v) {
        // Each vertex takes the zone blend of the image colour under its texture coordinate.
        const ZoneSample z = blendZones(mArea->zones, mZoneImage.sample(mTexCoords[v][0], mTexCoords[v][1]));
        mSquish[v] = z.squishiness;
        mCollisionFactor[v] = z.collisionFactor;
        mCavity[v] = z.internalCavity ? 1 : 0;
        mCylinderZone[v] = z.solver == SolverFlavour::Cylinder ? 1 : 0;
        mSheetZone[v] = z.solver == SolverFlavour::Sheet ? 1 : 0;
    }
}

void VertexCache::buildNeighbours()
{
    const int n = vertexCount();
    // Every edge once per triangle, as (low, high); an edge seen once lies on an open border.
    std::vector<std::pair<int, int>> edges;
    edges.reserve(mIndices.size());
    // Each triangle adds its three edges. An edge shared by two triangles appears twice, and an
    // edge whose ends are equal is skipped.
    for (std::size_t t = 0; t + 2 < mIndices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const int a = mIndices[t + k], b = mIndices[t + (k + 1) % 3];
            if (a != b)
                edges.emplace_back(std::min(a, b), std::max(a, b));
        }
    std::sort(edges.begin(), edges.end());
    mState.weight.assign(n, 0.0f);
    mPinned.assign(n, 0);
    std::vector<std::pair<int, int>> unique;
    // Sorting groups equal edges into runs. A run of one is a border edge, and both its ends are
    // pinned with weight kPinned.
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i;
        while (j < edges.size() && edges[j] == edges[i])
            ++j;
        if (j - i == 1)
            for (int v : {edges[i].first, edges[i].second}) {
                mState.weight[v] = kPinned;
                mPinned[v] = 1;
            }
        unique.push_back(edges[i]);
        i = j;
    }
    // Compressed adjacency: each vertex's neighbour count goes to start[v + 1], then a prefix sum
    // places v's neighbours in [start[v], start[v + 1]). For example, counts 2 and 3 for vertices
    // 0 and 1 give starts 0, 2, 5.
    mNeighbourStart.assign(n + 1, 0);
    for (const auto& [a, b] : unique) {
        ++mNeighbourStart[a + 1];
        ++mNeighbourStart[b + 1];
    }
    for (int v = 0; v < n; ++v)
        mNeighbourStart[v + 1] += mNeighbourStart[v];
    mNeighbours.resize(mNeighbourStart[n]);
    std::vector<int> fill(mNeighbourStart.begin(), mNeighbourStart.end() - 1);
    for (const auto& [a, b] : unique) {
        // Nearer neighbours pull harder.
        const float w = static_cast<float>(1.0 / (1.0 + length(mRest[a] - mRest[b])));
        // For example, an edge of local length 1 weighs 0.5 at both ends.
        mNeighbours[fill[a]++] = {b, w};
        mNeighbours[fill[b]++] = {a, w};
    }
}

SpatialIndex::Weights VertexCache::poseWeights() const
{
    SpatialIndex::Weights pose{};
    if (!mDeformable || !mIndex)
        return pose;
    for (int c = 0; c < 3; ++c) {
        const float w = mPoseWeights[c].load(std::memory_order_relaxed);
        // Weights within 0.001 of zero, and channels without offsets, count as 0, so animatedRest
        // never reads an empty offset list.
        if (std::abs(w) > 0.001f && !mPoseOffsets[c].empty())
            pose[c] = w;
    }
    return pose;
}

Vec3d VertexCache::animatedRest(int vertex, const SpatialIndex::Weights& pose) const
{
    Vec3d p = mRest[vertex];
    for (int c = 0; c < 3; ++c)
        if (pose[c] != 0.0)
            p += mPoseOffsets[c][vertex] * pose[c];
    return p;
}

void VertexCache::setPoseWeights(const std::array<float, 3>& weights)
{
    for (int c = 0; c < 3; ++c)
        mPoseWeights[c].store(weights[c], std::memory_order_relaxed);
}

void VertexCache::query(const Vec3d& point, double radius, bool wantVertices, bool wantTriangles,
                        bool includeDeformables, bool includeCollidables, std::vector<CollisionHit>& out) const
{
    if (!isReady() || !mIndex || mIndex->empty())
        return;
    // Skipped unless the caller asks for collidables and this mesh is collidable, or asks for
    // deformables and the mesh is enabled.
    if (!((includeCollidables && mCollidable) || (includeDeformables && mEnabled)))
        return;
    // When both kinds are asked for, deformable meshes and meshes with more than
    // kRigidTriangleLimit vertices answer with vertices; the others answer with triangles.
    if (wantVertices && wantTriangles) {
        const bool vertices = mDeformable || vertexCount() > kRigidTriangleLimit;
        wantVertices = vertices;
        wantTriangles = !vertices;
    }
    const Vec3d local = mFrame.toLocal(point);
    const double r = radius / mFrame.scale.x;
    const SpatialIndex::Weights pose = poseWeights();
    if (wantVertices) {
        const double r2 = r * r;
        // The index yields candidates. Each is kept only if its posed position lies within r, and
        // the squared local distance is stored as the hit distance.
        mIndex->forVerticesNear(local, r, pose, [&](int v) {
            const double d2 = lengthSquared(animatedRest(v, pose) - local);
            if (d2 <= r2)
                out.push_back({v, -1, static_cast<float>(d2)});
        });
    }
    if (wantTriangles)
        mIndex->forTrianglesNear(local, r, pose, [&](int t) { out.push_back({-1, t, 0.0f}); });
}

CollisionTriangle VertexCache::getTriangle(int triangle) const
{
    if (!isReady() || triangle < 0 || triangle >= triangleCount())
        return {};
    return triangleAt(triangle, poseWeights());
}

CollisionTriangle VertexCache::triangleAt(int triangle, const SpatialIndex::Weights& pose) const
{
    CollisionTriangle out;
    const int ia = mIndices[3 * triangle], ib = mIndices[3 * triangle + 1], ic = mIndices[3 * triangle + 2];
    out.a = mFrame.toWorld(animatedRest(ia, pose));
    out.b = mFrame.toWorld(animatedRest(ib, pose));
    out.c = mFrame.toWorld(animatedRest(ic, pose));
    // The face normal is flipped when it disagrees with the stored normal of the third corner, so
    // it points the same way as the mesh normals.
    out.normal = normalised(cross(out.a - out.b, out.c - out.b));
    if (dot(out.normal, mFrame.normalToWorld(mNormals[ic])) < 0.0)
        out.normal = -out.normal;
    return out;
}

CollisionVertex VertexCache::getVertex(int vertex) const
{
    if (!isReady() || vertex < 0 || vertex >= vertexCount())
        return {};
    return {mFrame.toWorld(animatedRest(vertex)), mFrame.normalToWorld(mNormals[vertex])};
}

float VertexCache::getSquishiness(int vertex) const
{
    if (!isReady() || vertex < 0 || vertex >= vertexCount())
        return 0.0f;
    return mSquish[vertex];
}

float VertexCache::getTriangleGive(int triangle) const
{
    if (!isReady() || triangle < 0 || triangle >= triangleCount())
        return 0.0f;
    return std::max({mSquish[mIndices[3 * triangle]], mSquish[mIndices[3 * triangle + 1]],
                     mSquish[mIndices[3 * triangle + 2]]});
}

float VertexCache::zoneCollisionFactor(int vertex) const { return mCollisionFactor[vertex]; }

bool VertexCache::rayCast(const Vec3d& origin, const Vec3d& direction, double maxDistance, double& distance,
                          Vec3d& normal) const
{
    if (!isReady() || !mIndex || mIndex->empty())
        return false;
    const Vec3d o = mFrame.toLocal(origin);
    const Vec3d scaled = mFrame.toLocalDirection(direction);
    // The ray is walked in local space with a unit direction, and L converts the caller's
    // parameter to local length. With L = 2, maxDistance 5 becomes a local reach of 10, and a
    // local hit at 10 reports 5.
    const double L = length(scaled);
    if (!(L > 0.0) || !std::isfinite(L))
        return false;
    const Vec3d d = scaled * (1.0 / L);
    const double maxT = maxDistance * L;
    double best = maxT;
    int bestTriangle = -1;
    // One reading of the weights for the whole ray, so the hit and its normal belong to the same walls.
    const SpatialIndex::Weights pose = poseWeights();
    mIndex->forTrianglesAlongRay(
        o, d, maxT, pose,
        [&](int t) {
            double hit;
            const Vec3d a = animatedRest(mIndices[3 * t], pose);
            // `best` caps the hit distance, so only hits nearer than the best so far count.
            if (rayTriangle(o, d, a, animatedRest(mIndices[3 * t + 1], pose),
                            animatedRest(mIndices[3 * t + 2], pose), best, hit) &&
                (bestTriangle < 0 || hit < best)) {
                best = hit;
                bestTriangle = t;
            }
        },
        [&](double exitT) { return bestTriangle >= 0 && best <= exitT; });
    if (bestTriangle < 0)
        return false;
    const Vec3d a = animatedRest(mIndices[3 * bestTriangle], pose);
    const Vec3d b = animatedRest(mIndices[3 * bestTriangle + 1], pose);
    const Vec3d c = animatedRest(mIndices[3 * bestTriangle + 2], pose);
    distance = best / L;
    // This normal comes from the posed corners of the nearest triangle and, unlike triangleAt, is
    // not oriented against the stored normals.
    normal = mFrame.normalToWorld(cross(a - b, a - c));
    return true;
}

Vec3d VertexCache::currentPosition(int vertex) const
{
    return {mCurrent[3 * vertex].load(std::memory_order_relaxed), mCurrent[3 * vertex + 1].load(std::memory_order_relaxed),
            mCurrent[3 * vertex + 2].load(std::memory_order_relaxed)};
}

bool VertexCache::isPinned(int vertex) const
{
    return isReady() && vertex >= 0 && vertex < vertexCount() && mPinned[vertex] != 0;
}

void VertexCache::markDirty(int vertex)
{
    const int block = vertex / kBlockVertices;
    // The word is block / 64 and the bit is block % 64, so block 70 sets bit 6 of word 1. Release
    // order pairs with the acquire exchange in frameUpdate.
    mDirtyBlocks[block / 64].fetch_or(std::uint64_t{1} << (block % 64), std::memory_order_release);
}

int VertexCache::frameUpdate(const Vec3d& cameraPosition, const Vec3d& viewDirection, double nearDistance,
                             VertexUploadSink* sink)
{
    if (!isReady() || !mDeformable || !mIndex || mIndex->empty())
        return 0;
    if (tipTouched()) {
        // The ray starts just beyond the near plane and runs back towards the camera. Triangles
        // near the camera that it crosses within kClearanceRay are pushed along the view direction
        // by the hit distance, which moves the crossing point onto the ray origin.
        const Vec3d origin = cameraPosition + viewDirection * (nearDistance + 0.05);
        std::vector<std::pair<int, Vec3d>> pushes;
        const SpatialIndex::Weights pose = poseWeights();
        mIndex->forTrianglesNear(mFrame.toLocal(cameraPosition), kClearanceReach / mFrame.scale.x, pose, [&](int t) {
            const CollisionTriangle tri = triangleAt(t, pose);
            double hit;
            if (!rayTriangle(origin, -viewDirection, tri.a, tri.b, tri.c, kClearanceRay, hit))
                return;
            const Vec3d push = mFrame.toLocalDirection(viewDirection * hit);
            for (int k = 0; k < 3; ++k)
                pushes.emplace_back(mIndices[3 * t + k], push);
        });
        if (!pushes.empty()) {
            // A corner shared by several hit triangles is pushed once, by the farthest of its pushes.
            std::sort(pushes.begin(), pushes.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? a.first < b.first : lengthSquared(a.second) > lengthSquared(b.second);
            });
            pushes.erase(std::unique(pushes.begin(), pushes.end(),
                                     [](const auto& a, const auto& b) { return a.first == b.first; }),
                         pushes.end());
            // Shown at once by this frame's upload; the deformer takes the pushes into the displacements and
            // relaxes them like any dent.
            for (const auto& [v, push] : pushes) {
                // Pinned corners stay put here, but their push is still queued for the deformer
                // below.
                if (mPinned[v])
                    continue;
                for (int a = 0; a < 3; ++a) {
                    std::atomic<float>& c = mCurrent[3 * v + a];
                    const double d = a == 0 ? push.x : (a == 1 ? push.y : push.z);
                    c.store(static_cast<float>(c.load(std::memory_order_relaxed) + d), std::memory_order_relaxed);
                }
                markDirty(v);
            }
            std::lock_guard<std::mutex> lock(mState.pendingMutex);
            mState.pending.insert(mState.pending.end(), pushes.begin(), pushes.end());
        }
    }
    int uploaded = 0;
    const int n = vertexCount();
    std::vector<float> xyz;
    int runStart = -1;
    // Uploads one run of dirty blocks, from runStart up to endBlock, in a single call, clipped at
    // the last vertex. A null sink still counts the vertices.
    auto flush = [&](int endBlock) {
        const int first = runStart * kBlockVertices;
        const int count = std::min(n, endBlock * kBlockVertices) - first;
        xyz.resize(static_cast<std::size_t>(count) * 3);
        for (int i = 0; i < count * 3; ++i)
            xyz[i] = mCurrent[static_cast<std::size_t>(first) * 3 + i].load(std::memory_order_relaxed);
        if (sink)
            sink->upload(first, count, xyz);
        uploaded += count;
        runStart = -1;
    };
    for (int w = 0; w < mDirtyWords; ++w) {
        // exchange reads and clears the word in one step, so a block marked after it stays set for
        // the next frame rather than being lost.
        std::uint64_t bits = mDirtyBlocks[w].exchange(0, std::memory_order_acquire);
        for (int b = 0; b < 64; ++b) {
            const int block = w * 64 + b;
            const bool dirty = (bits >> b) & 1u;
            // runStart carries across words, so a run spanning a word boundary is one upload. For
            // example, dirty blocks 62 to 65 followed by a clean block 66 flush together.
            if (dirty && runStart < 0)
                runStart = block;
            else if (!dirty && runStart >= 0)
                flush(block);
        }
    }
    // A run that reaches the last word is closed here; flush clips its count to the vertex count.
    if (runStart >= 0)
        flush(mDirtyWords * 64);
    return uploaded;
}

} // namespace zemora
