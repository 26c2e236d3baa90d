/*
 * Fills a ScopeDefinition from the XML of a scope file, reading each section over the values
 * already held, so anything absent keeps its current value. readScopeDefinition walks the root in
 * a fixed order (names, tube, camera, facade, controls) and marks the definition loaded at the
 * end; loadScopeDefinition only adds loading the document first. Values that must lie in a range
 * go through readChecked, which logs and keeps the old value. Derived values such as the radius,
 * the combined transition length and the border flag are recomputed from what was read.
 */
#include "content/ScopeDefinition.h"

#include <tinyxml.h>

#include <cstdlib>
#include <type_traits>

#include "content/DefinitionLoader.h"
#include "content/LessonDefinition.h"
#include "content/ValueReaders.h"
#include "platform/Log.h"

namespace zemora {

namespace {

constexpr float kMaxFieldOfView = 179.9f;

// A missing parent yields null, and every reader treats a null element as missing, so an absent
// section leaves all its fields unchanged.
const TiXmlElement* child(const TiXmlElement* e, const char* name) { return e ? e->FirstChildElement(name) : nullptr; }

// Reads a value the simulation cannot work with unless `valid` holds; an invalid one is reported and not stored.
template <typename T, typename Valid>
void readChecked(const TiXmlElement* e, const char* attribute, T& dest, Valid valid, const char* rule,
                 const std::string& scopeName)
{
    T value = dest;
    int status = kMissing;
    // The type picks the reader at compile time: int uses readInt and any other T goes to
    // readFloat, so T must be int or float.
    if constexpr (std::is_same_v<T, int>)
        status = readInt(e, attribute, value);
    else
        status = readFloat(e, attribute, value);
    // A missing or malformed attribute leaves dest untouched. A null e gives kMissing, so e is
    // dereferenced only in the log call after a successful read.
    if (status != kRead)
        return;
    if (!valid(value)) {
        logFormat("ERROR: scope \"%s\": %s \"%s\" must be %s; the default is kept.", scopeName.c_str(), e->Value(),
                  attribute, rule);
        return;
    }
    dest = value;
}

bool positive(float v) { return v > 0.0f; }

// Accepts a single positive number or "w/h": "16/9" gives about 1.778 and "1.5" gives 1.5, while
// "0/9", "4/" or "wide" return current unchanged. parseDouble also rejects trailing text, so
// "16/9px" keeps current.
float parseRatio(const std::string& text, float current)
{
    const size_t slash = text.find('/');
    double left = 0.0, right = 0.0;
    if (slash == std::string::npos)
        return parseDouble(text, left) && left > 0.0 ? static_cast<float>(left) : current;
    // A zero or negative side gives no usable picture shape, so the ratio stays as it was.
    if (!parseDouble(text.substr(0, slash), left) || !parseDouble(text.substr(slash + 1), right) || left <= 0.0 ||
        right <= 0.0)
        return current;
    return static_cast<float>(left / right);
}

void readTube(const TiXmlElement* tube, ScopeDefinition& s)
{
    const TiXmlElement* length = child(tube, "length");
    readChecked(length, "full_tube", s.fullTubeLength, positive, "above 0", s.name);
    readChecked(length, "segment", s.segmentLength, positive, "above 0", s.name);
    // Neck and tip are read into locals and stored only as a pair, because each is valid only
    // relative to the other. Neck 30 with tip 3 is stored, while neck 2 with tip 5 keeps both old
    // values.
    float neck = s.neckLength, tip = s.tipLength;
    readFloat(length, "neck", neck);
    readFloat(length, "tip", tip);
    if (neck > tip && tip >= 0.0f) {
        s.neckLength = neck;
        s.tipLength = tip;
    } else if (length && (length->Attribute("neck") || length->Attribute("tip"))) {
        logFormat("ERROR: scope \"%s\": the neck (%g) must be longer than the tip (%g); the defaults are kept.",
                  s.name.c_str(), neck, tip);
    }
    // The radius is recomputed as half of whichever diameter is kept. A diameter of 6 gives radius
    // 3, and a rejected one leaves the pair consistent.
    float diameter = s.diameter;
    readChecked(child(tube, "diameter"), "value", diameter, positive, "above 0", s.name);
    s.diameter = diameter;
    s.radius = diameter * 0.5f;
    const TiXmlElement* bend = child(tube, "max_bend");
    readFloat(bend, "up", s.maxBendUp);
    readFloat(bend, "down", s.maxBendDown);
    readFloat(bend, "sluggishness", s.bendSluggishness);
    if (const TiXmlElement* flex = child(tube, "flexibility")) {
        readFloat(flex, "body", s.bodyFlexibility);
        readFloat(flex, "neck", s.neckFlexibility);
        // Both parts default to 0 here, not to the current sum. Giving only body_transition_length
        // 6 sets transitionLength to 6, and giving 6 and 4 sets 10. Without a flexibility element
        // the sum keeps its value.
        float body = 0.0f, neckTransition = 0.0f;
        readFloat(flex, "body_transition_length", body);
        readFloat(flex, "neck_transition_length", neckTransition);
        s.transitionLength = body + neckTransition;
    }
    const TiXmlElement* tipCollision = child(tube, "tip_collision");
    readFloat(tipCollision, "tip_sample_length", s.tipSampleLength);
    readFloat(tipCollision, "pressure_threshold", s.tipPressureThreshold);
    readFloat(tipCollision, "no_repeat_distance", s.tipNoRepeatDistance);
    const TiXmlElement* haptic = child(tube, "haptic_collision");
    readFloat(haptic, "pressure_min", s.hapticPressureMin);
    readFloat(haptic, "pressure_max", s.hapticPressureMax);
    readFloat(haptic, "no_repeat_distance", s.hapticNoRepeatDistance);
    readInt(haptic, "pulse_duration", s.hapticPulseDuration);
}

void readCamera(const TiXmlElement* camera, ScopeDefinition& s)
{
    float fov = s.fieldOfView;
    readChecked(child(camera, "fov"), "value", fov, positive, "above 0", s.name);
    // The clamp comes after the positive check: 200 becomes 179.9, while 0 or -5 is rejected and
    // the old value kept.
    s.fieldOfView = fov > kMaxFieldOfView ? kMaxFieldOfView : fov;
    readVector3(child(camera, "position"), s.cameraPosition);
    readVector3(child(camera, "light_position"), s.lightPosition);
    readColour(child(camera, "light_color"), s.lightColour);
    const TiXmlElement* attenuation = child(camera, "light_attenuation");
    readFloat(attenuation, "range", s.lightRange);
    readFloat(attenuation, "constant", s.lightConstant);
    readFloat(attenuation, "linear", s.lightLinear);
    readFloat(attenuation, "quadratic", s.lightQuadratic);

    // Reset before reading, so a scope without a post_processing attribute turns it on instead of
    // inheriting the previous scope's setting.
    s.postProcessing = true;
    const TiXmlElement* overlay = child(camera, "overlay");
    readString(overlay, "mask", s.overlayMask);
    std::string border;
    readString(overlay, "border", border);
    // "border" sets all four sides and the side attributes then override it: border="b" with
    // border_left="l" gives b, b, l, b.
    s.borderTop = s.borderBottom = s.borderLeft = s.borderRight = border;
    readString(overlay, "border_top", s.borderTop);
    readString(overlay, "border_bottom", s.borderBottom);
    readString(overlay, "border_left", s.borderLeft);
    readString(overlay, "border_right", s.borderRight);
    // The border needs all four images. If any side is empty, all four are cleared, so a file
    // giving only border_top ends with no border and no leftover names.
    s.borderEnabled = !s.borderTop.empty() && !s.borderBottom.empty() && !s.borderLeft.empty() && !s.borderRight.empty();
    if (!s.borderEnabled)
        s.borderTop.clear(), s.borderBottom.clear(), s.borderLeft.clear(), s.borderRight.clear();
    readFloat(overlay, "border_tiles", s.borderTiles);
    std::string ratio;
    if (readString(overlay, "ratio", ratio) == kRead)
        s.aspectRatio = parseRatio(ratio, s.aspectRatio);
    readBool(overlay, "post_processing", s.postProcessing);
}

void readFacade(const TiXmlElement* facade, ScopeDefinition& s)
{
    // Sides below 3 and divisions below 4 are reported and the previous counts kept; for example,
    // sides="2" leaves the default of 20.
    readChecked(child(facade, "sides"), "value", s.facadeSides, [](int v) { return v >= 3; }, "at least 3", s.name);
    const TiXmlElement* sub = child(facade, "sub_section");
    readChecked(sub, "divisions", s.facadeDivisions, [](int v) { return v >= 4; }, "at least 4", s.name);
    readChecked(sub, "length", s.facadeSubSectionLength, positive, "above 0", s.name);
    readString(child(facade, "material"), "base_name", s.facadeMaterial);
}

void readControls(const TiXmlElement* controls, ScopeDefinition& s)
{
    if (!controls)
        return;
    // Only button_1 to button_5 count, and the digit picks the slot, so button_3 fills buttons[2].
    // button_0, button_6 or button_10 are skipped, and a repeated element overwrites its slot.
    for (const TiXmlElement* c = controls->FirstChildElement(); c; c = c->NextSiblingElement()) {
        const std::string name = c->ValueStr();
        if (name.size() != 8 || name.compare(0, 7, "button_") != 0 || name[7] < '1' || name[7] > '5')
            continue;
        std::string functions;
        readString(c, "function", functions);
        ButtonFunctions& b = s.buttons[static_cast<size_t>(name[7] - '1')];
        // "A/B" gives first "A" and second "B". Without a slash, substr(0, npos) makes the whole
        // text first and second empty. An element without a function attribute is still marked
        // assigned, with both strings empty.
        const size_t slash = functions.find('/');
        b.assigned = true;
        b.first = functions.substr(0, slash);
        b.second = slash == std::string::npos ? "" : functions.substr(slash + 1);
    }
}

}  // namespace

float randomOffset(float range, RandomGenerator random)
{
    // The draw in [0, RAND_MAX] maps linearly onto [-range, range]. With range 2, a draw of 0
    // gives -2, RAND_MAX gives +2 and RAND_MAX/2 gives about 0.
    const int draw = (random ? random : &std::rand)();
    return static_cast<float>(static_cast<double>(draw) * 2.0 * range / RAND_MAX - range);
}

void resetScopeDefinition(ScopeDefinition& scope, const ContentServices& services)
{
    // Default construction replaces every field, including loaded, buttons and the session values.
    // With no session, only the fields are reset.
    scope = ScopeDefinition();
    if (services.session) {
        services.session->stopSimulation();
        services.session->discardRecording();
    }
}

bool loadScopeDefinition(ScopeDefinition& scope, const std::string& scopeFolder, const std::string& name,
                         const ScopeViewSettings& lessonView, RandomGenerator random)
{
    TiXmlDocument document;
    // When loading fails, false returns before any field is touched, so the previous definition
    // stays in place.
    const TiXmlElement* root = loadDefinition(document, true, scopeFolder, name, "scope");
    if (!root)
        return false;
    readScopeDefinition(scope, root, lessonView, random);
    return true;
}

void readScopeDefinition(ScopeDefinition& scope, const TiXmlElement* root, const ScopeViewSettings& lessonView,
                         RandomGenerator random)
{
    readString(root, "name", scope.name);
    readString(child(root, "description"), "value", scope.description);
    readString(child(root, "image"), "value", scope.image);
    readTube(child(root, "tube"), scope);
    if (const TiXmlElement* camera = child(root, "camera")) {
        readCamera(camera, scope);
        // Drawn only when a camera element exists, focus first and white balance second, one
        // generator draw each. Without a camera both keep their previous values.
        scope.sessionFocus = lessonView.focus + randomOffset(lessonView.focusRandom, random);
        scope.sessionWhiteBalance = lessonView.whiteBalance + randomOffset(lessonView.whiteBalanceRandom, random);
    }
    readFacade(child(root, "facade"), scope);
    readControls(child(root, "controls"), scope);
    scope.loaded = true;
}

}  // namespace zemora
