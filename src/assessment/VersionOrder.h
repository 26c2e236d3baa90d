// Ordering of release versions, part by part (major, minor, patch, build); the suffix does not count.
#pragma once

#include "content/Version.h"

namespace zemora {

// Negative, zero or positive as a is below, equal to or above b.
int compareVersions(const Version& a, const Version& b);

// All four parts zero: "no version given".
bool isUnsetVersion(const Version& v);

}  // namespace zemora
