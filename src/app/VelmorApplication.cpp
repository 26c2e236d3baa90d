#include "app/VelmorApplication.h"

#include "app/AppVersion.h"
#include "app/MemoryCheck.h"
#include "app/NamedNodes.h"
#include "app/OgreLogSink.h"
#include "app/SceneLock.h"
#include "app/SettingsFile.h"
#include "app/SetupInfo.h"
#include "app/WindowCloseRequests.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/ResidentSet.h"
#include "platform/ThreadName.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Ogre/Renderer.h>
#include <Ogre.h>
#include <Overlay/OgreOverlaySystem.h>
#include <Bites/OgreWindowEventUtilities.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace zemora {

namespace {

const char* const kRenderSystemName = "OpenGL Rendering Subsystem";
constexpr unsigned int kWindowWidth = 1280;
constexpr unsigned int kWindowHeight = 800;

std::string afterLastSlash(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

VelmorApplication::VelmorApplication()
{
    setUser(-1, "Guest User");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    setCurrentThreadName("Render Thread");
    SceneLock::claimForMainThread();

    const std::string tempFolder = getTempFolder();
    mLogSink = std::make_unique<OgreLogSink>(tempFolder.empty() ? std::string() : tempFolder + "Ogre.log");
    mRoot = new Ogre::Root(mConfigFolder + "plugins.cfg", mConfigFolder + "ogre.cfg",
                           tempFolder.empty() ? std::string() : tempFolder + "Ogre.log");
    createArchiveFactory();

    const LanguageDefault language = readOrCreateSettings(getSettingsFolder());
    logFormat("Info: default language %s_%s", language.language.c_str(), language.locale.c_str());

    chooseRenderSystem();
    mRoot->initialise(false);
    Ogre::NameValuePairList options;
    options["vsync"] = "false";
    mWindow = mRoot->createRenderWindow("ZEMORA", kWindowWidth, kWindowHeight, false, &options);
    // The message pump only serves registered windows; without this the close button would go unnoticed.
    OgreBites::WindowEventUtilities::_addRenderWindow(mWindow);
    mCloseRequests = std::make_unique<WindowCloseRequests>(mWindow);

    createGui();
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    loadShaderCache();
    createSoundDevice();
}

VelmorApplication::~VelmorApplication()
{
    destroySoundDevice();
    if (mGuiRenderer) {
        CEGUI::OgreRenderer::destroySystem();
        mGuiSystem = nullptr;
        mGuiRenderer = nullptr;
    }
    delete CEGUI::Logger::getSingletonPtr();
    if (mWindow)
        OgreBites::WindowEventUtilities::_removeRenderWindow(mWindow);
    delete mRoot;
    mRoot = nullptr;
    SceneLock::releaseMainThread();
    mLessonNodes.clear();
    mLogSink.reset();
}

void VelmorApplication::createArchiveFactory()
{
    logMessage("Info: media packs of type \"OA\" are read through plain folders; no scrambled-archive factory "
               "is registered");
}

void VelmorApplication::chooseRenderSystem()
{
    Ogre::RenderSystem* renderSystem = mRoot->getRenderSystemByName(kRenderSystemName);
    if (!renderSystem)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND,
                    std::string("The render system \"") + kRenderSystemName + "\" is not installed",
                    "VelmorApplication::chooseRenderSystem");
    mRoot->setRenderSystem(renderSystem);
}

void VelmorApplication::createGui()
{
    auto* logger = new CEGUI::DefaultLogger();
    const std::string tempFolder = getTempFolder();
    logger->setLogFilename(tempFolder.empty() ? "/dev/null" : tempFolder + "CEGUI.log");
    mGuiRenderer = &CEGUI::OgreRenderer::bootstrapSystem(*mWindow);
    // The frame listener draws the GUI itself once the frame is queued.
    mGuiRenderer->setRenderingEnabled(false);
    mGuiSystem = CEGUI::System::getSingletonPtr();

    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    CEGUI::Window* root = nullptr;
    if (Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("gui") &&
        Ogre::ResourceGroupManager::getSingleton().resourceExists("gui", "Velmor.layout")) {
        root = windows.loadLayoutFromFile("Velmor.layout", "gui");
    } else {
        logMessage("Info: no root layout \"Velmor.layout\"; the GUI starts with an empty root window");
        root = windows.createWindow("DefaultWindow", "Root");
    }
    mGuiSystem->getDefaultGUIContext().setRootWindow(root);
}

void VelmorApplication::loadShaderCache()
{
    Ogre::GpuProgramManager::getSingleton().setSaveMicrocodesToCache(true);
    try {
        const std::string cacheFile = getShaderCacheFile();
        if (cacheFile.empty() || !std::filesystem::exists(cacheFile))
            return;
        Ogre::DataStreamPtr stream = Ogre::Root::openFileStream(cacheFile);
        logMessage("Loading shader microcode...");
        Ogre::GpuProgramManager::getSingleton().loadMicrocodeCache(stream);
    } catch (...) {
        // A missing, unreadable or incompatible cache only means shaders are compiled again.
    }
}

void VelmorApplication::saveShaderCache()
{
    Ogre::GpuProgramManager& programs = Ogre::GpuProgramManager::getSingleton();
    const std::string cacheFile = getShaderCacheFile();
    if (!programs.isCacheDirty() || cacheFile.empty())
        return;
    logMessage("Saving shader microcode...");
    try {
        programs.saveMicrocodeCache(Ogre::Root::createFileStream(cacheFile, Ogre::RGN_DEFAULT, true));
    } catch (const Ogre::Exception& e) {
        logFormat("Error: could not write the shader cache \"%s\": %s", cacheFile.c_str(), e.what());
    }
}

void VelmorApplication::createSoundDevice()
{
    logMessage("Info: no sound device in this build; the oximeter sounds \"OximeterBeep\" and "
               "\"OximeterAlarm\" stay silent");
}

void VelmorApplication::destroySoundDevice()
{
    logMessage("Info: sound device released");
}

void VelmorApplication::run()
{
    while (!mQuit) {
        createScene();
        renderLoop();
        destroyScene();
    }
}

void VelmorApplication::renderLoop()
{
    mRoot->getRenderSystem()->_initRenderTargets();
    mRoot->clearEventTimes();
    do {
        if (mCloseRequests->poll() && mFrameListener)
            mFrameListener->windowClosed(mWindow);
        OgreBites::WindowEventUtilities::messagePump();
    } while (mRoot->renderOneFrame());
}

void VelmorApplication::createScene()
{
    mSetupInfo = new SetupInfo();
    mSceneManager = mRoot->createSceneManager("DefaultSceneManager");
    mOverlaySystem = new Ogre::OverlaySystem();
    mSceneManager->addRenderQueueListener(mOverlaySystem);

    // A viewport needs its camera, so the cameras come first.
    mCamera = mSceneManager->createCamera("MainCamera");
    mScopeCamera = mSceneManager->createCamera("ScopeCamera");
    mCamera->setAutoAspectRatio(true);
    mScopeCamera->setAutoAspectRatio(true);
    Ogre::Viewport* viewport = mWindow->addViewport(mCamera, 0, 0, 0, 1, 1);
    viewport->setBackgroundColour(Ogre::ColourValue::Black);

    mFrameListener = new VelmorFrameListener(mWindow, mSceneManager, *this, *mSetupInfo, mGuiWindows);
    mRoot->addFrameListener(mFrameListener);

    logFormat("ZEMORA Version: %s", versionText().c_str());
}

void VelmorApplication::destroyScene()
{
    mSetupInfo->resetLesson();
    for (Ogre::SceneNode* node : mLessonNodes)
        destroyNamedNode(node);
    mLessonNodes.clear();

    mRoot->removeFrameListener(mFrameListener);
    delete mFrameListener;
    mFrameListener = nullptr;

    if (mWindow->getNumViewports() > 0)
        mWindow->removeViewport(mWindow->getViewport(0)->getZOrder());

    delete mSetupInfo;
    mSetupInfo = nullptr;
    saveShaderCache();

    mSceneManager->destroyCamera(mCamera);
    mSceneManager->destroyCamera(mScopeCamera);
    mCamera = mScopeCamera = nullptr;
    mSceneManager->removeRenderQueueListener(mOverlaySystem);
    delete mOverlaySystem;
    mOverlaySystem = nullptr;
    mRoot->destroySceneManager(mSceneManager);
    mSceneManager = nullptr;

    releaseDanglingNodes();
    runMemoryCheck({[] { return residentSetBytes(); }, [this] { unloadUnusedResources(); }});
    CEGUI::WindowManager::getSingleton().cleanDeadPool();

    ++mScenesDestroyed;
    logFormat("Info: scene destroyed (%d)", mScenesDestroyed);
}

void VelmorApplication::unloadUnusedResources()
{
    for (Ogre::ResourceManager* manager :
         {static_cast<Ogre::ResourceManager*>(Ogre::MeshManager::getSingletonPtr()),
          static_cast<Ogre::ResourceManager*>(Ogre::TextureManager::getSingletonPtr())}) {
        manager->unloadAll(true);
        std::vector<Ogre::ResourceHandle> unloaded;
        for (const auto& entry : manager->getResourceIterator())
            if (entry.second->getLoadingState() == Ogre::Resource::LOADSTATE_UNLOADED)
                unloaded.push_back(entry.first);
        for (Ogre::ResourceHandle handle : unloaded)
            manager->remove(handle);
    }
}

void VelmorApplication::buildLessonScene()
{
    logMessage("Info: the lesson has no scene content to build");
}

void VelmorApplication::setScopeWorkspaceEnabled(bool)
{
    // The scope view's render target belongs to the rendering set-up; until it exists there is nothing to switch.
}

std::string VelmorApplication::versionText() const
{
    return formatVersion(applicationVersion(), 5);
}

std::string VelmorApplication::lessonRootFolder(int kind, int currentKind)
{
    if (kind == 2)
        kind = currentKind;
    return kind == 1 ? "../../tutorials/lab" : "../../tutorials/freestyle";
}

bool VelmorApplication::isGuestUserName(const std::string& name)
{
    return name == std::string("Guest User");
}

std::string VelmorApplication::getLessonFilePath() const
{
    return std::filesystem::path(mLessonPath + "/tutorial.dat").lexically_normal().string();
}

std::string VelmorApplication::getCourseName() const
{
    return afterLastSlash(mCoursePath);
}

std::string VelmorApplication::getLessonName() const
{
    return afterLastSlash(mLessonPath);
}

void VelmorApplication::setUser(int id, const std::string& name)
{
    mUserId = id;
    mUserName = name;
}

void VelmorApplication::setLesson(int kind, const std::string& coursePath, const std::string& lessonPath)
{
    mLessonKind = kind;
    mCoursePath = coursePath;
    mLessonPath = lessonPath;
}

} // namespace zemora
