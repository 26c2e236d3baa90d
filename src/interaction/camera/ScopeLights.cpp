#include "interaction/camera/ScopeLights.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>

#include "app/NamedNodes.h"
#include "app/SceneLock.h"
#include "interaction/camera/OgreConvert.h"

namespace zemora {

namespace {

Ogre::ColourValue toColour(const Colour& c) { return Ogre::ColourValue(c.r, c.g, c.b, c.a); }
Ogre::Vector3 toOgreVector(const Vector3& v) { return {v.x, v.y, v.z}; }

} // namespace

ScopeLights::ScopeLights(Ogre::SceneManager* sceneManager) : mSceneManager(sceneManager) {}

ScopeLights::~ScopeLights()
{
    SceneLockGuard lock;
    for (Spotlight& s : mSpotlights) {
        mSceneManager->destroyLight(s.light);
        destroyNamedNode(s.node);
    }
    if (mScopeLight)
        mSceneManager->destroyLight(mScopeLight);
    if (mScopeLightNode)
        destroyNamedNode(mScopeLightNode);
}

void ScopeLights::create(const std::vector<SpotlightDefinition>& spotlights)
{
    SceneLockGuard lock;
    if (!mScopeLight) {
        mScopeLightNode = getOrCreateChildNode(mSceneManager->getRootSceneNode(), kScopeLightName);
        mScopeLight = mSceneManager->createLight(kScopeLightName);
        configureScopeLight(*mScopeLight);
        mScopeLightNode->attachObject(mScopeLight);
        mScopeLightNode->setPosition(Ogre::Vector3::ZERO);
        mScopeLightNode->setDirection(Ogre::Vector3(1, -1, -1).normalisedCopy(), Ogre::Node::TS_PARENT);
    }
    for (const SpotlightDefinition& definition : spotlights)
        if (!findNamedNode(definition.name) && !mSceneManager->hasLight(definition.name))
            createSpotlight(definition);
}

void ScopeLights::configureScopeLight(Ogre::Light& light)
{
    light.setType(Ogre::Light::LT_SPOTLIGHT);
    light.setSpotlightRange(Ogre::Radian(2.2f), Ogre::Radian(2.5f));
    light.setPowerScale(kPowerScale);
    light.setShadowNearClipDistance(0.1f);
    light.setShadowFarClipDistance(450.0f);
    light.setDiffuseColour(1.0f, 1.0f, 1.0f);
    light.setSpecularColour(3.0f, 3.0f, 3.0f);
    // The engine derives no attenuation from a radius: the range and factors are set directly.
    light.setAttenuation(kAttenuationRange, kAttenuationConstant, kAttenuationLinear, kAttenuationQuadratic);
}

ScopeLamp ScopeLights::lamp()
{
    return {kPowerScale, kAttenuationConstant, kAttenuationLinear, kAttenuationQuadratic};
}

void ScopeLights::setWalls(const WallProbe* walls)
{
    mWalls = walls;
    mExposure.reset();
}

void ScopeLights::measureExposure(const Vec3d& cameraPosition, const Vec3d& cameraDirection, double halfFieldOfView)
{
    if (!mWalls || !isFinite(cameraPosition) || !isFinite(cameraDirection) || lengthSquared(cameraDirection) == 0.0)
        return;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - mLastMeasurement).count();
    mLastMeasurement = now;
    mExposure.update(*mWalls, cameraPosition, cameraDirection, halfFieldOfView, seconds);
}

void ScopeLights::setSpotlightsShown(bool shown)
{
    for (Spotlight& s : mSpotlights)
        s.light->setVisible(shown);
}

void ScopeLights::createSpotlight(const SpotlightDefinition& d)
{
    Ogre::SceneNode* node = getOrCreateChildNode(mSceneManager->getRootSceneNode(), d.name);
    Ogre::Light* light = mSceneManager->createLight(d.name);
    light->setType(Ogre::Light::LT_SPOTLIGHT);
    light->setPowerScale(static_cast<Ogre::Real>(M_PI));
    light->setVisible(false);
    node->attachObject(light);
    const Ogre::Vector3 position = toOgreVector(d.position);
    node->setPosition(position);
    node->setDirection(toOgreVector(d.target) - position, Ogre::Node::TS_PARENT);
    light->setSpotlightRange(Ogre::Radian(d.innerAngle), Ogre::Radian(d.outerAngle));
    light->setAttenuation(d.attenuationRange, d.attenuationConstant, d.attenuationLinear, d.attenuationQuadratic);
    light->setShadowNearClipDistance(d.shadowNearClip);
    light->setShadowFarClipDistance(d.shadowFarClip);
    light->setShadowFarDistance(d.shadowFarDistance);
    light->setDiffuseColour(toColour(d.diffuse));
    light->setSpecularColour(toColour(d.specular));
    light->setVisible(true);
    mSpotlights.push_back({light, node});
}

void ScopeLights::place(bool scopeViewPass, const Vec3d& cameraPosition, const Vec3d& cameraDirection,
                        const Vec3d& tipPosition, const Vec3d& tipDirection)
{
    if (!mScopeLight)
        return;
    const Vec3d position = scopeViewPass ? cameraPosition : tipPosition + tipDirection * kTipLightLead;
    const Vec3d direction = scopeViewPass ? cameraDirection : tipDirection;
    if (!isFinite(position) || !isFinite(direction) || lengthSquared(direction) == 0.0)
        return;
    mScopeLightNode->setPosition(toOgre(position));
    mScopeLightNode->setDirection(toOgre(direction), Ogre::Node::TS_PARENT);
    mScopeLight->setShadowNearClipDistance(scopeViewPass ? kScopePassShadowNearClip : kMainPassShadowNearClip);
}

} // namespace zemora
