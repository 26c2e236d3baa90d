#pragma once
// The Squishiness Editor's logic: one zone selected over all squish zones of the lesson's models, its value
// changed in steps of 0.05 and kept within [0, 5], and the read-out listing every model, material and zone.
#include "content/SceneDefinition.h"
#include "interaction/tools/ToolKeys.h"

#include <string>
#include <vector>

namespace zemora {

class SquishinessEditor {
public:
    static constexpr float kStep = 0.05f;
    static constexpr float kMaxValue = 5.0f;

    // W/Up one zone back, S/Down one forward, A/Left and D/Right change the value; false for any other key.
    bool key(const KeyChord& chord);
    // Applies the pending selection steps and change to `models` (the lesson's placements, whose zone values are
    // edited in place) and returns the read-out. Without any zone there is nothing to select: the read-out is
    // empty and nothing changes.
    std::string refresh(std::vector<ModelPlacement>& models);

    int selected() const { return mSelected; }
    void reset() { *this = SquishinessEditor(); }

private:
    int mSelected = 0;
    int mPendingSteps = 0;
    float mPendingChange = 0.0f;
};

int squishZoneCount(const std::vector<ModelPlacement>& models);

} // namespace zemora
