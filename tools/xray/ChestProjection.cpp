#include "ChestProjection.h"

#include <algorithm>
#include <cmath>

namespace zemora::xray {

namespace {

// Linear attenuation per millimetre relative to empty space; the lungs and the airway take away the tissue
// their air replaces.
constexpr double kSoftTissue = 0.0095;
constexpr double kLungAir = -0.0090;
constexpr double kHeart = 0.0045;
constexpr double kBone = 0.030;
constexpr double kSpine = 0.016;
// The airway shows through the spine and the mediastinum as a dark column, as the air of the trachea does.
constexpr double kAirwayAir = -0.0300;

// The attenuation shown white.
constexpr double kDensest = 3.1;

struct Ellipsoid {
    Eigen::Vector3d centre;
    Eigen::Vector3d semiAxes;
    double attenuation;
};

// The chord through the ellipsoid along the beam at the detector point (u, v).
double chord(const Ellipsoid& e, View view, double u, double v)
{
    const double du = view == View::Frontal ? (u - e.centre.x()) / e.semiAxes.x() : (u - e.centre.z()) / e.semiAxes.z();
    const double dv = (v - e.centre.y()) / e.semiAxes.y();
    const double inside = 1.0 - du * du - dv * dv;
    if (inside <= 0.0)
        return 0.0;
    const double depth = view == View::Frontal ? e.semiAxes.z() : e.semiAxes.x();
    return 2.0 * depth * std::sqrt(inside);
}

double segmentDistance(const Eigen::Vector2d& p, const Eigen::Vector2d& a, const Eigen::Vector2d& b, double& t)
{
    const Eigen::Vector2d ab = b - a;
    const double lengthSquared = ab.squaredNorm();
    t = lengthSquared > 0.0 ? std::clamp((p - a).dot(ab) / lengthSquared, 0.0, 1.0) : 0.0;
    return (p - (a + ab * t)).norm();
}

Eigen::Vector2d project(const Eigen::Vector3d& p, View view)
{
    // Frontal: the patient's left on the viewer's right, as a radiograph taken back to front is read. Lateral:
    // the front of the patient on the viewer's left.
    return view == View::Frontal ? Eigen::Vector2d(p.x(), p.y()) : Eigen::Vector2d(-p.z(), p.y());
}

// Bone bands that only the frontal view shows apart: ribs curving down and out from the spine, and the clavicles.
double frontalBones(double x, double y, const Eigen::Vector3d& carina)
{
    const double dx = std::abs(x - carina.x());
    const double top = carina.y() + 62.0;
    double bone = 0.0;
    for (int rib = 0; rib < 10; ++rib) {
        if (dx < 22.0 || dx > 150.0 - rib * 2.0)
            continue;
        const double s = (dx - 22.0) / 128.0;
        const double centre = top - rib * 21.0 + 26.0 * s - 64.0 * s * s;
        const double half = 3.0 + 1.5 * s;
        const double d = std::abs(y - centre);
        if (d < half)
            bone += 8.0 * std::sqrt(1.0 - (d / half) * (d / half));
    }
    if (dx > 15.0 && dx < 140.0) {
        const double centre = carina.y() + 96.0 + 0.12 * (dx - 15.0);
        const double d = std::abs(y - centre);
        if (d < 6.0)
            bone += 14.0 * std::sqrt(1.0 - (d / 6.0) * (d / 6.0));
    }
    return bone * kBone;
}

} // namespace

Radiograph projectChest(const airway::AirwayTree& tree, View view, int size, double fieldMm)
{
    const airway::Branch* trachea = tree.find("Trachea");
    const Eigen::Vector3d carina = trachea ? trachea->mEnd : Eigen::Vector3d::Zero();
    const std::vector<Ellipsoid> chest = {
        {carina + Eigen::Vector3d(0, -45, 0), {165, 215, 115}, kSoftTissue},
        {carina + Eigen::Vector3d(-72, -40, -5), {60, 118, 82}, kLungAir},
        {carina + Eigen::Vector3d(70, -45, -5), {55, 112, 80}, kLungAir},
        {carina + Eigen::Vector3d(18, -100, 35), {68, 55, 55}, kHeart},
        {carina + Eigen::Vector3d(0, -40, -70), {17, 260, 17}, kSpine},
    };

    Radiograph out;
    out.width = out.height = size;
    out.grey.resize(size_t(size) * size_t(size));
    const double mmPerPixel = fieldMm / size;
    const Eigen::Vector2d centre = project(carina, view) + Eigen::Vector2d(0, -40);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const Eigen::Vector2d p = centre + Eigen::Vector2d((column + 0.5 - size / 2.0) * mmPerPixel,
                                                               (size / 2.0 - row - 0.5) * mmPerPixel);
            const double u = view == View::Frontal ? p.x() : -p.x();
            double attenuation = 0.0;
            for (const Ellipsoid& e : chest)
                attenuation += e.attenuation * chord(e, view, u, p.y());
            if (view == View::Frontal)
                attenuation += frontalBones(p.x(), p.y(), carina);
            // The airway's air: a round tube seen from the side is a chord of its radius.
            for (const airway::Branch& b : tree.mBranches) {
                double t = 0.0;
                const double d = segmentDistance(p, project(b.mStart, view), project(b.mEnd, view), t);
                const double r = b.radiusAt(t);
                if (d < r)
                    attenuation += kAirwayAir * 2.0 * std::sqrt(r * r - d * d);
            }
            // The film's density follows the logarithm of the exposure, so the grey level is linear in the
            // attenuation up to the densest path (spine behind the heart); a little grain keeps it from looking drawn.
            const unsigned grain = (unsigned(row) * 73856093u) ^ (unsigned(column) * 19349663u);
            const double noise = ((grain % 1000u) / 1000.0 - 0.5) * 0.03;
            const double shade = std::clamp(attenuation / kDensest + noise, 0.0, 1.0);
            out.grey[size_t(row) * size_t(size) + size_t(column)] = std::uint8_t(std::lround(255.0 * std::pow(shade, 1.2)));
        }
    }
    return out;
}

} // namespace zemora::xray
