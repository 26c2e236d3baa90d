// The in-session map's rules: the lesson's `map` element read into panels (bad values kept at their defaults), the
// tip's distance outside a panel's bounds, the reveal's fade with its 5-unit hold, and what the windows show.
#include "ui/hud/MapPanels.h"

#include "ui/WindowPaths.h"
#include "ui/hud/Hud.h"

#include "support/FakeGui.h"
#include "support/FakeHudWindows.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace zemora {
namespace {

std::array<MapPanelDefinition, kMapPanelCount> readMap(const char* xml)
{
    TiXmlDocument document;
    document.Parse(xml);
    return readMapDefinition(document.RootElement());
}

const MapPanelDefinition& panel(const std::array<MapPanelDefinition, kMapPanelCount>& panels, MapPanelKind kind)
{
    return panels[std::size_t(kind)];
}

TEST(MapPanels, MapElementRead)
{
    const auto panels = readMap(R"(<map>
        <center file="map_center.png">Airway/Airway
            <axis_2D_X scale="2.5" offset_pixels="100">X</axis_2D_X>
            <axis_2D_Y scale="-2" offset_pixels="-30">Y</axis_2D_Y>
            <show_when axis_3D_Y_lt="-100" axis_3D_X_gt="-20" axis_3D_X_lt="20"/>
        </center>
        <left_panel_right_lung file="right.png">Main</left_panel_right_lung>
        <right_panel_left_lung file="left.png"><axis_2D_X>Q</axis_2D_X><axis_2D_Y scale="x">Z</axis_2D_Y></right_panel_left_lung>
    </map>)");
    const MapPanelDefinition& centre = panel(panels, MapPanelKind::Center);
    EXPECT_TRUE(centre.present);
    EXPECT_TRUE(centre.meshNamed);
    EXPECT_EQ(centre.model, "Airway");
    EXPECT_EQ(centre.mesh, "Airway");
    EXPECT_EQ(centre.file, "map_center.png");
    EXPECT_EQ(centre.axisX, 'X');
    EXPECT_EQ(centre.axisY, 'Y');
    EXPECT_EQ(centre.scaleX, 2.5f);
    EXPECT_EQ(centre.scaleY, -2.0f);
    EXPECT_EQ(centre.offsetX, 100);
    EXPECT_EQ(centre.offsetY, -30);
    EXPECT_EQ(centre.bounds[0], -20.0f);
    EXPECT_EQ(centre.bounds[1], 20.0f);
    EXPECT_FALSE(centre.bounds[2]);
    EXPECT_EQ(centre.bounds[3], -100.0f);
    EXPECT_FALSE(centre.bounds[4]);

    // "Main" alone is one part: the panel has no mesh and stays off.
    EXPECT_TRUE(panel(panels, MapPanelKind::LeftPanelRightLung).present);
    EXPECT_FALSE(panel(panels, MapPanelKind::LeftPanelRightLung).meshNamed);

    // An empty text names the mesh "Main"; an unknown letter is X; a malformed scale keeps 1.
    const MapPanelDefinition& right = panel(panels, MapPanelKind::RightPanelLeftLung);
    EXPECT_TRUE(right.meshNamed);
    EXPECT_EQ(right.mesh, "Main");
    EXPECT_EQ(right.axisX, 'X');
    EXPECT_EQ(right.axisY, 'Z');
    EXPECT_EQ(right.scaleY, 1.0f);

    // No map: nothing present.
    for (const MapPanelDefinition& p : readMapDefinition(nullptr))
        EXPECT_FALSE(p.present);
    EXPECT_FALSE(panel(readMap("<map><center>a/b/c</center></map>"), MapPanelKind::Center).meshNamed);
}

TEST(MapPanels, OutsideDistanceIsTheLargestViolation)
{
    std::array<std::optional<float>, 6> bounds;
    bounds[0] = -20.0f;  // x > -20
    bounds[1] = 20.0f;   // x < 20
    bounds[3] = -100.0f; // y < -100
    const struct {
        const char* rule;
        Vector3 p;
        float expected;
    } cases[] = {
        {"inside", {0, -120, 5}, 0.0f},
        {"on a bound counts as inside", {20, -100, 0}, 0.0f},
        {"below a greater-than bound", {-26, -120, 0}, 6.0f},
        {"above a less-than bound", {0, -96, 0}, 4.0f},
        {"two violations: the larger", {25, -90, 0}, 10.0f},
        {"an axis without bounds never violates", {0, -120, 1e6f}, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(outsideDistance(bounds, c.p), c.expected) << c.rule;
    EXPECT_EQ(outsideDistance({}, {1e9f, -1e9f, 0}), 0.0f) << "a panel without bounds always shows";
}

TEST(MapPanels, RevealFadesAndHolds)
{
    const struct {
        const char* rule;
        float reveal, outside, seconds, expected;
    } cases[] = {
        {"inside: fades in by 2.5 per second", 0.0f, 0.0f, 0.1f, 0.25f},
        {"a full fade in takes 0.4 s", 0.0f, 0.0f, 0.4f, 1.0f},
        {"never above 1", 0.9f, 0.0f, 0.1f, 1.0f},
        {"fully shown stays 4 units outside", 1.0f, 4.0f, 0.1f, 1.0f},
        {"fully shown starts to fade at 5 units", 1.0f, 5.0f, 0.1f, 0.75f},
        {"half shown fades out just outside", 0.5f, 0.5f, 0.1f, 0.25f},
        {"half shown fades out far outside", 0.5f, 50.0f, 0.1f, 0.25f},
        {"never below 0", 0.1f, 50.0f, 0.1f, 0.0f},
        {"hidden stays hidden", 0.0f, 3.0f, 0.1f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(nextReveal(c.reveal, c.outside, c.seconds), c.expected, 1e-6f) << c.rule;
}

TEST(MapPanels, WindowsFollowTheReveal)
{
    MapPanelDefinition def;
    def.axisX = 'Z';
    def.scaleX = 2.0f;
    def.offsetX = 10;
    def.axisY = 'Y';
    def.scaleY = -1.5f;
    def.offsetY = 200;
    const Vector3 tip{1.0f, 40.0f, 30.0f};

    const MapPanelView half = mapPanelView(def, 0.5f, 180, tip);
    EXPECT_EQ(half.panelX, -90) << "slides in from the right";
    EXPECT_EQ(half.panelWidth, 90);
    EXPECT_FLOAT_EQ(half.imageAlpha, 0.5f);
    EXPECT_EQ(half.markerAlpha, 0.0f);
    EXPECT_FALSE(half.marker) << "the marker waits for the full panel";

    const MapPanelView full = mapPanelView(def, 1.0f, 180, tip);
    EXPECT_EQ(full.panelX, -180);
    EXPECT_EQ(full.markerAlpha, 1.0f);
    ASSERT_TRUE(full.marker);
    EXPECT_EQ((*full.marker)[0], 30 * 2 + 10);
    EXPECT_EQ((*full.marker)[1], 200 - 60);
}

// The display with a lesson's map: a panel whose mesh the scene lacks or whose picture cannot be read stays off;
// the others open while the tip is inside their bounds, show the marker once fully open, and close again; the
// tear-down leaves the map's windows as they were.
TEST(MapPanels, DisplayOpensAndClosesPanelsByTheTip)
{
    test::FakeGui gui;
    test::FakeHudWindows hudWindows;
    hudWindows.mapImageFiles = {{"centre.png", {180, 190}}, {"left.png", {160, 150}}};
    HudPlan plan;
    plan.map = readMap(R"(<map>
        <center file="centre.png">Airway/Airway
            <axis_2D_X scale="2" offset_pixels="90">X</axis_2D_X>
            <axis_2D_Y scale="-2" offset_pixels="-100">Y</axis_2D_Y>
            <show_when axis_3D_Y_lt="-80"/>
        </center>
        <left_panel_right_lung file="missing.png">Airway/Airway</left_panel_right_lung>
        <right_panel_left_lung file="left.png">Airway/Lobes</right_panel_left_lung>
    </map>)");
    Vector3 tip{0.0f, -60.0f, 0.0f};
    Hud hud(gui, hudWindows);
    hud.setMapTip([&tip](const std::string& model, const std::string& mesh) -> std::optional<Vector3> {
        if (model == "Airway" && mesh == "Airway")
            return tip;
        return std::nullopt;
    });
    hud.onLessonLoaded(plan);
    EXPECT_TRUE(hud.isMapPanelEnabled(MapPanelKind::Center));
    EXPECT_FALSE(hud.isMapPanelEnabled(MapPanelKind::LeftPanelRightLung)) << "its picture cannot be read";
    EXPECT_FALSE(hud.isMapPanelEnabled(MapPanelKind::RightPanelLeftLung)) << "the scene has no such mesh";
    const char* centre = paths::kMapPanels[std::size_t(MapPanelKind::Center)];
    const char* marker = paths::kMapMarkers[std::size_t(MapPanelKind::Center)];
    EXPECT_EQ(gui.property(centre, "Area"), "{{0,0},{0,0},{0,0},{1,0}}");
    EXPECT_EQ(gui.property(paths::kMap, "Area"), "{{0,0},{1,-190},{1,0},{1,0}}");

    // Outside (20 units above its bound): stays closed.
    hud.updateMap(0.1f);
    EXPECT_EQ(hud.mapReveal(MapPanelKind::Center), 0.0f);
    // Inside: opens over 0.4 s, the marker only once fully open, at the tip's place on the picture.
    tip = {10.0f, -100.0f, 0.0f};
    hud.updateMap(0.2f);
    EXPECT_FLOAT_EQ(hud.mapReveal(MapPanelKind::Center), 0.5f);
    EXPECT_EQ(gui.property(centre, "Area"), "{{0,-90},{0,0},{0,0},{1,0}}") << "hangs left of the panel before it";
    EXPECT_EQ(gui.alphas[marker], 0.0f);
    hud.updateMap(0.2f);
    EXPECT_EQ(hud.mapReveal(MapPanelKind::Center), 1.0f);
    EXPECT_EQ(gui.alphas[marker], 1.0f);
    EXPECT_EQ(gui.property(marker, "Area"), "{{0,106},{0,96},{0,114},{0,104}}") << "centred on (10*2+90, -100*-2-100)";
    // Just outside: stays; far outside: closes.
    tip = {10.0f, -76.0f, 0.0f};
    hud.updateMap(0.2f);
    EXPECT_EQ(hud.mapReveal(MapPanelKind::Center), 1.0f);
    tip = {10.0f, -60.0f, 0.0f};
    hud.updateMap(0.2f);
    EXPECT_FLOAT_EQ(hud.mapReveal(MapPanelKind::Center), 0.5f);
    EXPECT_EQ(gui.alphas[marker], 0.0f);

    hud.teardownHud();
    EXPECT_TRUE(hudWindows.mapImagesShown.empty());
    EXPECT_EQ(gui.property(centre, "Area"), "");
    EXPECT_EQ(gui.property(paths::kMap, "Area"), "");
}

} // namespace
} // namespace zemora
