#include "ShotDriver.h"

#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/scene/LessonScene.h"
#include "app/scene/ShotViewpoint.h"
#include "interaction/VelmorFrameListener.h"
#include "interaction/camera/ScopeLights.h"

#include <Ogre.h>

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {

// Frames the loader may take before the shot gives up, and frames the scope view renders before the picture:
// at least a few, then until the scope's automatic brightness has come to rest at the shot's viewpoint (it follows
// the light over a fraction of a second, so on a slow or busy machine fewer frames pass in that time).
constexpr int kMaxFrames = 5000;
constexpr int kSettleFrames = 3;
constexpr int kMaxSettleFrames = 400;
constexpr double kSettledChange = 1e-4;

} // namespace

ShotDriver::~ShotDriver()
{
    if (mListenedTarget)
        mListenedTarget->removeListener(this);
}

void ShotDriver::fail(const std::string& reason)
{
    mStatus = 1;
    mReason = reason;
    mDone = true;
    mApp.requestQuit();
}

bool ShotDriver::frameStarted(const Ogre::FrameEvent&)
{
    if (mDone)
        return true;
    if (++mFrames == 2)
        mApp.requestLessonLoad();
    if (mFrames > kMaxFrames) {
        fail("the lesson did not reach its session start");
        return true;
    }
    SetupInfo* setup = mApp.setupInfo();
    if (!setup || setup->state() != LessonState::kRunning || !mApp.lessonScene())
        return true;
    if (mRunningFrames++ == 0 && !placeCamera())
        return true;
    return true;
}

bool ShotDriver::placeCamera()
{
    LessonScene& scene = *mApp.lessonScene();
    const LessonDefinition& lesson = mApp.setupInfo()->lesson();
    Ogre::Vector3 eye;
    Ogre::Quaternion orientation;
    Ogre::Vector3 target;
    bool lookAt = false;
    if (mOptions.hasLook) {
        const auto& l = mOptions.look;
        Ogre::SceneNode* model = scene.placementRoot(0);
        const Ogre::Vector3 localEye(l[0], l[1], l[2]), localTarget(l[3], l[4], l[5]);
        eye = model ? model->convertLocalToWorldPosition(localEye) : localEye;
        target = model ? model->convertLocalToWorldPosition(localTarget) : localTarget;
        lookAt = true;
    } else if (!mOptions.area.empty()) {
        const auto found = lesson.scene.areas.find(mOptions.area);
        if (found == lesson.scene.areas.end() || found->second.spheres.empty()) {
            fail("the lesson has no area \"" + mOptions.area + "\"");
            return false;
        }
        const Sphere& sphere = found->second.spheres.front();
        const Viewpoint view =
            areaViewpoint(lesson.scene.segments, sphere.centre, std::max(4.0f * sphere.radius, 10.0f));
        Ogre::SceneNode* model = scene.placementRoot(found->second.owningModel);
        const Ogre::Vector3 localEye(view.eye.x, view.eye.y, view.eye.z);
        const Ogre::Vector3 localTarget(view.target.x, view.target.y, view.target.z);
        eye = model ? model->convertLocalToWorldPosition(localEye) : localEye;
        target = model ? model->convertLocalToWorldPosition(localTarget) : localTarget;
        lookAt = true;
    } else {
        std::string entry = mOptions.entry;
        if (entry.empty())
            if (const EntryPoint* start = startEntryPoint(lesson))
                entry = start->name;
        if (!scene.entryPoint(entry, eye, orientation)) {
            fail(entry.empty() ? std::string("the lesson has no entry point")
                               : "the lesson has no entry point \"" + entry + "\"");
            return false;
        }
    }

    Ogre::SceneManager* sceneManager = mApp.sceneManager();
    mEye = eye;
    mCameraNode = sceneManager->getRootSceneNode()->createChildSceneNode(eye);
    if (lookAt)
        mCameraNode->setDirection(target - eye, Ogre::Node::TS_WORLD);
    else
        mCameraNode->setOrientation(orientation);
    mOrientation = mCameraNode->getOrientation();
    // A light made like the simulator's scope light sits on the shot's camera; the scope light itself follows
    // the session's scope, which the picture does not use.
    if (sceneManager->hasLight(ScopeLights::kScopeLightName))
        sceneManager->getLight(ScopeLights::kScopeLightName)->setVisible(false);
    mLight = sceneManager->createLight();
    ScopeLights::configureScopeLight(*mLight);
    mCameraNode->attachObject(mLight);
    mListenedTarget = mApp.scopeTarget();
    mListenedTarget->addListener(this);
    return true;
}

void ShotDriver::preRenderTargetUpdate(const Ogre::RenderTargetEvent&)
{
    if (!mCameraNode)
        return;
    Ogre::Camera* camera = mApp.scopeCamera();
    if (camera->getParentSceneNode() != mCameraNode) {
        if (camera->getParentSceneNode())
            camera->getParentSceneNode()->detachObject(camera);
        mCameraNode->attachObject(camera);
    }
    // Camera code of the session may have given the camera a pose of its own relative to its node; Ogre 1.12 only
    // marks the camera's own pose as deprecated in favour of nodes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    camera->setPosition(Ogre::Vector3::ZERO);
    camera->setOrientation(Ogre::Quaternion::IDENTITY);
#pragma GCC diagnostic pop
    mCameraNode->setPosition(mEye);
    mCameraNode->setOrientation(mOrientation);
    // The airway at rest, neither breathing nor beating, so that a view is the same picture from run to run.
    if (LessonScene* scene = mApp.lessonScene())
        scene->setPoseWeights({0.0f, 0.0f, 0.0f});
    // The GUI renderer leaves the clip rectangle of the last window it drew switched on, which would cut the
    // scope view down to that rectangle.
    mApp.root()->getRenderSystem()->setScissorTest(false);
}

bool ShotDriver::frameEnded(const Ogre::FrameEvent&)
{
    if (mDone || mRunningFrames < kSettleFrames)
        return true;
    if (const ScopeLights* lights = mApp.frameListener() ? mApp.frameListener()->scopeLights() : nullptr) {
        const double gain = lights->exposure();
        const bool settled = std::abs(gain - mLastGain) <= kSettledChange * std::max(gain, 1e-6);
        mLastGain = gain;
        if (!settled && mRunningFrames < kMaxSettleFrames)
            return true;
    }
    Ogre::RenderTexture* target = mApp.scopeTarget();
    // A lower render level draws into part of the texture only.
    const Ogre::Viewport* view = target->getViewport(0);
    const Ogre::uint32 width = Ogre::uint32(view->getActualWidth()), height = Ogre::uint32(view->getActualHeight());
    Ogre::Image picture;
    picture.create(Ogre::PF_BYTE_RGB, width, height);
    target->copyContentsToMemory(Ogre::Box(0, 0, width, height), picture.getPixelBox(), Ogre::RenderTarget::FB_AUTO);
    if (picture.getWidth() != mOptions.width || picture.getHeight() != mOptions.height)
        picture.resize(static_cast<Ogre::ushort>(mOptions.width), static_cast<Ogre::ushort>(mOptions.height));
    target->removeListener(this);
    mListenedTarget = nullptr;
    try {
        picture.save(mOptions.output);
    } catch (const Ogre::Exception& e) {
        fail("the picture cannot be written: " + e.getDescription());
        return true;
    }
    mStatus = 0;
    mReason.clear();
    mDone = true;
    mApp.requestQuit();
    return true;
}

} // namespace zemora
