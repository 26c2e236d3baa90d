#include "assessment/VersionOrder.h"

namespace zemora {

int compareVersions(const Version& a, const Version& b)
{
    const int left[] = {a.major, a.minor, a.patch, a.build};
    const int right[] = {b.major, b.minor, b.patch, b.build};
    for (int i = 0; i < 4; ++i)
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    return 0;
}

bool isUnsetVersion(const Version& v) { return v.major == 0 && v.minor == 0 && v.patch == 0 && v.build == 0; }

}  // namespace zemora
