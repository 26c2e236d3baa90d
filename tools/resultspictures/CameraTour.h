#pragma once
// A scope camera driven along the airway's centre lines from the trachea into segments one after the other:
// down to where a segment leaves its parent, a look into it along its axis, back up only as far as the branch
// the next one leaves from. The insertion depth is the way travelled along the centre lines below the trachea's
// start plus the length of the upper airway.
#include "assessment/CentreLines.h"
#include "assessment/MetricInputs.h"

#include <functional>
#include <string>
#include <vector>

namespace zemora {

struct PathPace {
    float speed = 25.0f;        // along the centre lines, per second
    double lookSeconds = 0.8;   // held looking into each segment
    float upperAirway = 145.0f; // depth at the trachea's start
};

class CameraTour {
public:
    using Frame = std::function<void(double now, const ScopeFrameState& scope)>;
    CameraTour(const CentreLines& lines, PathPace pace, Frame frame);

    // From outside the patient to the trachea's start.
    void enter();
    void inspect(const std::string& segment);
    // Back to the trachea's start and out.
    void withdraw();
    // Wall touches (degrees) while moving from now on; 0 for none.
    void setTouch(float degrees) { mTouch = degrees; }
    double now() const { return mNow; }

private:
    std::vector<int> chain(int branch) const;
    void moveTo(const Vector3& target, float depth, const Vector3& view);
    void emit(const Vector3& eye, const Vector3& view, float depth);

    const CentreLines& mLines;
    PathPace mPace;
    Frame mFrame;
    double mNow = 0.0;
    std::vector<int> mChain;  // the branches from the trachea down to where the camera is
    Vector3 mEye;
    Vector3 mView{0.0f, -1.0f, 0.0f};
    float mDepth = 0.0f;
    float mTouch = 0.0f;
};

}  // namespace zemora
