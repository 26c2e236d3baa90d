// Gathering and refreshing the tube's contacts: self-contact candidates along the chain, mesh triangles and
// mesh vertices near the points that moved since their contacts were last gathered.
#include <algorithm>
#include <cmath>

#include "sim/TriangleDistance.h"
#include "sim/TubeState.h"

namespace zemora {
namespace {

// Once a mesh's query in one gather has yielded this many vertex hits, its later vertex hits add
// no planes; triangle hits are still processed.
const int kVertexHitLimit = 20;

// Used with std::unique, so only records that sit next to each other in the list are merged, and
// the first of a run is kept.
bool sameTriangle(const TriangleContact& a, const TriangleContact& b)
{
    return a.mesh == b.mesh && a.triangle == b.triangle;
}

} // namespace

// Rebuilds each point's self-contact candidates by passing candidates along the chain. The lists
// are rebuilt in order of increasing i, so point i draws from its own old list, the list of point
// i - 1 that this pass has already rebuilt, and the old list of point i + 1.
void TubeState::rebuildSelfContacts()
{
    const int n = pointCount();
    std::vector<std::vector<float>> previous;
    previous.swap(mSelfContacts);
    // Makes previous[i] and previous[i + 1] valid indices on the first call and after the chain
    // has grown.
    previous.resize(n);
    mSelfContacts.assign(n, {});
    for (int i = 0; i < n; ++i) {
        std::vector<float>& accepted = mSelfContacts[i];
        auto propose = [&](float u) {
            // Parameters below 0, and those within two joints of i, are never candidates.
            if (u < 0.0f || std::fabs(u - i) < 2.0f)
                return;
            // Rejects candidates more than 8 units (64 squared) from point i.
            if (lengthSquared(positionAt(u) - mPoints[i]) > 64.0)
                return;
            // Candidates closer than two joints to one already accepted are dropped, so the
            // sources proposed earlier take precedence.
            for (float a : accepted)
                if (std::fabs(a - u) < 2.0f)
                    return;
            accepted.push_back(u);
        };
        // New candidates are seeded only at point n - 3, every ten joints back from i - 15.
        // Example: n = 40 gives i = 37 and proposes 22, 12, 2 and -8, and the last of these is
        // rejected.
        if (i == n - 3)
            for (int m = 0; m <= (n - 1) / 10; ++m)
                propose(static_cast<float>(i - 15 - 10 * m));
        for (float u : previous[i])
            propose(u);
        if (i > 0)
            for (float u : mSelfContacts[i - 1])
                propose(u);
        if (i + 1 < n)
            for (float u : previous[i + 1])
                propose(u);
    }
}

// Returns a parameter on the chain near point, found by hill-climbing over the points from the
// rounded `from` to a local minimum of distance and then projecting onto the segments on either
// side. It returns 0 when there are fewer than 2 points.
double TubeState::nearestParameter(const Vec3d& point, double from) const
{
    const int n = pointCount();
    if (n < 2)
        return 0.0;
    auto dist = [&](int k) { return lengthSquared(mPoints[k] - point); };
    int k = std::min(std::max(static_cast<int>(std::lround(from)), 0), n - 1);
    // Walks forward while the next point is closer, then backward, so the result is a local
    // minimum and not necessarily the global one.
    while (k + 1 < n && dist(k + 1) < dist(k))
        ++k;
    while (k > 0 && dist(k - 1) < dist(k))
        --k;
    double best = k, bestDistance = dist(k);
    // Checks segments [k - 1, k] and [k, k + 1], clamped so that a + 1 stays a valid point index.
    for (int a = std::max(k - 1, 0); a <= std::min(k, n - 2); ++a) {
        const Vec3d seg = mPoints[a + 1] - mPoints[a];
        // The 1e-20 keeps a zero-length segment from dividing by zero; t then becomes 0.
        const double t = std::min(1.0, std::max(0.0, dot(point - mPoints[a], seg) / (lengthSquared(seg) + 1e-20)));
        const double d = lengthSquared(mPoints[a] + seg * t - point);
        if (d < bestDistance) {
            bestDistance = d;
            best = a + t;
        }
    }
    return best;
}

// Adds triangle and plane contacts for the wall around parameter u and replaces the near-triangle
// list of point lround(u). Records that are already known within a window around u are not added
// again.
void TubeState::gatherContacts(double u)
{
    const Vec3d p = positionAt(u);
    const double r = mParams->radius;
    // Records kept near u are not added again. The lists are sorted up to mSortedTriangles / mSortedPlanes
    // (they were sorted when this update began); records gathered since are appended after that.
    const std::size_t keptTriangles = mTriangleContacts.size();
    // Records appended by earlier gathers in this update are searched linearly up to these sizes,
    // but records added during this call are not.
    const std::size_t keptPlanes = mPlaneContacts.size();
    // A triangle is known if the same mesh triangle already has a record whose key lies within 8
    // world units along the chain. Example: with spacing 2, that window is u ± 4.
    auto knownTriangle = [&](int mesh, int triangle) {
        auto matches = [&](const TriangleContact& c) {
            return c.mesh == mesh && c.triangle == triangle && std::fabs(c.key - u) * mSpacing < 8.0;
        };
        const auto sortedEnd = mTriangleContacts.begin() + mSortedTriangles;
        auto it = std::lower_bound(mTriangleContacts.begin(), sortedEnd, static_cast<float>(u - 8.0 / mSpacing),
                                   [](const TriangleContact& c, float key) { return c.key < key; });
        for (; it != sortedEnd && it->key <= u + 8.0 / mSpacing; ++it)
            if (matches(*it))
                return true;
        for (std::size_t k = mSortedTriangles; k < keptTriangles; ++k)
            if (matches(mTriangleContacts[k]))
                return true;
        return false;
    };
    // The plane window is a fixed 7 parameter units, not scaled by spacing, and the shift must
    // match as well.
    auto knownPlane = [&](int mesh, int vertex, float shift) {
        auto matches = [&](const PlaneContact& c) {
            return c.mesh == mesh && c.vertex == vertex && c.shift == shift && std::fabs(c.key - u) < 7.0;
        };
        const auto sortedEnd = mPlaneContacts.begin() + mSortedPlanes;
        auto it = std::lower_bound(mPlaneContacts.begin(), sortedEnd, static_cast<float>(u - 7.0),
                                   [](const PlaneContact& c, float key) { return c.key < key; });
        for (; it != sortedEnd && it->key <= u + 7.0; ++it)
            if (matches(*it))
                return true;
        for (std::size_t k = mSortedPlanes; k < keptPlanes; ++k)
            if (matches(mPlaneContacts[k]))
                return true;
        return false;
    };
    // Each plane is keyed to its nearest chain parameter and dropped if the chain there lies more
    // than 4 units from it. Example: r = 1, shift = -1 and squishiness 0.2 give offset 1.8 and
    // weight 0.5.
    auto addPlane = [&](int mesh, int vertex, float shift) {
        if (knownPlane(mesh, vertex, shift))
            return;
        const CollisionVertex v = mWorld->getVertex(mesh, vertex);
        PlaneContact c;
        c.point = v.position + v.normal * shift;
        c.normal = v.normal;
        c.key = static_cast<float>(nearestParameter(c.point, u));
        if (lengthSquared(positionAt(c.key) - c.point) > 16.0)
            return;
        c.offset = static_cast<float>(r - shift - mWorld->getSquishiness(mesh, vertex));
        c.mesh = mesh;
        c.vertex = vertex;
        c.shift = shift;
        c.weight = 1.0f / (1.0f + std::fabs(shift));
        mPlaneContacts.push_back(c);
    };

    // The extra parameter past the last point, which updateContacts always gathers as n + 1, is
    // queried over a wider radius.
    const double radius = u > pointCount() - 1 ? 3.5 : 2.5;
    // Every triangle a segment at this point could cross once the point has moved as far as the line search
    // lets it (1) and half a segment on, on either side of the wall.
    std::vector<NearTriangle>& near = mNearTriangles[static_cast<std::size_t>(std::lround(u))];
    // Index n + 1 is valid because updateContacts sizes this vector to n + 2.
    near.clear();
    // Example: spacing 4 gives max(2.5, 3.5) = 3.5, so longer segments search farther.
    const double reach = std::max(radius, 1.5 + 0.5 * mSpacing);
    for (int mesh = 0; mesh < mWorld->entityCount(); ++mesh) {
        mQueryResults.clear();
        mWorld->queryTriangles(mesh, p, reach, mQueryResults);
        for (const CollisionHit& hit : mQueryResults) {
            const CollisionTriangle tri = mWorld->getTriangle(mesh, hit.triangle);
            near.push_back({tri.a, tri.b, tri.c, tri.normal, mWorld->getTriangleGive(mesh, hit.triangle),
                            {std::min({tri.a.x, tri.b.x, tri.c.x}), std::min({tri.a.y, tri.b.y, tri.c.y}),
                             std::min({tri.a.z, tri.b.z, tri.c.z})},
                            {std::max({tri.a.x, tri.b.x, tri.c.x}), std::max({tri.a.y, tri.b.y, tri.c.y}),
                             std::max({tri.a.z, tri.b.z, tri.c.z})}});
        }
    }
    // A query hit names either a triangle (triangle >= 0) or a vertex.
    for (int mesh = 0; mesh < mWorld->entityCount(); ++mesh) {
        mQueryResults.clear();
        mWorld->query(mesh, p, radius, mQueryResults);
        std::vector<CollisionVertex> vertices;
        std::vector<int> vertexIds;
        for (const CollisionHit& hit : mQueryResults) {
            if (hit.triangle >= 0) {
                if (knownTriangle(mesh, hit.triangle))
                    continue;
                const CollisionTriangle tri = mWorld->getTriangle(mesh, hit.triangle);
                // Skips triangles whose plane the point is behind, and triangles farther than 4
                // units away.
                if (dot(tri.normal, p - tri.a) < 0.0 || distanceSquaredToTriangle(p, tri.a, tri.b, tri.c) > 16.0)
                    continue;
                TriangleContact c{mesh, hit.triangle, static_cast<float>(u), static_cast<float>(r),
                                  tri.a, tri.b, tri.c, tri.normal, {}, 0.0};
                // The centroid and corner reach feed the sphere rejection in contactEnergy.
                c.centre = (tri.a + tri.b + tri.c) * (1.0 / 3.0);
                c.reach = std::sqrt(std::max({lengthSquared(tri.a - c.centre), lengthSquared(tri.b - c.centre),
                                              lengthSquared(tri.c - c.centre)}));
                mTriangleContacts.push_back(c);
            } else if (hit.vertex >= 0 && static_cast<int>(vertexIds.size()) < kVertexHitLimit) {
                // The id is recorded even if addPlane then drops the plane, so the vertex still
                // takes part in the hidden test below.
                vertexIds.push_back(hit.vertex);
                vertices.push_back(mWorld->getVertex(mesh, hit.vertex));
                addPlane(mesh, hit.vertex, 0.0f);
            }
        }
        // Vertices not hidden behind another hit's tangent plane also get planes pushed behind the wall.
        for (std::size_t a = 0; a < vertices.size(); ++a) {
            // Vertex a is hidden when another hit lies behind its tangent plane, so that d makes
            // with a's normal an angle whose cosine is below -0.3 for a unit normal. Coincident
            // vertices (d = 0) never hide each other.
            bool hidden = false;
            for (std::size_t b = 0; b < vertices.size() && !hidden; ++b) {
                const Vec3d d = vertices[b].position - vertices[a].position;
                hidden = b != a && dot(vertices[a].normal, d) < -0.3 * length(d);
            }
            // Only unhidden vertices get the copies shifted 1 and 2 units along -normal.
            if (!hidden) {
                addPlane(mesh, vertexIds[a], -1.0f);
                addPlane(mesh, vertexIds[a], -2.0f);
            }
        }
    }
}

// Re-keys each triangle contact to the chain parameter nearest its triangle in whole-joint steps,
// drops contacts more than 4 units from the chain, and re-sorts.
void TubeState::refreshTriangleContacts()
{
    auto end = std::unique(mTriangleContacts.begin(), mTriangleContacts.end(), sameTriangle);
    mTriangleContacts.erase(end, mTriangleContacts.end());
    // Keys are clamped to [0, n + 1], the range that includes the parameter gathered past the
    // distal end.
    const double limit = pointCount() + 1;
    std::vector<TriangleContact> kept;
    kept.reserve(mTriangleContacts.size());
    for (TriangleContact& c : mTriangleContacts) {
        auto dist = [&](double u) { return distanceSquaredToTriangle(positionAt(u), c.a, c.b, c.c); };
        double key = std::min(std::max(static_cast<double>(c.key), 0.0), limit);
        double best = dist(key);
        // Tries +1 steps first and tries -1 only if no forward step helped. Example: key 5.3 with
        // 6.3 closer and 7.3 farther ends at 6.3, keeping the fraction.
        for (double step : {1.0, -1.0}) {
            bool moved = false;
            while (key + step >= 0.0 && key + step <= limit) {
                const double d = dist(key + step);
                if (d >= best)
                    break;
                best = d;
                key += step;
                moved = true;
            }
            if (moved)
                break;
        }
        if (best > 16.0)
            continue;
        c.key = static_cast<float>(key);
        kept.push_back(c);
    }
    mTriangleContacts.swap(kept);
    sortContacts();
}

// Re-keys plane contacts with nearestParameter, starting from the old key. When rereadVertices is
// set and a world exists, it first reloads each plane's point and normal from its vertex. Planes
// more than 4 units from the chain are dropped.
void TubeState::refreshPlaneContacts(bool rereadVertices)
{
    std::vector<PlaneContact> kept;
    kept.reserve(mPlaneContacts.size());
    for (PlaneContact& c : mPlaneContacts) {
        if (rereadVertices && mWorld) {
            const CollisionVertex v = mWorld->getVertex(c.mesh, c.vertex);
            c.point = v.position + v.normal * c.shift;
            c.normal = v.normal;
        }
        const double key = nearestParameter(c.point, c.key);
        if (lengthSquared(positionAt(key) - c.point) > 16.0 || key > pointCount() + 2)
            continue;
        c.key = static_cast<float>(key);
        kept.push_back(c);
    }
    mPlaneContacts.swap(kept);
    sortContacts();
}

// The order matters: the moved points are found first, then the lists are sorted and their sizes
// recorded so that gatherContacts can binary-search the sorted prefix, then contacts are gathered,
// and then they are refreshed and sorted again.
void TubeState::updateContacts()
{
    const int n = pointCount();
    // With fewer than 3 points, only the triangle and plane contacts are cleared.
    if (n < 3) {
        mTriangleContacts.clear();
        mPlaneContacts.clear();
        return;
    }
    rebuildSelfContacts();
    const Vec3d far{1e30, 1e30, 1e30};
    // Only new entries get the far value, so newly added points always count as moved.
    mContactCache.resize(n, far);
    mNearTriangles.resize(n + 2);
    std::vector<double> dirty;
    // Keeps each point from being queued more than once.
    std::vector<char> queued(n, 0);
    for (int i = n - 1; i >= 0; --i) {
        // A point counts as moved once it has shifted more than 0.02 units (0.0004 squared) since
        // it was last gathered.
        if (lengthSquared(mPoints[i] - mContactCache[i]) <= 0.0004)
            continue;
        // Example: a moved point 10 marks points 8 to 12 and updates their cache.
        for (int k = std::max(0, i - 2); k < std::min(n, i + 3); ++k) {
            mContactCache[k] = mPoints[k];
            if (!queued[k]) {
                queued[k] = 1;
                dirty.push_back(k);
            }
        }
    }
    const bool pointsMoved = !dirty.empty();
    // The point past the distal end is gathered on every update, even when nothing moved.
    dirty.push_back(n + 1);
    sortContacts();
    mSortedTriangles = mTriangleContacts.size();
    mSortedPlanes = mPlaneContacts.size();
    if (mWorld)
        for (double u : dirty)
            gatherContacts(u);
    if (pointsMoved) {
        refreshTriangleContacts();
        refreshPlaneContacts(false);
    } else {
        sortContacts();
    }
}

// Counts the segments from `first` up to the tip parameter (w - 0.5) / spacing that cross a near
// triangle deeper than its give, counting each segment at most once.
int TubeState::segmentsThroughTheWall(const std::vector<Vec3d>& points, double w, int first) const
{
    const int n = static_cast<int>(points.size());
    const double tip = (w - 0.5) / mSpacing;
    const int lists = static_cast<int>(mNearTriangles.size());
    int through = 0;
    if (lists == 0)
        return 0;
    for (int i = std::max(first, 0); i + 1 < n && i < tip; ++i) {
        const Vec3d& a = points[i];
        // The last segment is cut at the tip. Example: w = 10, spacing 1 gives tip 9.5, so segment
        // 9 ends at its midpoint.
        const Vec3d b = i + 1 <= tip ? points[i + 1] : a + (points[i + 1] - a) * (tip - i);
        const double span = length(b - a);
        // Zero-length segments have no direction and are skipped.
        if (span == 0.0)
            continue;
        const Vec3d direction = (b - a) * (1.0 / span);
        const Vec3d low{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
        const Vec3d high{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
        auto crosses = [&](int list) {
            if (list >= lists)
                return false;
            for (const NearTriangle& t : mNearTriangles[list]) {
                // Bounding-box overlap is checked before the exact ray test.
                if (t.high.x < low.x || t.low.x > high.x || t.high.y < low.y || t.low.y > high.y ||
                    t.high.z < low.z || t.low.z > high.z)
                    continue;
                double at;
                // A hit at the segment's start (at == 0) is not counted.
                if (!rayTriangle(a, direction, t.a, t.b, t.c, span, at) || !(at > 0.0))
                    continue;
                // Soft tissue gives where the tube presses: a segment end behind the wall no deeper than the wall
                // gives is a dent, not a crossing. A rigid wall gives nothing, so any crossing counts there.
                const double depth = std::max(dot(t.normal, t.a - a), dot(t.normal, t.a - b));
                // The depth is the farther segment end behind the triangle's plane. Example: with
                // give 0.3, an end 0.5 behind is a crossing, while one 0.2 behind is a dent.
                if (depth > t.give)
                    return true;
            }
            return false;
        };
        // The last point's list also covers the point beyond the distal end, gathered farther out.
        if (crosses(i) || crosses(i + 1) || (i + 2 == n && crosses(n + 1)))
            ++through;
    }
    return through;
}

// Sorting is skipped when the list is already in order, and the stable sort keeps records with
// equal keys in their existing order.
void TubeState::sortContacts()
{
    auto byKey = [](const auto& a, const auto& b) { return a.key < b.key; };
    if (!std::is_sorted(mPlaneContacts.begin(), mPlaneContacts.end(), byKey))
        std::stable_sort(mPlaneContacts.begin(), mPlaneContacts.end(), byKey);
    if (!std::is_sorted(mTriangleContacts.begin(), mTriangleContacts.end(), byKey))
        std::stable_sort(mTriangleContacts.begin(), mTriangleContacts.end(), byKey);
}

} // namespace zemora
