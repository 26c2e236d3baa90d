#include "interaction/tools/BeautyShotSelector.h"

#include "interaction/tools/ToolFragments.h"

namespace zemora {

void BeautyShotSelector::setFrom(const ScopeViewSettings& view)
{
    mCamera = view.cameraPosition;
    mRoll = view.cameraRoll;
    mTarget = view.target;
}

bool BeautyShotSelector::key(const KeyChord& chord)
{
    using namespace toolkey;
    const float step = chord.shift ? kShiftStep : kStep;
    if (const KeyStep move = movementKey(chord.code); move.axis >= 0) {
        Vector3& point = chord.ctrl ? mTarget : mCamera;
        float* axes[3] = {&point.x, &point.y, &point.z};
        *axes[move.axis] += step * float(move.direction);
        return true;
    }
    switch (chord.code) {
    case kQ:
    case kComma: mRoll -= step; return true;
    case kE:
    case kPeriod: mRoll += step; return true;
    case kHome: mTarget = Vector3{}; return true;
    default: return false;
    }
}

std::string BeautyShotSelector::fragment() const
{
    return withdrawnFragment(mCamera, mRoll, mTarget);
}

} // namespace zemora
