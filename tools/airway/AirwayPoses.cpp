#include "AirwayPoses.h"

#include <algorithm>
#include <cmath>

namespace zemora::airway {

namespace {

double smoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double bump(const Eigen::Vector3d& p, const Eigen::Vector3d& centre, double width)
{
    return std::exp(-(p - centre).squaredNorm() / (2.0 * width * width));
}

}  // namespace

std::array<Eigen::Vector3d, 3> poseOffsets(const AirwayTree& tree, const Branch& nearest, const Eigen::Vector3d& p,
                                           const Eigen::Vector3d& normal)
{
    const Branch* trachea = tree.find("Trachea");
    const Eigen::Vector3d cricoid = trachea ? trachea->mStart : Eigen::Vector3d::Zero();
    const Eigen::Vector3d carina = trachea ? trachea->mEnd : Eigen::Vector3d(0, -120, -15);
    const double glottisY = cricoid.y() + 14.0;

    std::array<Eigen::Vector3d, 3> out;
    // Heartbeat: the left atrium below the carina and the aortic arch over the left main bronchus push in.
    const Eigen::Vector3d atrium = carina + Eigen::Vector3d(12, -18, 12);
    const Eigen::Vector3d aorta = carina + Eigen::Vector3d(10, 22, 6);
    out[0] = normal * (1.3 * bump(p, atrium, 14.0) + 0.8 * bump(p, aorta, 10.0));

    // Breathing: below the cricoid the tree stretches away from it (the carina descends about 1 cm) and the
    // bronchi widen.
    const double lower = smoothStep(cricoid.y(), cricoid.y() - 30.0, p.y());
    Eigen::Vector3d breath = (p - cricoid).cwiseProduct(Eigen::Vector3d(0.06, 0.08, 0.06)) * lower;
    if (nearest.mRegion == Region::Bronchus) {
        const Eigen::Vector3d centre = nearest.pointAt(nearest.parameterOf(p));
        breath += (p - centre) * 0.1;
    }
    out[1] = breath;

    // Swallowing: the larynx rises and moves forward; the epiglottis folds back; the vocal folds meet.
    const double larynx = smoothStep(cricoid.y() - 40.0, cricoid.y(), p.y()) *
                          (1.0 - smoothStep(glottisY + 45.0, glottisY + 70.0, p.y()));
    Eigen::Vector3d swallow = Eigen::Vector3d(0, 12, 4) * larynx;
    const double epiglottis = smoothStep(glottisY + 25.0, glottisY + 45.0, p.y()) *
                              (1.0 - smoothStep(glottisY + 55.0, glottisY + 65.0, p.y())) *
                              smoothStep(cricoid.z(), cricoid.z() + 6.0, p.z());
    swallow += Eigen::Vector3d(0, -4, -7) * epiglottis;
    const double folds = 1.0 - smoothStep(0.0, 5.0, std::abs(p.y() - glottisY));
    swallow.x() -= (p.x() - cricoid.x()) * 0.85 * folds * (1.0 - smoothStep(8.0, 11.0, std::abs(p.x())));
    out[2] = swallow;
    return out;
}

}  // namespace zemora::airway
