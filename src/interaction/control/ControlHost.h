#pragma once
// What scope control needs from the application: hardware mode, which lives as long as the program (scenes are
// rebuilt; a handset found and the choice made with the service code are kept).
#include "interaction/control/HardwareMode.h"

namespace zemora {

class ControlHost {
public:
    virtual ~ControlHost() = default;
    // True while the handset is the only way to drive the scope.
    virtual bool isHardwareMode() const = 0;
    // Switches hardware mode on or off for the rest of the run (the service code switches it off).
    virtual void setHardwareMode(bool hardware) = 0;
    // A handset is connected: in "auto" hardware mode turns on.
    virtual void handsetFound() = 0;
    // False when the settings switch hardware mode off: the handset is not expected at all.
    virtual bool isHandsetWanted() const = 0;
};

// The mode held by its user, for hosts that keep none of their own: "required" unless told otherwise.
class LocalControlHost : public ControlHost {
public:
    explicit LocalControlHost(HardwareModeSetting setting = HardwareModeSetting::Required) : mMode(setting) {}
    bool isHardwareMode() const override { return mMode.isOn(); }
    void setHardwareMode(bool hardware) override { mMode.force(hardware); }
    void handsetFound() override { mMode.handsetFound(); }
    bool isHandsetWanted() const override { return mMode.setting() != HardwareModeSetting::Off; }

private:
    HardwareMode mMode;
};

} // namespace zemora
