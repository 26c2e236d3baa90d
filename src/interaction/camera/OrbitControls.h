// The orbit camera's distance and angles, driven by held keys and a joystick, and the orientation of its target
// node that those angles give.
#pragma once

#include <vector>

#include "interaction/camera/CameraGeometry.h"

namespace zemora {

struct OrbitKeys {
    bool up = false;    // W or Up arrow
    bool down = false;  // S or Down arrow
    bool left = false;  // A or Left arrow
    bool right = false; // D or Right arrow
    bool zoomOut = false;  // minus or keypad minus
    bool zoomIn = false;   // equals or keypad plus
    bool shift = false;
};

struct OrbitJoystick {
    bool present = false;
    double axis0 = 0.0;  // responses of axes 0 and 1, -1 to 1
    double axis1 = 0.0;
    bool levelPitch = false;  // button 3
    double zoomExponent = 0.0;  // sum of the zoom buttons' contributions (0: -1, 1: +1, 4: -0.3, 5: +0.3)
};

// A present joystick's steering from the responses of its axes 0 and 1 and the buttons held.
OrbitJoystick orbitJoystick(double axis0, double axis1, const std::vector<bool>& buttons);

struct OrbitScaling {
    double rotate = 1.0;
    double zoom = 1.0;
};

class OrbitControls {
public:
    static constexpr double kInitialDistance = 100.0;
    static constexpr double kShiftFactor = 3.0;
    static constexpr double kJoystickRate = 128.0;
    static constexpr double kShortestStep = 0.001;

    double distance = kInitialDistance;  // from the target, at least 0
    double yaw = 0.0;                    // degrees
    double pitch = 0.0;                  // degrees, within [-90, 90]
    double zoomGain = 100.0;
    double rotateGain = 20.0;

    // One frame of key and joystick control over `dt` seconds (at least a millisecond is taken).
    void update(double dt, const OrbitKeys& keys, const OrbitScaling& keyboard, const OrbitJoystick& joystick);
    // Relative changes (the mouse): added, then clamped.
    void add(double distanceChange, double yawChange, double pitchChange);
    // The mouse wheel outside scope control: the distance times `factor` (ignored unless finite and positive).
    void scaleDistance(double factor);
    void reset(double newDistance, double newYaw, double newPitch);

    // The target node's orientation: the lesson's orbit orientation, pitched about its X axis and then yawed
    // about its Y axis (both axes taken in world space).
    Quatd targetOrientation(const Quatd& orbitOrientation) const;
    // The camera node's position in the target node's space.
    Vec3d cameraOffset() const { return {0.0, 0.0, distance}; }

private:
    void clamp();
};

} // namespace zemora
