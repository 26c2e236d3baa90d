#include "interaction/camera/OrbitControls.h"

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {

double radians(double degrees) { return degrees * M_PI / 180.0; }

} // namespace

OrbitJoystick orbitJoystick(double axis0, double axis1, const std::vector<bool>& buttons)
{
    const auto held = [&buttons](size_t i) { return i < buttons.size() && buttons[i]; };
    OrbitJoystick stick;
    stick.present = true;
    stick.axis0 = axis0;
    stick.axis1 = axis1;
    stick.levelPitch = held(3);
    static const struct {
        size_t button;
        double zoom;
    } zoomButtons[] = {{0, -1.0}, {1, 1.0}, {4, -0.3}, {5, 0.3}};
    for (const auto& z : zoomButtons)
        if (held(z.button))
            stick.zoomExponent += z.zoom;
    return stick;
}

void OrbitControls::update(double dt, const OrbitKeys& keys, const OrbitScaling& keyboard,
                           const OrbitJoystick& joystick)
{
    const double h = std::max(dt, kShortestStep);
    if (!std::isfinite(h))
        return;
    const double turn = keyboard.rotate * rotateGain;
    const double zoom = keyboard.zoom * zoomGain;
    double pitchRate = 0.0, yawRate = 0.0, zoomRate = 0.0;
    if (keys.up)
        pitchRate = turn;
    if (keys.down)
        pitchRate -= turn;
    if (keys.left)
        yawRate = -turn;
    if (keys.right)
        yawRate += turn;
    if (keys.zoomOut)
        zoomRate = zoom;
    if (keys.zoomIn)
        zoomRate -= zoom;
    if (keys.shift) {
        yawRate *= kShiftFactor;
        pitchRate *= kShiftFactor;
    }
    distance += zoomRate * h;
    yaw += yawRate * h;
    pitch += pitchRate * h;

    if (joystick.present) {
        yaw += joystick.axis1 * kJoystickRate * h;
        pitch -= joystick.axis0 * kJoystickRate * h;
        if (joystick.levelPitch)
            pitch = 0.0;
        distance *= std::exp(joystick.zoomExponent * h);
    }
    clamp();
}

void OrbitControls::add(double distanceChange, double yawChange, double pitchChange)
{
    if (!std::isfinite(distanceChange) || !std::isfinite(yawChange) || !std::isfinite(pitchChange))
        return;
    distance += distanceChange;
    yaw += yawChange;
    pitch += pitchChange;
    clamp();
}

void OrbitControls::scaleDistance(double factor)
{
    if (factor > 0.0 && std::isfinite(factor))
        distance *= factor;
}

void OrbitControls::reset(double newDistance, double newYaw, double newPitch)
{
    if (!std::isfinite(newDistance) || !std::isfinite(newYaw) || !std::isfinite(newPitch))
        newDistance = kInitialDistance, newYaw = newPitch = 0.0;
    distance = newDistance;
    yaw = newYaw;
    pitch = newPitch;
    clamp();
}

void OrbitControls::clamp()
{
    distance = std::max(distance, 0.0);
    pitch = std::clamp(pitch, -90.0, 90.0);
}

Quatd OrbitControls::targetOrientation(const Quatd& o) const
{
    // A world-space rotation applies on the left.
    const Quatd pitched = Quatd::fromAxisAngle(o.xAxis(), radians(-pitch)) * o;
    return normalised(Quatd::fromAxisAngle(o.yAxis(), radians(yaw)) * pitched);
}

} // namespace zemora
