// A scope definition file: the tube, its tip sensing and haptics, the camera and its overlay, the tube's visual
// facade and the handset button functions, with the values derived from them.
#pragma once

#include <array>
#include <string>

#include "content/ContentServices.h"
#include "content/MathTypes.h"

class TiXmlElement;

namespace zemora {

struct ScopeViewSettings;

struct ButtonFunctions {
    bool assigned = false;
    std::string first;
    std::string second;
};

struct ScopeDefinition {
    bool loaded = false;
    std::string name = "<unnamed scope>";
    std::string description;
    std::string image;

    float fullTubeLength = 500.0f;
    float neckLength = 36.0f;
    float tipLength = 2.0f;
    float segmentLength = 4.0f;
    float diameter = 4.0f;
    float radius = 2.0f;
    float maxBendUp = 90.0f;
    float maxBendDown = 90.0f;
    float bendSluggishness = 1.0f;
    float bodyFlexibility = 40.0f;
    float neckFlexibility = 10.0f;
    float transitionLength = 10.0f;  // body plus neck transition length
    float tipSampleLength = 10.0f;
    float tipPressureThreshold = 40.0f;
    float tipNoRepeatDistance = 10.0f;
    float hapticPressureMin = 5.0f;
    float hapticPressureMax = 1000.0f;
    float hapticNoRepeatDistance = 2.0f;
    int hapticPulseDuration = 0;

    float fieldOfView = 90.0f;  // degrees, vertical
    Vector3 cameraPosition;
    Vector3 lightPosition;
    Colour lightColour{1.0f, 1.0f, 1.0f, 1.0f};
    float lightRange = 10000.0f;
    float lightConstant = 1.0f;
    float lightLinear = 0.001f;
    float lightQuadratic = 0.001f;
    std::string overlayMask;
    std::string borderTop;
    std::string borderBottom;
    std::string borderLeft;
    std::string borderRight;
    bool borderEnabled = false;
    float borderTiles = 1.0f;
    float aspectRatio = 1.0f;
    bool postProcessing = true;

    int facadeSides = 20;
    int facadeDivisions = 60;
    float facadeSubSectionLength = 100.0f;
    std::string facadeMaterial;

    std::array<ButtonFunctions, 5> buttons;

    // The session's camera values, drawn from the lesson's value and random range when the scope has a camera.
    float sessionFocus = 0.0f;
    float sessionWhiteBalance = 0.0f;
};

// Where the installation keeps its scope definitions, relative to the simulator's folder.
constexpr const char* kScopeFolder = "../../media/scopes/";

// A uniform integer generator in [0, RAND_MAX], std::rand by default.
using RandomGenerator = int (*)();

// Back to the defaults, stopping the simulation and discarding the recording first (done before every lesson).
void resetScopeDefinition(ScopeDefinition& scope, const ContentServices& services);

// Reads "<scopeFolder>/<name>" (signed) over the current values; rejects values that would break the simulation
// with an error line. The lesson's view settings give the focus and white-balance ranges.
bool loadScopeDefinition(ScopeDefinition& scope, const std::string& scopeFolder, const std::string& name,
                         const ScopeViewSettings& lessonView, RandomGenerator random = nullptr);

// Reads an already loaded `scope` element over the current values.
void readScopeDefinition(ScopeDefinition& scope, const TiXmlElement* root, const ScopeViewSettings& lessonView,
                         RandomGenerator random = nullptr);

// A uniform number in [-range, +range] from one draw of the generator.
float randomOffset(float range, RandomGenerator random);

}  // namespace zemora
