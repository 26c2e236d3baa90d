// The displayed tube as the deformer sees it: sample points one length unit apart from the distal end backwards,
// in one mesh's local space. Parameter u is a fractional sample index (0 is the tip).
#pragma once

#include <vector>

#include "sim/Vec3d.h"

namespace zemora {

struct TubeSample {
    Vec3d position;
    Vec3d tangent;  // unit, pointing towards the tip
    Vec3d side, up; // the sample frame's second and third axes
};

class TubePolyline {
public:
    void assign(std::vector<TubeSample> samples);
    int size() const { return static_cast<int>(mSamples.size()); }
    const TubeSample& sample(int i) const { return mSamples[i]; }

    // The parameter of the polyline point nearest to p; with `around` >= 0 only segments within a few units of it
    // are searched (the answer moves little between relaxation rounds).
    double nearestParameter(const Vec3d& p, double around = -1.0) const;
    Vec3d pointAt(double u) const;
    Vec3d tangentAt(double u) const;
    // The interpolated frame axes at u (not renormalised: the offsets they carry are small).
    Vec3d sideAt(double u) const;
    Vec3d upAt(double u) const;

private:
    Vec3d interpolate(double u, Vec3d TubeSample::*member) const;

    std::vector<TubeSample> mSamples;
};

} // namespace zemora
