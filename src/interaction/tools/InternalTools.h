#pragma once
// The developers' internal tools in the running simulator, reached only with Alt held: the Alt-key table's
// global keys (tool cycling, timings, fly camera, wireframe, debug view, hidden GUI, frozen physiology, resource
// listing, the point-of-interest fragment) and the four tools (Squishiness Editor, Deformation Viewer, Beauty Shot
// Selector, Goal Ghost) with their scene objects, read-outs and clipboard fragments. The logic lives in the plain
// classes beside it; this is the layer on the scene, the GUI windows and the clipboard. One per frame listener;
// main thread only.
#include "interaction/tools/BeautyShotSelector.h"
#include "interaction/tools/DeveloperViews.h"
#include "interaction/tools/GoalGhostEditor.h"
#include "interaction/tools/SquishinessEditor.h"
#include "interaction/tools/ToolKeys.h"

#include <OISMouse.h>
#include <OgreVector.h>

#include <string>
#include <vector>

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace zemora {

class ApplicationAccess;
class GuiWindows;
class LessonState;
class VelmorFrameListener;

class InternalTools {
public:
    InternalTools(VelmorFrameListener& listener, ApplicationAccess& app, LessonState& lesson, GuiWindows& gui,
                  Ogre::SceneManager* sceneManager);
    ~InternalTools();
    InternalTools(const InternalTools&) = delete;
    InternalTools& operator=(const InternalTools&) = delete;

    // Alt is held; the frame listener has already left out service-code entry.
    void onDeveloperKey(const KeyChord& chord);
    void onDeveloperMouseMove(const OIS::MouseState& state);
    void onDeveloperMouseButton(const OIS::MouseState& state, OIS::MouseButtonID button);
    // Once per frame.
    void updateInternalTool();
    // A lesson finished loading: the tool's display goes, the beauty shot starts from the lesson's withdrawn start.
    void lessonLoaded();

    void activateInternalTool();
    void deactivateInternalTool();
    void refreshSquishinessText();
    // "ResourceUsage.log" in the temp folder.
    void writeResourceUsage();

    InternalTool tool() const { return mTool; }
    const DeveloperViews& views() const { return mViews; }
    bool showTimings() const { return mShowTimings; }
    const GoalGhostEditor& goalGhost() const { return mGhost; }
    const BeautyShotSelector& beautyShot() const { return mBeautyShot; }

private:
    void runCommand(DeveloperCommand command);
    void toolKey(const KeyChord& chord);
    void copy(const std::string& text);
    void copyPointOfInterest();
    bool sessionRunning() const;
    void refreshOverlayIfRunning();

    void createBeautyShotTarget();
    void destroyBeautyShotTarget();
    void placeBeautyShotCamera();

    void createGoalGhost();
    void destroyGoalGhost();
    void rebuildOldGhosts();
    void updateGhostEntity();
    Vector3 tipInModel() const;
    // The camera ray through window pixel (x, y) of a window `width` × `height`; false without a camera.
    bool cameraRay(int x, int y, int width, int height, Ogre::Vector3& origin, Ogre::Vector3& direction) const;
    // The plane the ghost is dragged on: through the ghost, facing the camera; while the ghost lies behind the
    // camera, as far ahead of it instead. False without a camera.
    bool dragPlane(Ogre::Vector3& point, Ogre::Vector3& normal) const;
    void placeGhostOnPlane(const OIS::MouseState& state);
    void pickOldGhost(const OIS::MouseState& state);

    VelmorFrameListener& mListener;
    ApplicationAccess& mApp;
    LessonState& mLesson;
    GuiWindows& mGui;
    Ogre::SceneManager* mSceneManager;

    InternalTool mTool = InternalTool::None;
    DeveloperViews mViews;
    bool mShowTimings = false;

    SquishinessEditor mSquishiness;
    BeautyShotSelector mBeautyShot;
    bool mBeautyShotTurnedFlyOn = false;
    Ogre::SceneNode* mBeautyShotTarget = nullptr;

    GoalGhostEditor mGhost;
    Ogre::SceneNode* mGhostRoot = nullptr;
    Ogre::SceneNode* mGhostNode = nullptr;
    Ogre::SceneNode* mOldGhostsNode = nullptr;
    Ogre::SceneNode* mToolPlane = nullptr;
    Ogre::Entity* mGhostEntity = nullptr;
    int mGhostEntityMesh = -2;  // the mesh the ghost entity shows (-1 the sphere); -2 none yet
    std::vector<Ogre::SceneNode*> mOldGhostNodes;
    std::string mModelName;
};

} // namespace zemora
