// The global configuration "Zemora.config": camera clipping, GUI opacity and slider step, the point-of-interest
// camera transition and the scaling of every input path.
#pragma once

#include <string>

class TiXmlElement;

namespace zemora {

struct OrbitInputScaling {
    float zoom = 1.0f;
    float rotate = 1.0f;
};

struct ScopeInputScaling {
    float move = 1.0f;
    float rotate = 1.0f;
    float bend = 1.0f;
};

struct GlobalConfig {
    float nearClip = 0.01f;
    float farClip = 10000.0f;
    float guiOpacity = 0.9f;
    float guiSliderStep = 0.1f;
    float poiTransitionTime = 2.5f;
    float poiTransitionBounce = 0.05f;
    OrbitInputScaling mouseOrbit;
    ScopeInputScaling mouseScope;
    ScopeInputScaling hidScope;
    OrbitInputScaling keyboardOrbit;
    ScopeInputScaling keyboardScope;
    float highSpeedMultiplier = 10.0f;
    // The handset's haptic output range; no key of the file sets them.
    float hapticOutputMin = 0.0f;
    float hapticOutputMax = 1.2f;
};

constexpr const char* kGlobalConfigFile = "Zemora.config";

// Resets the configuration to its defaults and reads "<folder>/Zemora.config" (signed; "" is the working folder).
// False when the file could not be loaded: the caller tells the user ("Missing Zemora.config, GUI will be
// transparent") and the defaults stay in force.
bool loadGlobalConfig(GlobalConfig& config, const std::string& folder = "");

// Reads an already loaded `config` element over the current values.
void readGlobalConfig(GlobalConfig& config, const TiXmlElement* root);

}  // namespace zemora
