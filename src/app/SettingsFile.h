#pragma once
// "Settings.dat": the language the GUI starts with and the hardware mode. Written with its defaults when missing.
#include "interaction/control/HardwareMode.h"

#include <string>

namespace zemora {

struct LanguageDefault {
    std::string language = "en";
    std::string locale = "GB";
};

// Creates "<settingsFolder>Settings.dat" when it does not exist, then reads it with the layered definition loader
// (root `settings`, no signature) and takes its `language_default` element.
// An unreadable or malformed file is logged and left untouched; the defaults are returned.
LanguageDefault readOrCreateSettings(const std::string& settingsFolder);

// The `value` of the file's `hardware_mode` element ("auto", "required" or "off"). A missing file or element
// gives "auto"; an unknown value is logged and gives "auto".
HardwareModeSetting readHardwareModeSetting(const std::string& settingsFolder);

} // namespace zemora
