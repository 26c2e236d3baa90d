#pragma once
// The application object: brings up the rendering root, the window and the GUI, runs the outer loop that
// builds a scene, renders until the frame listener stops the loop and tears the scene down, and shuts down in
// order. Exactly one instance lives on the stack of main().
#include "app/session/SessionStore.h"
#include "assessment/WorldAreas.h"
#include "interaction/ApplicationAccess.h"
#include "interaction/CeguiWindows.h"
#include "interaction/camera/ScopeViewDisplay.h"
#include "interaction/control/ControlHost.h"
#include "ui/menus/DatabaseLessonRecords.h"
#include "ui/menus/MenuHost.h"

#include <array>
#include <list>
#include <memory>
#include <string>

#include <OgrePrerequisites.h>

namespace Ogre {
class Camera;
class RenderTexture;
class OverlaySystem;
class RenderWindow;
class Root;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace CEGUI {
class OgreImageCodec;
class OgreRenderer;
class System;
class Window;
} // namespace CEGUI

namespace zemora {

class CeguiTaskWindows;
class SessionHud;
struct HudSources;
class GUIGeneral;
class SessionQuestionHost;
class MenuFrameListener;
class GuiResourceProvider;
class GuiServices;
class SceneGoalEffects;
class LensFogVeil;
class ScopePictureView;
class LessonScene;
class MainScenePassFilter;
struct SessionSetup;
class TaskList;
struct TissueBindings;
class ObfuscatedZipFactory;
class PassMaterialListener;
class OgreLogSink;
class SetupInfo;
class SoundDevice;
class TissueWorld;
class ViewLightingListener;
class VelmorFrameListener;
class WindowCloseRequests;

class VelmorApplication : public ApplicationAccess, public ScopeViewDisplay, public MenuHost {
public:
    // The whole start-up; a failure raises Ogre::Exception.
    VelmorApplication();
    ~VelmorApplication() override;
    VelmorApplication(const VelmorApplication&) = delete;
    VelmorApplication& operator=(const VelmorApplication&) = delete;

    // Builds, renders and tears down scenes until the quit request.
    void run();
    void createScene();
    void destroyScene();

    // Kind 2 stands for the current lesson kind; 1 is the lab tree, everything else the freestyle tree.
    static std::string lessonRootFolder(int kind, int currentKind);
    static bool isGuestUserName(const std::string& name);
    std::string getLessonRootFolder(int kind) const { return lessonRootFolder(kind, mLessonKind); }
    std::string getLessonFilePath() const;
    std::string getCourseName() const;
    std::string getLessonName() const;
    // Also applies the user's language once the GUI exists.
    void setUser(int id, const std::string& name) override;
    // Null before the GUI exists.
    GuiServices* guiServices() const { return mGuiServices.get(); }
    const std::string& getUserName() const { return mUserName; }
    int getUserId() const override { return mUserId; }
    bool isGuestUser() const override { return isGuestUserName(mUserName); }
    void setLesson(int kind, const std::string& coursePath, const std::string& lessonPath) override;
    void requestLessonLoad() override { mLessonLoadRequested = true; }
    // 0 while the menus are in front, 1 while a lesson runs.
    int appMode() const override;
    void endSessionNow() override;
    void pauseSessionClock() override;
    ResultsHeader resultsHeader() const override;
    void leaveSession(bool reloadLesson) override;
    std::int64_t unsavedRecordingMicros() const override;
    bool saveRecordingNow() override;
    std::int64_t recorderBehindMicros() const override;
    void finishRecording() override;
    // The menus of the current scene; null between scenes.
    GUIGeneral* menus() const { return mMenus.get(); }
    // The in-session display of the current scene.
    SessionHud* sessionHud() const { return mHud.get(); }
    int getLessonKind() const { return mLessonKind; }

    // State the menus keep on the application across scene rebuilds.
    const std::string& getMenuText() const { return mMenuText; }
    void setMenuText(const std::string& text) { mMenuText = text; }
    bool areGoalsDisabled() const override { return mGoalsDisabled; }
    void setGoalsDisabled(bool disabled) override { mGoalsDisabled = disabled; }
    bool isFromSessionData() const override { return mFromSessionData; }
    void setFromSessionData(bool fromSessionData) override { mFromSessionData = fromSessionData; }
    const std::string& getRecordingPath() const { return mRecordingPath; }
    // The recording the next lesson load plays back; empty: a live session.
    void setRecordingPath(const std::string& path) override;
    // Hardware mode as "Settings.dat" chose it; the service code switches it off for the rest of the run.
    bool isHardwareMode() const { return mHardwareMode.isHardwareMode(); }
    void setHardwareMode(bool hardware) { mHardwareMode.setHardwareMode(hardware); }

    // ApplicationAccess
    bool isQuitRequested() const override { return mQuit; }
    void requestQuit() override { mQuit = true; }
    bool isLessonLoadRequested() const override { return mLessonLoadRequested; }
    void clearLessonLoadRequest() override { mLessonLoadRequested = false; }
    void buildLessonScene() override;
    void setScopeWorkspaceEnabled(bool enabled) override;
    // Limits the main view's scene pass while the scope view overlay covers the window (overlays only) or the
    // scope camera is in use; does nothing without a scene.
    void restrictMainScenePass(bool overlayShown, bool scopeMode);
    // Also tells the view lighting whether the main view looks through the scope.
    void scopeViewOverlayChanged(bool overlayVisible, bool scopeView) override;
    std::string userName() const override { return mUserName; }
    std::string lessonFilePath() const override { return getLessonFilePath(); }
    std::string lessonName() const override { return getLessonName(); }
    std::string versionText() const override;
    ControlHost* controlHost() override { return &mHardwareMode; }
    Ogre::Camera* mainCamera() const override { return mCamera; }
    Ogre::Camera* scopeCamera() const override { return mScopeCamera; }
    Ogre::SceneNode* modelRootNode(int index) const override;
    bool isOverHud(int x, int y) const override;
    TextClipboard* clipboard() const override;

    // Loading stage "build the scene": the lesson's nodes, meshes, materials, poses, collision meshes, area
    // markers and tissue caches. Returns false when done.
    bool loadTutorialPart2();
    // The lesson scene, null until the scene stage ran.
    LessonScene* lessonScene() const { return mLessonScene.get(); }
    TissueWorld& tissueWorld();

    Ogre::Root* root() const { return mRoot; }
    Ogre::RenderWindow* window() const { return mWindow; }
    Ogre::SceneManager* sceneManager() const { return mSceneManager; }
    SetupInfo* setupInfo() const { return mSetupInfo; }
    VelmorFrameListener* frameListener() const { return mFrameListener; }
    int scenesDestroyed() const { return mScenesDestroyed; }
    Ogre::RenderTexture* scopeTarget() const { return mScopeTarget; }
    ViewLightingListener* viewLighting() const { return mViewListener.get(); }
    ScopePictureView* scopePicture() const { return mScopePicture.get(); }
    // The render level of the views (RenderLevel.h): from "Quality.dat", or measured at a first start.
    int renderLevel() const { return mRenderLevel; }
    void setRenderLevel(int level);
    // Measures the scope picture's cost at every level and switches to the highest that fits the frame budget.
    int measureRenderLevel();
    SoundDevice* soundDevice() const { return mSoundDevice.get(); }
    const std::string& meshQualityFolder() const { return mMeshQualityFolder; }
    const std::string& textureQualityFolder() const { return mTextureQualityFolder; }
    const std::string& materialQualityFolder() const { return mMaterialQualityFolder; }

private:
    void createArchiveFactory();
    void chooseRenderSystem();
    // The program's icon as the window's icon, in the sizes the window manager shows.
    void setIcon();
    void setupResources();
    void loadResourceConfig();
    void createGui();
    CEGUI::Window* loadGuiResources();
    void loadShaderCache();
    void saveShaderCache();
    void createSoundDevice();
    void destroySoundDevice();
    void renderLoop();
    void createScopeView();
    void showScopeTextureInOverlay(Ogre::TexturePtr& texture);
    void destroyScopeView();
    void unloadUnusedResources();
    void loadUsers();
    // The application's part of a lesson session: scene, sound, user, event queue, entry point and areas.
    SessionSetup sessionSetup();
    // What the in-session display reads from the running lesson.
    HudSources hudSources();
    // Before each view renders: the scope light, the lesson's spotlights and the tube's debug view follow the view.
    void beforeView(bool scopeView, bool throughScope);

    bool mQuit = false;
    int mLessonKind = 0;
    std::string mCoursePath;
    std::string mLessonPath;
    std::string mRecordingPath;
    std::string mMenuText;
    bool mLessonLoadRequested = false;
    bool mGoalsDisabled = false;
    bool mFromSessionData = false;
    std::unique_ptr<OgreLogSink> mLogSink;
    Ogre::Root* mRoot = nullptr;
    Ogre::SceneManager* mSceneManager = nullptr;
    Ogre::RenderWindow* mWindow = nullptr;
    Ogre::Camera* mCamera = nullptr;
    Ogre::Camera* mScopeCamera = nullptr;
    std::unique_ptr<LessonScene> mLessonScene;
    std::unique_ptr<TissueBindings> mTissueBindings;
    WorldAreas mWorldAreas;
    UserDatabaseStore mSessionStore;
    std::unique_ptr<CeguiTaskWindows> mTaskWindows;
    std::unique_ptr<TaskList> mTaskList;
    std::unique_ptr<SceneGoalEffects> mGoalEffects;
    std::unique_ptr<PassMaterialListener> mPassListener;
    std::unique_ptr<MainScenePassFilter> mMainPassFilter;
    std::unique_ptr<LensFogVeil> mLensFog;
    std::unique_ptr<ScopePictureView> mScopePicture;
    // The scope view renders into a fixed-size texture the GUI shows; off until a session starts.
    Ogre::RenderTexture* mScopeTarget = nullptr;
    std::unique_ptr<ViewLightingListener> mViewListener;
    Ogre::OverlaySystem* mOverlaySystem = nullptr;
    std::string mConfigFolder;
    std::string mMeshQualityFolder;
    std::string mTextureQualityFolder;
    std::string mMaterialQualityFolder;
    int mRenderLevel = 2;
    bool mMeasureRenderLevel = false;
    // Outlives the root: the archives it made are destroyed with the root.
    std::unique_ptr<ObfuscatedZipFactory> mArchiveFactory;
    std::unique_ptr<SoundDevice> mSoundDevice;
    SetupInfo* mSetupInfo = nullptr;
    std::string mUserName;
    int mUserId = -1;
    LocalControlHost mHardwareMode{HardwareModeSetting::Auto};
    CEGUI::System* mGuiSystem = nullptr;
    CEGUI::OgreRenderer* mGuiRenderer = nullptr;
    std::unique_ptr<GuiResourceProvider> mGuiResources;
    CEGUI::OgreImageCodec* mGuiImageCodec = nullptr;
    std::unique_ptr<GuiServices> mGuiServices; // dies before the GUI system
    std::list<Ogre::SceneNode*> mLessonNodes;
    VelmorFrameListener* mFrameListener = nullptr;
    CeguiWindows mGuiWindows;
    DatabaseLessonRecords mLessonRecords;
    // Made with each scene after the frame listener and gone before it.
    std::unique_ptr<SessionQuestionHost> mQuestionHost;
    std::unique_ptr<GUIGeneral> mMenus;
    std::unique_ptr<MenuFrameListener> mMenuFrames;
    std::unique_ptr<SessionHud> mHud;
    std::unique_ptr<WindowCloseRequests> mCloseRequests;
    int mScenesDestroyed = 0;
};

} // namespace zemora
