/*
 * Builds test airway meshes by sweeping rings of kSides vertices along a centre line and joining
 * neighbouring rings with two triangles per quad. Straight pipes, the torus bend and the three
 * branches of the bifurcation all go through sweep. The end cap adds a triangle fan. The
 * bifurcation first drops each branch's triangles that lie inside another branch, then appends the
 * three pieces into one mesh.
 */
#include "sim/SyntheticAirways.h"

#include <cmath>
#include <functional>

namespace zemora {
namespace {

// Sixteen sides and a ring every 2 units: about the density of a simplified collision mesh.
const int kSides = 16;
const double kRingSpacing = 2.0;
const double kPi = 3.14159265358979323846;

// Rings around a centre line given as centre(t) and an up vector(t), for t in [0, 1] in `rings` steps.
TriangleMesh sweep(const std::function<Vec3d(double)>& centre, const std::function<Vec3d(double)>& side,
                   const std::function<Vec3d(double)>& up, double radius, int rings, bool closed)
{
    TriangleMesh m;
    // An open sweep needs rings + 1 vertex rings for its rings bands; a closed one reuses ring 0
    // for the last band through the modulo below.
    const int ringCount = closed ? rings : rings + 1;
    for (int k = 0; k < ringCount; ++k) {
        const double t = static_cast<double>(k) / rings;
        const Vec3d c = centre(t), u = side(t), v = up(t);
        for (int s = 0; s < kSides; ++s) {
            const double a = 2.0 * kPi * s / kSides;
            const Vec3d radial = u * std::cos(a) + v * std::sin(a);
            m.positions.push_back(c + radial * radius);
            // Normals are the negated radial direction, so they point inward into the lumen.
            m.normals.push_back(-radial);
        }
    }
    for (int k = 0; k < rings; ++k) {
        const int k1 = (k + 1) % ringCount;
        for (int s = 0; s < kSides; ++s) {
            const int s1 = (s + 1) % kSides;
            const int a = k * kSides + s, b = k * kSides + s1, c = k1 * kSides + s, d = k1 * kSides + s1;
            // Vertices a and b lie on ring k and c and d on the next ring; the quad between them
            // is split into two triangles wound the same way.
            m.triangles.push_back({a, c, b});
            m.triangles.push_back({b, c, d});
        }
    }
    return m;
}

TriangleMesh straightSegment(const Vec3d& from, const Vec3d& to, double radius)
{
    const Vec3d axis = normalised(to - from);
    // Any helper that is not near-parallel to the axis gives a perpendicular u; switching to Y
    // when |axis.x| is 0.9 or more keeps the cross product from vanishing.
    const Vec3d helper = std::fabs(axis.x) < 0.9 ? Vec3d{1.0, 0.0, 0.0} : Vec3d{0.0, 1.0, 0.0};
    const Vec3d u = normalised(cross(helper, axis));
    const Vec3d v = cross(axis, u);
    // The ring count rounds up so that no band is longer than 2 units: a 9-unit pipe gets 5 bands
    // of 1.8 units.
    const int rings = std::max(1, static_cast<int>(std::ceil(length(to - from) / kRingSpacing)));
    return sweep([&](double t) { return lerp(from, to, t); }, [&](double) { return u; }, [&](double) { return v; },
                 radius, rings, false);
}

// Distance from p to the segment [a, b], and whether p projects inside it.
double distanceToSegment(const Vec3d& p, const Vec3d& a, const Vec3d& b, bool& inside)
{
    const Vec3d ab = b - a;
    // t is the projection parameter along ab; the distance uses t clamped to [0, 1], but inside is
    // judged on the unclamped value, ends excluded.
    const double t = dot(p - a, ab) / lengthSquared(ab);
    inside = t > 0.0 && t < 1.0;
    return length(p - lerp(a, b, std::min(1.0, std::max(0.0, t))));
}

struct Segment {
    Vec3d from, to;
    double radius;
};

// Drops the triangles of `mesh` whose centre lies inside one of the other segments' lumens, so joined pipes
// leave no walls across the airway.
TriangleMesh clipInside(const TriangleMesh& mesh, const std::vector<Segment>& others)
{
    TriangleMesh out;
    // Every vertex is kept, even those of dropped triangles, so triangle indices stay valid
    // without remapping.
    out.positions = mesh.positions;
    out.normals = mesh.normals;
    for (const std::array<int, 3>& t : mesh.triangles) {
        const Vec3d centre = (mesh.positions[t[0]] + mesh.positions[t[1]] + mesh.positions[t[2]]) * (1.0 / 3.0);
        bool keep = true;
        for (const Segment& s : others) {
            bool inside = false;
            // A triangle is dropped only when its centre is more than 0.05 inside another
            // segment's radius and projects strictly between that segment's ends, so walls near
            // the joint's rim and beyond the ends remain.
            if (distanceToSegment(centre, s.from, s.to, inside) < s.radius - 0.05 && inside)
                keep = false;
        }
        if (keep)
            out.triangles.push_back(t);
    }
    return out;
}

} // namespace

TriangleMesh makeStraightPipe(double radius, double length, double behind)
{
    return straightSegment({0.0, 0.0, behind}, {0.0, 0.0, -length}, radius);
}

TriangleMesh makeEndCapPipe(double radius, double length, double behind)
{
    TriangleMesh m = makeStraightPipe(radius, length, behind);
    // The cap's centre and rim are appended as new vertices instead of reusing the pipe's last
    // ring, so their normals can face +Z, back up the pipe into the lumen.
    const int centre = static_cast<int>(m.positions.size());
    m.positions.push_back({0.0, 0.0, -length});
    m.normals.push_back({0.0, 0.0, 1.0});
    for (int s = 0; s < kSides; ++s) {
        const double a = 2.0 * kPi * s / kSides;
        m.positions.push_back({radius * std::cos(a), radius * std::sin(a), -length});
        m.normals.push_back({0.0, 0.0, 1.0});
    }
    for (int s = 0; s < kSides; ++s)
        m.triangles.push_back({centre, centre + 1 + s, centre + 1 + (s + 1) % kSides});
    return m;
}

TriangleMesh makeTorusPipe(double ringRadius, double radius, double arcDegrees, double behind)
{
    const double arc = arcDegrees * kPi / 180.0;
    // Rings follow the arc length: a 90-degree bend with ringRadius 10 is about 15.7 units long
    // and gets 8 bands.
    const int rings = std::max(1, static_cast<int>(std::ceil(arc * ringRadius / kRingSpacing)));
    auto centre = [&](double t) {
        const double phi = arc * t;
        // At t = 0 the centre is the origin and its tangent points along -Z, so the bend joins the
        // lead-in; y grows as phi turns.
        return Vec3d{0.0, ringRadius - ringRadius * std::cos(phi), -ringRadius * std::sin(phi)};
    };
    auto up = [&](double t) {
        const double phi = arc * t;
        // The up vector stays perpendicular to the tangent and to X: it is -Y at phi = 0 and -Z at
        // phi = 90 degrees.
        return Vec3d{0.0, -std::cos(phi), -std::sin(phi)};
    };
    // A length of 0 makes the lead-in run from z = behind to the origin, where the bend starts.
    TriangleMesh m = makeStraightPipe(radius, 0.0, behind);
    m.append(sweep(centre, [](double) { return Vec3d{1.0, 0.0, 0.0}; }, up, radius, rings, false));
    return m;
}

TriangleMesh makeBifurcation(double parentRadius, double parentLength, double childRadius, double childLength,
                             double angleDegrees, double behind)
{
    const double a = angleDegrees * kPi / 180.0;
    const Vec3d junction{0.0, 0.0, -parentLength};
    const Segment parent{{0.0, 0.0, behind}, junction, parentRadius};
    // The children leave the junction at angle a from -Z, one toward +Y and one toward -Y: 30
    // degrees gives (0, 0.5, -0.866) and (0, -0.5, -0.866).
    const Segment upper{junction, junction + Vec3d{0.0, std::sin(a), -std::cos(a)} * childLength, childRadius};
    const Segment lower{junction, junction + Vec3d{0.0, -std::sin(a), -std::cos(a)} * childLength, childRadius};
    // Each branch is clipped against the other two only, so its own lumen never removes its own
    // walls.
    TriangleMesh m = clipInside(straightSegment(parent.from, parent.to, parent.radius), {upper, lower});
    m.append(clipInside(straightSegment(upper.from, upper.to, upper.radius), {parent, lower}));
    m.append(clipInside(straightSegment(lower.from, lower.to, lower.radius), {parent, upper}));
    return m;
}

} // namespace zemora
