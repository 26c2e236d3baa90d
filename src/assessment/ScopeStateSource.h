// Where the serializer thread reads the scope from: the scope model's published tube state, copied under the
// scope model's own lock. The simulation layer implements it; tests use a scripted source.
#pragma once

#include <vector>

#include "assessment/RecordingTypes.h"

namespace zemora {

struct ScopeRecordingState {
    RecordedVector tipPosition;
    RecordedQuaternion tipOrientation;
    RecordedQuaternion entryOrientation;
    std::vector<Vector3> points;  // the tube centre line, converted from double to float
    float length = 0.0f;
    float insertion = 0.0f;
    float bend = 0.0f;
    float rotation = 0.0f;
};

class ScopeStateSource {
public:
    virtual ~ScopeStateSource() = default;
    // Copies the published state; false when there is no scope (the frame is then recorded without state).
    // Called from the serializer thread.
    virtual bool getRecordingState(ScopeRecordingState& state) = 0;
};

}  // namespace zemora
