// Synthetic airway meshes for tests and benchmarks. Every one starts at the origin and runs along -Z (the
// direction the tube advances from an identity anchor pose); normals point into the lumen.
#pragma once

#include "sim/TriangleMesh.h"

namespace zemora {

// A straight pipe of radius `radius` from z = `behind` to z = -length, both ends open.
TriangleMesh makeStraightPipe(double radius, double length, double behind);
// The same pipe closed by a flat cap at z = -length.
TriangleMesh makeEndCapPipe(double radius, double length, double behind);
// A straight lead-in from z = `behind` to the origin, then a torus pipe: its centre line follows the circle of
// radius `ringRadius` in the YZ plane, tangent to -Z at the origin and turning towards +Y, for `arcDegrees`.
TriangleMesh makeTorusPipe(double ringRadius, double radius, double arcDegrees, double behind);
// A parent pipe down to z = -parentLength that splits into two children turned by +-angle about X.
TriangleMesh makeBifurcation(double parentRadius, double parentLength, double childRadius, double childLength,
                             double angleDegrees, double behind);

} // namespace zemora
