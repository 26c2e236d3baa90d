#pragma once
// The in-session map: up to three panels (a picture of part of the airway with a marker for the scope's tip)
// that slide in at the bottom right of the picture while the tip is inside the panel's bounds, in the local frame
// of one of the scene's meshes, and slide out once it is 5 units or more outside them.
#include "content/MathTypes.h"

#include <array>
#include <optional>
#include <string>

class TiXmlElement;

namespace zemora {

// The panels in the order of their windows, from the rightmost: `right_panel_left_lung`, `center`,
// `left_panel_right_lung`.
enum class MapPanelKind { RightPanelLeftLung = 0, Center = 1, LeftPanelRightLung = 2 };
inline constexpr std::size_t kMapPanelCount = 3;

struct MapPanelDefinition {
    bool present = false;    // the lesson configures this panel
    bool meshNamed = false;  // the text named a model and a mesh (or was empty: the mesh "Main")
    std::string model;       // empty: any model
    std::string mesh;
    std::string file;
    char axisX = 'X';
    char axisY = 'Y';
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int offsetX = 0;
    int offsetY = 0;
    // X greater, X less, Y greater, Y less, Z greater, Z less than.
    std::array<std::optional<float>, 6> bounds;
};

// The lesson's `map` element (null: no map); bad values keep their defaults.
std::array<MapPanelDefinition, kMapPanelCount> readMapDefinition(const TiXmlElement* map);

// How far the point lies outside the bounds (the largest violation; 0 inside).
float outsideDistance(const std::array<std::optional<float>, 6>& bounds, const Vector3& point);

// The panel's reveal after `seconds` with the tip `outside` units outside its bounds: a full fade takes 0.4 s; a
// fully shown panel stays while the tip is less than 5 units outside.
float nextReveal(float reveal, float outside, float seconds);

// What the panel's windows show for a reveal and a tip position, in pixels of its picture.
struct MapPanelView {
    int panelX = 0;  // from its parent's right edge: the panel grows leftwards
    int panelWidth = 0;
    float imageAlpha = 0.0f;
    float markerAlpha = 0.0f;
    std::optional<std::array<int, 2>> marker;  // only when fully shown
};
MapPanelView mapPanelView(const MapPanelDefinition& panel, float reveal, int imageWidth, const Vector3& tip);

} // namespace zemora
