#pragma once
// Whether the handset is the only way to drive the scope ("hardware mode"), as chosen in "Settings.dat":
// - "auto" (the default): on once a handset has been connected since start-up, so a machine without one is
//   driven by mouse, keyboard and joystick, and the unplugged message only follows a handset that was lost;
// - "required": on from start-up, for training rooms built around the handset;
// - "off": never on.
// The service code switches it off for the rest of the run, whatever the setting.
#include <string>

namespace zemora {

enum class HardwareModeSetting { Auto, Required, Off };

// "auto", "required" or "off"; false (and `setting` untouched) for anything else.
bool parseHardwareModeSetting(const std::string& text, HardwareModeSetting& setting);
const char* hardwareModeSettingName(HardwareModeSetting setting);

class HardwareMode {
public:
    explicit HardwareMode(HardwareModeSetting setting) : mSetting(setting) {}

    bool isOn() const;
    HardwareModeSetting setting() const { return mSetting; }
    // A handset has connected (called each frame while one is).
    void handsetFound() { mHandsetFound = true; }
    // From now on on or off whatever happens; the service code switches it off.
    void force(bool on);

private:
    HardwareModeSetting mSetting;
    bool mHandsetFound = false;
    bool mForced = false;
    bool mForcedOn = false;
};

} // namespace zemora
