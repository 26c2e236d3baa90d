#pragma once
// Runs inside the application's render loop: waits for the lesson's session to start, places the scope camera
// (at an entry point or looking into an area) with the scope's light at its tip, lets the scope view render a
// few frames and writes it as a picture.
#include "ShotOptions.h"

#include <OgreFrameListener.h>
#include <OgreQuaternion.h>
#include <OgreRenderTargetListener.h>
#include <OgreVector.h>

namespace Ogre {
class Light;
class RenderTarget;
class SceneNode;
} // namespace Ogre

namespace zemora {

class VelmorApplication;

class ShotDriver : public Ogre::FrameListener, public Ogre::RenderTargetListener {
public:
    ShotDriver(VelmorApplication& app, const ShotOptions& options)
        : mApp(app)
        , mOptions(options)
    {
    }

    ~ShotDriver() override;
    ShotDriver(const ShotDriver&) = delete;
    ShotDriver& operator=(const ShotDriver&) = delete;

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;
    // Right before the scope view renders, after every frame listener moved its cameras, the shot's camera pose
    // is applied.
    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;

    // 0 when the picture was written; otherwise 1 with the reason.
    int status() const { return mStatus; }
    const std::string& reason() const { return mReason; }

private:
    bool placeCamera();
    void fail(const std::string& reason);

    VelmorApplication& mApp;
    ShotOptions mOptions;
    Ogre::SceneNode* mCameraNode = nullptr;
    // The scope texture lives as long as the rendering root, longer than this driver.
    Ogre::RenderTarget* mListenedTarget = nullptr;
    Ogre::Vector3 mEye;
    Ogre::Quaternion mOrientation;
    Ogre::Light* mLight = nullptr;
    int mFrames = 0;
    int mRunningFrames = 0;
    double mLastGain = -1.0;
    bool mDone = false;
    int mStatus = 1;
    std::string mReason = "the lesson did not finish loading";
};

} // namespace zemora
