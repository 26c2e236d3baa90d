// The rigs' bookkeeping as tables: orbit controls, camera modes, point-of-interest indices, the off-centre
// frustum, the fly steering and the withdrawn pose.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "interaction/camera/CameraModes.h"
#include "interaction/camera/CameraSettings.h"
#include "interaction/camera/FlyControls.h"
#include "interaction/camera/OffCentreProjection.h"
#include "interaction/camera/OrbitControls.h"
#include "interaction/camera/PointList.h"
#include "interaction/camera/PointsOfInterest.h"

namespace zemora {
namespace {

void expectNear(const Vec3d& a, const Vec3d& b, double tolerance = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(OrbitControls, KeysDriveRatesScaledByGainsAndClamped)
{
    struct Case {
        const char* name;
        OrbitKeys keys;
        double dt;
        double startPitch, startDistance;
        double distance, yaw, pitch;
    };
    // keyboard_orbit rotate 1.5 and zoom 0.5 with the default gains 20 and 100: turn 30 deg/s, zoom 50/s.
    const Case cases[] = {
        {"up pitches up", {true}, 0.1, 0.0, 100.0, 100.0, 0.0, 3.0},
        {"up and down cancel", {true, true}, 0.1, 0.0, 100.0, 100.0, 0.0, 0.0},
        {"left yaws negative", {false, false, true}, 0.1, 0.0, 100.0, 100.0, -3.0, 0.0},
        {"right with shift triples", {false, false, false, true, false, false, true}, 0.1, 0.0, 100.0, 100.0, 9.0,
         0.0},
        {"zoom out", {false, false, false, false, true}, 0.1, 0.0, 100.0, 105.0, 0.0, 0.0},
        {"zoom in", {false, false, false, false, false, true}, 0.1, 0.0, 100.0, 95.0, 0.0, 0.0},
        {"zoom in stops at zero", {false, false, false, false, false, true}, 1.0, 0.0, 10.0, 0.0, 0.0, 0.0},
        {"pitch stops at 90", {true, false, false, false, false, false, true}, 1.0, 85.0, 100.0, 100.0, 0.0, 90.0},
        {"pitch stops at -90", {false, true}, 1.0, -80.0, 100.0, 100.0, 0.0, -90.0},
        {"zero frame time counts a millisecond", {true}, 0.0, 0.0, 100.0, 100.0, 0.0, 0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrbitControls orbit;
        orbit.reset(c.startDistance, 0.0, c.startPitch);
        orbit.update(c.dt, c.keys, {1.5, 0.5}, {});
        EXPECT_NEAR(orbit.distance, c.distance, 1e-9);
        EXPECT_NEAR(orbit.yaw, c.yaw, 1e-9);
        EXPECT_NEAR(orbit.pitch, c.pitch, 1e-9);
    }
}

TEST(OrbitControls, JoystickSteersLevelsAndZooms)
{
    struct Case {
        const char* name;
        OrbitJoystick stick;
        double distance, yaw, pitch;
    };
    const Case cases[] = {
        {"axis 1 yaws", {true, 0.0, 0.5}, 100.0, 6.4, 10.0},
        {"axis 0 pitches against", {true, 0.25, 0.0}, 100.0, 0.0, 6.8},
        {"button 3 levels", {true, 0.25, 0.0, true}, 100.0, 0.0, 0.0},
        {"zoom exponent", {true, 0.0, 0.0, false, -1.0}, 100.0 * std::exp(-0.1), 0.0, 10.0},
        {"absent stick does nothing", {false, 1.0, 1.0, true, 1.0}, 100.0, 0.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrbitControls orbit;
        orbit.reset(100.0, 0.0, 10.0);
        orbit.update(0.1, {}, {}, c.stick);
        EXPECT_NEAR(orbit.distance, c.distance, 1e-9);
        EXPECT_NEAR(orbit.yaw, c.yaw, 1e-9);
        EXPECT_NEAR(orbit.pitch, c.pitch, 1e-9);
    }
}

TEST(OrbitControls, JoystickButtonsZoomAndLevel)
{
    const struct {
        std::vector<bool> buttons;
        double zoomExponent;
        bool level;
    } cases[] = {
        {{}, 0.0, false},
        {{true}, -1.0, false},
        {{false, true}, 1.0, false},
        {{false, false, false, false, true, true}, 0.0, false},
        {{true, false, true, true, true}, -1.3, true},  // button 2 is the camera-mode button, not the orbit's
        {{false, false, false, false, false, true, true}, 0.3, false},
    };
    for (const auto& c : cases) {
        const OrbitJoystick stick = orbitJoystick(0.25, -0.5, c.buttons);
        EXPECT_TRUE(stick.present);
        EXPECT_EQ(stick.axis0, 0.25);
        EXPECT_EQ(stick.axis1, -0.5);
        EXPECT_NEAR(stick.zoomExponent, c.zoomExponent, 1e-12);
        EXPECT_EQ(stick.levelPitch, c.level);
    }
}

TEST(OrbitControls, MouseChangesAreClampedAndNonFiniteOnesIgnored)
{
    OrbitControls orbit;
    orbit.add(-500.0, 10.0, 200.0);
    EXPECT_EQ(orbit.distance, 0.0);
    EXPECT_EQ(orbit.yaw, 10.0);
    EXPECT_EQ(orbit.pitch, 90.0);
    orbit.add(std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0);
    orbit.scaleDistance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(orbit.distance, 0.0);
    EXPECT_EQ(orbit.yaw, 10.0);
    orbit.reset(50.0, 0.0, 0.0);
    orbit.scaleDistance(0.5);
    EXPECT_EQ(orbit.distance, 25.0);
}

TEST(OrbitControls, TargetOrientationPitchesThenYawsAboutTheOrbitAxes)
{
    struct Case {
        const char* name;
        Quatd orbit;
        double yaw, pitch;
        Vec3d cameraDirection;  // world position of the camera relative to the target, normalised
    };
    const Quatd turned = Quatd::fromAxisAngle({0.0, 1.0, 0.0}, M_PI / 2.0);  // local +Z becomes world +X
    const Case cases[] = {
        {"identity", {}, 0.0, 0.0, {0.0, 0.0, 1.0}},
        {"yaw 90 swings toward +X", {}, 90.0, 0.0, {1.0, 0.0, 0.0}},
        {"pitch 90 looks from above", {}, 0.0, 90.0, {0.0, 1.0, 0.0}},
        {"orbit orientation first", turned, 0.0, 0.0, {1.0, 0.0, 0.0}},
        {"yaw about the orbit's own up", turned, 90.0, 0.0, {0.0, 0.0, -1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrbitControls orbit;
        orbit.reset(10.0, c.yaw, c.pitch);
        const Quatd q = orbit.targetOrientation(c.orbit);
        expectNear(normalised(q.rotate(orbit.cameraOffset())), c.cameraDirection, 1e-9);
    }
}

TEST(CameraModes, OfferedModesAndCycling)
{
    struct Case {
        const char* name;
        OfferedViews views;
        int current;
        int next;
    };
    const Case cases[] = {
        {"both views from scope", {true, true}, kScopeCamera, kOrbitCamera},
        {"both views from orbit", {true, true}, kOrbitCamera, kScopeCamera},
        {"both views from fly", {true, true}, kFlyCamera, kScopeCamera},
        {"only scope stays scope", {true, false}, kScopeCamera, kScopeCamera},
        {"only scope from fly", {true, false}, kFlyCamera, kScopeCamera},
        {"only orbit from fly", {false, true}, kFlyCamera, kOrbitCamera},
        {"neither view stays", {false, false}, kFlyCamera, kFlyCamera},
        {"neither view stays in scope", {false, false}, kScopeCamera, kScopeCamera},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextCycledMode(c.current, c.views), c.next);
    }
    EXPECT_TRUE(isModeOffered(kFlyCamera, {}));
    EXPECT_FALSE(isModeOffered(kScopeCamera, {false, true}));
    EXPECT_FALSE(isModeOffered(kOrbitCamera, {true, false}));
    EXPECT_FALSE(isModeOffered(3, {true, true}));
    EXPECT_FALSE(isModeOffered(-1, {true, true}));
}

TEST(PointsOfInterest, IndexWrapsAtBothEnds)
{
    struct Case {
        int requested, count, selected;
    };
    const Case cases[] = {{0, 3, 0}, {2, 3, 2}, {-1, 3, 2}, {-7, 3, 2}, {3, 3, 0}, {9, 3, 0}, {0, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested << " of " << c.count);
        EXPECT_EQ(wrapPointIndex(c.requested, c.count), c.selected);
    }
}

TEST(PointsOfInterest, ListShowsThePointsOnlyWithAnOrbitView)
{
    const std::vector<PointOfInterest> two = {{"Tip", "Scope tip", kScopeCameraArea, 0, 0, 10},
                                              {"Carina", "", "Carina", 0, 0, 20}};
    const struct {
        bool orbit;
        std::vector<PointOfInterest> points;
        std::vector<std::string> entries;
        bool enabled;
    } cases[] = {
        {true, two, {"Scope tip", "Carina"}, true},  // display name, else the identifying name
        {false, two, {}, false},
        {true, {}, {}, false},
    };
    for (const auto& c : cases) {
        CameraSettings settings;
        settings.views = {true, c.orbit};
        settings.points = c.points;
        const PointListContent content = pointListContent(settings);
        EXPECT_EQ(content.entries, c.entries);
        EXPECT_EQ(content.enabled, c.enabled);
    }
}

TEST(PointsOfInterest, OrbitValuesAreaCentreAndTipFollowing)
{
    PointOfInterest point;
    point.area = "Carina";
    point.distance = 40.0f;
    point.rotation = 30.0f;
    point.pitch = -20.0f;
    const OrbitStart start = orbitStartFor(&point);
    EXPECT_EQ(start.distance, 40.0);
    EXPECT_EQ(start.yaw, 30.0);
    EXPECT_EQ(start.pitch, -20.0);
    const OrbitStart none = orbitStartFor(nullptr);
    EXPECT_EQ(none.distance, 100.0);
    EXPECT_EQ(none.yaw, 0.0);
    EXPECT_EQ(none.pitch, 0.0);

    EXPECT_FALSE(followsTip(&point));
    EXPECT_TRUE(followsTip(nullptr));
    point.area = kScopeCameraArea;
    EXPECT_TRUE(followsTip(&point));

    AreaDefinition area;
    expectNear(areaCentre(area), {});
    area.spheres = {{{1.0f, 2.0f, 3.0f}, 1.0f}, {{3.0f, 2.0f, -1.0f}, 5.0f}};
    expectNear(areaCentre(area), {2.0, 2.0, 1.0});
}

TEST(OffCentreProjection, CentresTheViewOnTheFreeRectangle)
{
    const double k60 = std::tan(M_PI / 3.0);
    struct Case {
        const char* name;
        ViewRect rect;
        int width, height;
        double distance;
        double nearClip, farClip;
    };
    const Case cases[] = {
        {"whole window", {0, 0, 800, 600}, 800, 600, 700.0, 200.0, 1200.0},
        {"bars on the left and top", {200, 50, 800, 600}, 800, 600, 700.0, 200.0, 1200.0},
        {"camera near the origin", {0, 0, 800, 600}, 800, 600, 100.0, 0.1, 600.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrustumExtents f;
        ASSERT_TRUE(offCentreFrustum(c.rect, c.width, c.height, c.distance, f));
        EXPECT_NEAR(f.nearClip, c.nearClip, 1e-9);
        EXPECT_NEAR(f.farClip, c.farClip, 1e-9);
        // The rectangle's height spans tan(60 deg) x near; the extents cover the whole viewport around it.
        const double k = k60 * f.nearClip / (c.rect.bottom - c.rect.top);
        EXPECT_NEAR(f.top - f.bottom, k * c.height, 1e-9);
        EXPECT_NEAR(f.right - f.left, k * c.width, 1e-9);
        // The rectangle's centre pixel maps onto the view axis.
        const double centreX = (c.rect.left + c.rect.right) / 2.0, centreY = (c.rect.top + c.rect.bottom) / 2.0;
        EXPECT_NEAR(f.left + k * centreX, 0.0, 1e-9);
        EXPECT_NEAR(f.top - k * centreY, 0.0, 1e-9);
    }
}

TEST(OffCentreProjection, RectangleWithoutAreaUsesTheViewportAndBadSizesAreRefused)
{
    FrustumExtents whole, unset, flat;
    ASSERT_TRUE(offCentreFrustum({0, 0, 640, 480}, 640, 480, 50.0, whole));
    ASSERT_TRUE(offCentreFrustum({}, 640, 480, 50.0, unset));
    ASSERT_TRUE(offCentreFrustum({10, 200, 600, 200}, 640, 480, 50.0, flat));
    for (const FrustumExtents* f : {&unset, &flat}) {
        EXPECT_EQ(f->left, whole.left);
        EXPECT_EQ(f->top, whole.top);
        EXPECT_TRUE(std::isfinite(f->right) && std::isfinite(f->bottom));
    }
    FrustumExtents untouched;
    untouched.left = 42.0;
    EXPECT_FALSE(offCentreFrustum({0, 0, 640, 480}, 0, 480, 50.0, untouched));
    EXPECT_FALSE(offCentreFrustum({0, 0, 640, 480}, 640, 0, 50.0, untouched));
    EXPECT_FALSE(offCentreFrustum({0, 0, 640, 480}, 640, 480, std::numeric_limits<double>::quiet_NaN(), untouched));
    EXPECT_EQ(untouched.left, 42.0);
}

TEST(FlyControls, KeysAndMouse)
{
    struct Case {
        const char* name;
        FlyKeys keys;
        Vec3d move;
        double roll;
    };
    const Case cases[] = {
        {"H moves +X", {1}, {0.8, 0.0, 0.0}, 0.0},
        {"Page Down moves -Y", {0, -1}, {0.0, -0.8, 0.0}, 0.0},
        {"T with left shift", {0, 0, -1, 0, true}, {0.0, 0.0, -8.0}, 0.0},
        {"right shift quarters", {1, 0, 0, 0, false, true}, {0.2, 0.0, 0.0}, 0.0},
        {"Y rolls against", {0, 0, 0, 1}, {}, -0.08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlyStep step = flyStep(c.keys, 0.1);
        expectNear(step.move, c.move);
        EXPECT_NEAR(step.roll, c.roll, 1e-12);
    }
    const FlyMouseStep drag = flyMouseStep(10.0, -4.0, 120.0, true, false);
    expectNear(drag.move, {-0.7, -0.28, -1.2});
    EXPECT_NEAR(drag.yaw, -0.05, 1e-12);
    EXPECT_NEAR(drag.pitch, 0.02, 1e-12);
    const FlyMouseStep alt = flyMouseStep(10.0, -4.0, 0.0, true, true);
    EXPECT_NEAR(alt.roll, -0.05, 1e-12);
    EXPECT_EQ(alt.yaw, 0.0);
    expectNear(flyMouseStep(10.0, 5.0, 0.0, false, false).move, {});
}

TEST(CameraSettings, TakesTheLessonsViewsPointsAndTheConfigurationsFactors)
{
    LessonDefinition lesson;
    lesson.scopeView.present = true;
    lesson.scopeView.withdrawn = true;
    lesson.scopeView.cameraPosition = {1.0f, 2.0f, 3.0f};
    lesson.scopeView.cameraRoll = 45.0f;
    lesson.scopeView.target = {0.0f, 2.0f, 0.0f};
    lesson.orbitView.present = false;
    lesson.orbitView.orientation = {0.0f, 0.0f, 2.0f, 0.0f};  // not normalised in the file
    lesson.orbitView.pointsOfInterest.resize(2);
    lesson.defaultView = DefaultView::Orbit;
    lesson.scene.areas["Carina"].name = "Carina";
    GlobalConfig config;
    config.nearClip = 0.5f;
    config.keyboardOrbit = {2.0f, 3.0f};
    config.mouseOrbit = {4.0f, 5.0f};
    config.poiTransitionTime = 1.5f;
    config.poiTransitionBounce = 0.5f;

    const CameraSettings s = cameraSettingsFrom(lesson, config);
    EXPECT_TRUE(s.views.scope);
    EXPECT_FALSE(s.views.orbit);
    EXPECT_EQ(s.defaultMode, kOrbitCamera);
    EXPECT_TRUE(s.withdrawn.present);
    expectNear(s.withdrawn.cameraPosition, {1.0, 2.0, 3.0});
    EXPECT_EQ(s.withdrawn.rollDegrees, 45.0);
    EXPECT_NEAR(s.orbitOrientation.y, 1.0, 1e-9);
    EXPECT_EQ(s.points.size(), 2u);
    EXPECT_EQ(s.areas.count("Carina"), 1u);
    EXPECT_NEAR(s.nearClip, 0.5, 1e-7);
    EXPECT_EQ(s.keyboardOrbit.zoom, 2.0);
    EXPECT_EQ(s.keyboardOrbit.rotate, 3.0);
    EXPECT_EQ(s.mouseOrbit.zoom, 4.0);
    EXPECT_EQ(s.mouseOrbit.rotate, 5.0);
    EXPECT_EQ(s.transition.seconds, 1.5);
    EXPECT_EQ(s.transition.bounce, 0.5);
}

TEST(WithdrawnPose, LooksAtTheTargetKeepingTheRoll)
{
    struct Case {
        const char* name;
        WithdrawnStart start;
        Vec3d up;  // expected world direction of the node's local Y
    };
    const Case cases[] = {
        {"straight ahead", {true, {0.0, 0.0, 10.0}, 0.0, {0.0, 0.0, 0.0}}, {0.0, 1.0, 0.0}},
        {"rolled 90", {true, {0.0, 0.0, 10.0}, 90.0, {0.0, 0.0, 0.0}}, {-1.0, 0.0, 0.0}},
        {"turned to +X", {true, {0.0, 0.0, 0.0}, 0.0, {5.0, 0.0, 0.0}}, {0.0, 1.0, 0.0}},
        {"looking back", {true, {0.0, 0.0, 0.0}, 0.0, {0.0, 0.0, 5.0}}, {0.0, 1.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CameraPose pose = withdrawnPose(c.start);
        expectNear(pose.position, c.start.cameraPosition);
        expectNear(viewDirectionOf(pose.orientation), normalised(c.start.target - c.start.cameraPosition));
        expectNear(pose.orientation.yAxis(), c.up);
    }
}

} // namespace
} // namespace zemora
