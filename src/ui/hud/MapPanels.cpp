/*
 * Reads the lesson's map element into three panel definitions, then works out per frame how the
 * scope's tip drives each panel. outsideDistance measures how far the tip lies outside a panel's
 * bounds. nextReveal turns that distance into a new reveal value, which the caller keeps between
 * frames. mapPanelView then turns the reveal into window sizes and the marker's pixel position.
 * readMapDefinition is meant to run once per lesson, the other three every frame.
 */
#include "ui/hud/MapPanels.h"

#include "content/ValueReaders.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {

// Indexed like MapPanelKind, so panel i of the result is read from element i.
const char* const kPanelElements[kMapPanelCount] = {"right_panel_left_lung", "center", "left_panel_right_lung"};
// Same order as MapPanelDefinition::bounds: a greater-than and a less-than limit for each axis.
const char* const kBoundNames[6] = {"axis_3D_X_gt", "axis_3D_X_lt", "axis_3D_Y_gt",
                                    "axis_3D_Y_lt", "axis_3D_Z_gt", "axis_3D_Z_lt"};

// A missing element or an element without text gives the fallback.
char axisLetter(const TiXmlElement* axis, char fallback)
{
    if (!axis || !axis->GetText())
        return fallback;
    const std::string text = axis->GetText();
    // Any other letter is X.
    return text == "Y" ? 'Y' : text == "Z" ? 'Z' : 'X';
}

// Any letter other than Y or Z reads the x component.
float coordinate(const Vector3& p, char axis)
{
    return axis == 'Y' ? p.y : axis == 'Z' ? p.z : p.x;
}

} // namespace

std::array<MapPanelDefinition, kMapPanelCount> readMapDefinition(const TiXmlElement* map)
{
    std::array<MapPanelDefinition, kMapPanelCount> panels;
    // A null map leaves all three panels absent, with every field at its default.
    for (std::size_t i = 0; map && i < kMapPanelCount; ++i) {
        const TiXmlElement* element = map->FirstChildElement(kPanelElements[i]);
        if (!element)
            continue;
        MapPanelDefinition& panel = panels[i];
        panel.present = true;
        const std::string text = element->GetText() ? element->GetText() : "";
        // Empty text keeps model empty, so the mesh "Main" of any model is meant.
        if (text.empty()) {
            panel.mesh = "Main";
            panel.meshNamed = true;
        } else {
            // "Lungs/Trachea" gives model "Lungs" and mesh "Trachea". Both "Trachea" and "a/b/c"
            // leave meshNamed false and no mesh set.
            const std::size_t slash = text.find('/');
            // Exactly two parts.
            if (slash != std::string::npos && text.find('/', slash + 1) == std::string::npos) {
                panel.model = text.substr(0, slash);
                panel.mesh = text.substr(slash + 1);
                panel.meshNamed = true;
            }
        }
        readString(element, "file", panel.file);
        if (const TiXmlElement* x = element->FirstChildElement("axis_2D_X")) {
            panel.axisX = axisLetter(x, 'X');
            readFloat(x, "scale", panel.scaleX);
            readInt(x, "offset_pixels", panel.offsetX);
        }
        if (const TiXmlElement* y = element->FirstChildElement("axis_2D_Y")) {
            panel.axisY = axisLetter(y, 'X');
            readFloat(y, "scale", panel.scaleY);
            readInt(y, "offset_pixels", panel.offsetY);
        }
        if (const TiXmlElement* show = element->FirstChildElement("show_when"))
            for (std::size_t b = 0; b < 6; ++b) {
                float value = 0.0f;
                // A limit is set only when readFloat returns 0 and the value is finite; otherwise
                // that side stays unbounded.
                if (readFloat(show, kBoundNames[b], value) == 0 && std::isfinite(value))
                    panel.bounds[b] = value;
            }
    }
    return panels;
}

float outsideDistance(const std::array<std::optional<float>, 6>& bounds, const Vector3& point)
{
    // Each axis checks its greater-than limit against coordinates below it and its less-than limit
    // against coordinates above it. The result is the largest single violation, not a sum. With X
    // > 10 and Z < 5, the point (7, 0, 9) violates by 3 and 4, giving 4.
    float outside = 0.0f;
    const float coordinates[3] = {point.x, point.y, point.z};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const float c = coordinates[axis];
        if (const std::optional<float>& greater = bounds[axis * 2]; greater && c < *greater)
            outside = std::max(outside, *greater - c);
        if (const std::optional<float>& less = bounds[axis * 2 + 1]; less && c > *less)
            outside = std::max(outside, c - *less);
    }
    return outside;
}

float nextReveal(float reveal, float outside, float seconds)
{
    // The rate is 2.5 per second, so a full fade takes 0.4 s; a 16 ms frame moves 0.04.
    const float step = seconds * 2.5f;
    // Less than 5 units outside, a partly shown panel keeps shrinking while a full one holds. So a
    // panel that starts to fade goes all the way to 0 unless the tip comes back inside.
    if (outside <= 0.0f) {
        if (reveal < 1.0f)
            reveal += step;
    } else if ((outside < 5.0f && reveal < 1.0f) || (outside >= 5.0f && reveal > 0.0f)) {
        reveal -= step;
    }
    return std::clamp(reveal, 0.0f, 1.0f);
}

MapPanelView mapPanelView(const MapPanelDefinition& panel, float reveal, int imageWidth, const Vector3& tip)
{
    // Clamped again because callers may pass any reveal.
    reveal = std::clamp(reveal, 0.0f, 1.0f);
    MapPanelView view;
    // A 300-pixel image at reveal 0.5 gives width 150, placed 150 pixels left of the parent's
    // right edge.
    view.panelWidth = int(float(imageWidth) * reveal);
    view.panelX = -view.panelWidth;
    view.imageAlpha = reveal;
    view.markerAlpha = reveal >= 1.0f ? 1.0f : 0.0f;
    // Each marker axis is the chosen tip coordinate times its scale, truncated, plus the pixel
    // offset. Coordinate 12.5 with scale 4 and offset 20 gives 70.
    if (reveal >= 1.0f)
        view.marker = std::array<int, 2>{int(coordinate(tip, panel.axisX) * panel.scaleX) + panel.offsetX,
                                         int(coordinate(tip, panel.axisY) * panel.scaleY) + panel.offsetY};
    return view;
}

} // namespace zemora
