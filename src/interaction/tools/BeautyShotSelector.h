#pragma once
// The Beauty Shot Selector's logic: the camera position and roll of the withdrawn start and the target it looks
// at, moved with the keys and copied as the lesson's withdrawn element.
#include "content/LessonDefinition.h"
#include "interaction/tools/ToolKeys.h"

#include <string>

namespace zemora {

class BeautyShotSelector {
public:
    static constexpr float kStep = 1.0f;
    static constexpr float kShiftStep = 20.0f;

    // From the lesson's scope view at lesson load; a lesson without a withdrawn start starts at the origin.
    void setFrom(const ScopeViewSettings& view);
    // The movement keys move the camera (with Ctrl the target) along one axis, Q/comma and E/period roll, Home
    // puts the target at the origin; false for any other key.
    bool key(const KeyChord& chord);
    std::string fragment() const;

    const Vector3& camera() const { return mCamera; }
    float roll() const { return mRoll; }
    const Vector3& target() const { return mTarget; }

private:
    Vector3 mCamera;
    float mRoll = 0.0f;
    Vector3 mTarget;
};

} // namespace zemora
