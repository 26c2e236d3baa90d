// The scope's own light, which follows the tip (or the scope camera while the scope view renders), and the
// lesson's fixed spotlights. Created at the first session start of a scene, destroyed with it.
// The tissue shader takes one light, the one Ogre sorts first for the mesh (nearest its centre); a lesson spotlight
// can be nearer than the scope's tip, so views through the scope hide the spotlights, which are meant for the
// outside views only.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "content/LessonDefinition.h"
#include "interaction/camera/ScopeExposure.h"
#include "sim/Vec3d.h"

namespace Ogre {
class Light;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace zemora {

class ScopeLights {
public:
    static constexpr const char* kScopeLightName = "LightScope";
    static constexpr float kScopePassShadowNearClip = 1000.0f;
    static constexpr float kMainPassShadowNearClip = 1.3f;
    static constexpr double kTipLightLead = 0.3;
    // The light at the tip falls off with the square of the distance, as a small lamp does; the constant term
    // keeps a wall touching the lens from going infinitely bright. In millimetres, with the power scale pi: a wall
    // 3 mm away gets 1.7 times the light's colour (bright; the tissue shader's soft shoulder keeps it from
    // clipping), a lumen 40 mm away 1/130 of that (dark, still visible after the display gamma).
    static constexpr float kPowerScale = 3.14159265f;
    static constexpr float kAttenuationRange = 200.0f;
    static constexpr float kAttenuationConstant = 0.5f;
    static constexpr float kAttenuationLinear = 0.0f;
    static constexpr float kAttenuationQuadratic = 0.15f;

    explicit ScopeLights(Ogre::SceneManager* sceneManager);
    ~ScopeLights();
    ScopeLights(const ScopeLights&) = delete;
    ScopeLights& operator=(const ScopeLights&) = delete;

    // Type, cone, power, colours and fall-off of the scope's light, for any light that stands in for it.
    static void configureScopeLight(Ogre::Light& light);
    // The same lamp for the brightness control.
    static ScopeLamp lamp();

    // Creates the scope light once, then every spotlight of the lesson not created yet.
    void create(const std::vector<SpotlightDefinition>& spotlights);

    // The lesson's spotlights light the outside views; a view through the scope is lit by the scope alone.
    void setSpotlightsShown(bool shown);

    // Before each view renders: in the scope view the light sits on the scope camera, otherwise just ahead of
    // the tip; the shadow near clip distance differs per view. Nothing before `create`.
    void place(bool scopeViewPass, const Vec3d& cameraPosition, const Vec3d& cameraDirection,
               const Vec3d& tipPosition, const Vec3d& tipDirection);

    // The walls the brightness control looks at (null: none, the gain stays); the control starts afresh.
    void setWalls(const WallProbe* walls);
    // Before the scope view renders: the gain follows the light the walls return to the scope camera.
    void measureExposure(const Vec3d& cameraPosition, const Vec3d& cameraDirection, double halfFieldOfView);
    // The gain of the picture through the scope.
    double exposure() const { return mExposure.gain(); }

    Ogre::Light* scopeLight() const { return mScopeLight; }
    Ogre::SceneNode* scopeLightNode() const { return mScopeLightNode; }
    std::size_t spotlightCount() const { return mSpotlights.size(); }

private:
    void createSpotlight(const SpotlightDefinition& definition);

    struct Spotlight {
        Ogre::Light* light;
        Ogre::SceneNode* node;
    };

    Ogre::SceneManager* mSceneManager;
    Ogre::Light* mScopeLight = nullptr;
    Ogre::SceneNode* mScopeLightNode = nullptr;
    std::vector<Spotlight> mSpotlights;
    ScopeExposure mExposure{lamp()};
    const WallProbe* mWalls = nullptr;
    std::chrono::steady_clock::time_point mLastMeasurement;
};

} // namespace zemora
