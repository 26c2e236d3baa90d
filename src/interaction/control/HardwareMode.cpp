#include "interaction/control/HardwareMode.h"

namespace zemora {

namespace {

struct Name {
    HardwareModeSetting setting;
    const char* text;
};
constexpr Name kNames[] = {
    {HardwareModeSetting::Auto, "auto"},
    {HardwareModeSetting::Required, "required"},
    {HardwareModeSetting::Off, "off"},
};

} // namespace

bool parseHardwareModeSetting(const std::string& text, HardwareModeSetting& setting)
{
    for (const Name& name : kNames)
        if (text == name.text) {
            setting = name.setting;
            return true;
        }
    return false;
}

const char* hardwareModeSettingName(HardwareModeSetting setting)
{
    for (const Name& name : kNames)
        if (name.setting == setting)
            return name.text;
    return "auto";
}

bool HardwareMode::isOn() const
{
    if (mForced)
        return mForcedOn;
    switch (mSetting) {
    case HardwareModeSetting::Required: return true;
    case HardwareModeSetting::Auto: return mHandsetFound;
    case HardwareModeSetting::Off: return false;
    }
    return false;
}

void HardwareMode::force(bool on)
{
    mForced = true;
    mForcedOn = on;
}

} // namespace zemora
