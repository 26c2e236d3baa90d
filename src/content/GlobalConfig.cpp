/*
 * Loads the global configuration into a GlobalConfig. loadGlobalConfig resets every value to its
 * default, loads the definition file from the given folder with a root element named config, and
 * passes that root to readGlobalConfig. readGlobalConfig reads each section's attributes over the
 * current values. The orbit and scope helpers read the fields that the several input-scaling
 * groups share.
 */
#include "content/GlobalConfig.h"

#include <tinyxml.h>

#include "content/DefinitionLoader.h"
#include "content/ValueReaders.h"

namespace zemora {

namespace {

// Returns null for a null parent, so a missing section turns every nested lookup below it into
// null instead of a dereference.
const TiXmlElement* child(const TiXmlElement* e, const char* name) { return e ? e->FirstChildElement(name) : nullptr; }

void readOrbit(const TiXmlElement* e, OrbitInputScaling& s)
{
    readFloat(e, "zoom", s.zoom);
    readFloat(e, "rotate", s.rotate);
}

void readScope(const TiXmlElement* e, ScopeInputScaling& s)
{
    readFloat(e, "move", s.move);
    readFloat(e, "rotate", s.rotate);
    readFloat(e, "bend", s.bend);
}

}  // namespace

bool loadGlobalConfig(GlobalConfig& config, const std::string& folder)
{
    // Resetting first means a failed load leaves only defaults, never values left over from an
    // earlier call.
    config = GlobalConfig();
    TiXmlDocument document;
    const TiXmlElement* root = loadDefinition(document, true, folder, kGlobalConfigFile, "config");
    if (!root)
        return false;
    readGlobalConfig(config, root);
    return true;
}

void readGlobalConfig(GlobalConfig& config, const TiXmlElement* root)
{
    readFloat(child(root, "clipping_planes"), "near", config.nearClip);
    readFloat(child(root, "clipping_planes"), "far", config.farClip);
    readFloat(child(root, "gui_opacity"), "value", config.guiOpacity);
    readFloat(child(root, "gui_slider_step"), "value", config.guiSliderStep);
    readFloat(child(root, "poi_transition"), "time", config.poiTransitionTime);
    readFloat(child(root, "poi_transition"), "bounce", config.poiTransitionBounce);
    // Every scaling group is looked up under this one element, so a missing input_scaling gives
    // null for all six lookups that follow.
    const TiXmlElement* scaling = child(root, "input_scaling");
    readOrbit(child(scaling, "mouse_orbit"), config.mouseOrbit);
    readScope(child(scaling, "mouse_scope"), config.mouseScope);
    readScope(child(scaling, "hid_scope"), config.hidScope);
    readOrbit(child(scaling, "keyboard_orbit"), config.keyboardOrbit);
    readScope(child(scaling, "keyboard_scope"), config.keyboardScope);
    readFloat(child(scaling, "high_speed_multiplier"), "value", config.highSpeedMultiplier);
}

}  // namespace zemora
