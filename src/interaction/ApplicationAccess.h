#pragma once
// What the frame listener needs from the application object. The application implements it; the listener
// library does not depend on the application library.
#include "device/HidTransport.h"

#include <string>

namespace Ogre {
class Camera;
class SceneNode;
} // namespace Ogre

namespace zemora {

class ControlHost;
class TextClipboard;
class Translator;

class ApplicationAccess {
public:
    virtual ~ApplicationAccess() = default;

    virtual bool isQuitRequested() const = 0;
    virtual void requestQuit() = 0;
    virtual bool isLessonLoadRequested() const = 0;
    virtual void clearLessonLoadRequest() = 0;
    // Builds the loaded lesson's scene nodes, meshes and materials (second loading stage).
    virtual void buildLessonScene() = 0;
    virtual void setScopeWorkspaceEnabled(bool enabled) = 0;
    virtual std::string userName() const = 0;
    virtual std::string lessonFilePath() const = 0;
    virtual std::string lessonName() const = 0;
    // The program's five-component version, "2.1.2.220923".
    virtual std::string versionText() const = 0;
    // The texts' translator; null until a language is loaded: texts are shown as written.
    virtual const Translator* translator() const { return nullptr; }

    // The hardware-mode flag kept for the whole run; null: the frame listener keeps its own, which starts in
    // hardware mode with every scene.
    virtual ControlHost* controlHost() { return nullptr; }
    // Opens the scope handset; empty: the hidraw device.
    virtual TransportFactory handsetTransport() const { return {}; }

    // The main view's camera and the scope view's camera; null when the application has none (tests).
    virtual Ogre::Camera* mainCamera() const { return nullptr; }
    virtual Ogre::Camera* scopeCamera() const { return nullptr; }
    // The root node of the lesson's model placement `index`, or null.
    virtual Ogre::SceneNode* modelRootNode(int index) const { return nullptr; }
    // The in-session display's toolbar, panel or playback bar lies under (x, y) window pixels: the mouse there
    // works the display and never steers the scope or the orbit camera.
    virtual bool isOverHud(int x, int y) const { return false; }
    // The system clipboard the developer tools copy their fragments to; null: nothing is copied.
    virtual TextClipboard* clipboard() const { return nullptr; }
};

} // namespace zemora
