/*
 * Runs the application's lifetime. The constructor brings up, in a fixed order, the settings, the
 * render system and window, the resources, the GUI, the sound and the guest user. run() then
 * repeats a cycle of createScene, renderLoop and destroyScene until mQuit is set. Each scene gets
 * a fresh SetupInfo with cameras, a frame listener, the scope render texture, the menus and the
 * HUD, and destroyScene takes these down in reverse. A lesson loads in stages: SetupInfo reads the
 * definition, loadTutorialPart2 builds the scene and tissue world, and sessionSetup supplies
 * SetupInfo's session with callbacks into these members.
 */
#include "app/VelmorApplication.h"

#include "app/AppVersion.h"
#include "app/LensFogVeil.h"
#include "app/MemoryCheck.h"
#include "app/NamedNodes.h"
#include "app/OgreLogSink.h"
#include "app/OgreRenderSystemCatalog.h"
#include "app/ProceduralMeshes.h"
#include "app/QualitySettings.h"
#include "app/QualityWindow.h"
#include "app/RenderLevelViews.h"
#include "app/ScopePictureView.h"
#include "app/ResourceTable.h"
#include "app/SceneLock.h"
#include "app/ScenarioLoadingBar.h"
#include "app/SettingsFile.h"
#include "app/scene/LessonScene.h"
#include "app/scene/MainScenePass.h"
#include "app/scene/PassMaterialListener.h"
#include "app/ViewLightingListener.h"
#include "app/SceneGoalEffects.h"
#include "app/SessionQuestionHost.h"
#include "app/SetupInfo.h"
#include "assessment/TaskList.h"
#include "content/DefinitionLoader.h"
#include "interaction/camera/CameraRig.h"
#include "interaction/camera/ScopeLights.h"
#include "records/UserDatabase.h"
#include "records/Users.h"
#include "ui/CeguiTaskWindows.h"
#include "ui/GuiResourceProvider.h"
#include "ui/GuiServices.h"
#include "ui/menus/GUIGeneral.h"
#include "assessment/Metric.h"
#include "assessment/MetricValues.h"
#include "assessment/SessionPictures.h"
#include "ui/hud/OgreLabelScene.h"
#include "ui/hud/OgreMapTip.h"
#include "ui/hud/SessionHud.h"
#include "interaction/camera/TissueWallProbe.h"
#include "ui/hud/ToolActions.h"
#include "app/MenuFrameListener.h"
#include "content/EventCodes.h"
#include "ui/WindowPaths.h"
#include "records/Preferences.h"
#include "app/WindowCloseRequests.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/ResidentSet.h"
#include "platform/ThreadName.h"
#include "platform/WindowIcon.h"
#include "resources/ObfuscatedZip.h"
#include "resources/SoundDevice.h"
#include "sim/tissue/TissueWorld.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Ogre/ImageCodec.h>
#include <CEGUI/RendererModules/Ogre/Renderer.h>
#include <Ogre.h>
#include <Overlay/OgreOverlaySystem.h>
#include <Bites/OgreWindowEventUtilities.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace zemora {

namespace {

// The resource group of all GUI files. It is the default group of every CEGUI manager and the only
// group loadGuiResources checks for files.
const char* const kGuiGroup = "gui";
const char* const kScopeTextureName = "ScopeRenderTargetTexture";
// The scope texture's size, which is also the overlay image's full area. setRenderLevel scales the
// area by scopeScale: at 0.5, the image covers 365 × 347.
constexpr unsigned int kScopeTextureWidth = 730;
constexpr unsigned int kScopeTextureHeight = 694;
const char* const kScopeImageName = "scopeRenderTexture";
const char* const kScopeOverlayMask = paths::kScopeOverlayMask;
const char* const kIconFile = "../../media/icons/ZemoraIcon.png";

// "a/b/c" gives "c", a path without '/' is returned whole, and a trailing '/' gives an empty name.
std::string afterLastSlash(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

VelmorApplication::VelmorApplication()
{
    // Sets a placeholder guest with id -1 until loadUsers reads the database. mGuiServices does
    // not exist yet, so no language is applied here.
    setUser(-1, "Guest User");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    setCurrentThreadName(kMainThreadName);
    SceneLock::claimForMainThread();

    const std::string tempFolder = getTempFolder();
    // With no temp folder, both the sink and the root get an empty log path.
    mLogSink = std::make_unique<OgreLogSink>(tempFolder.empty() ? std::string() : tempFolder + "Ogre.log");
    mRoot = new Ogre::Root(mConfigFolder + "plugins.cfg", mConfigFolder + "ogre.cfg",
                           tempFolder.empty() ? std::string() : tempFolder + "Ogre.log");
    // Registered before any resource location is added, so setupResources can open packs of this
    // archive type.
    createArchiveFactory();

    const LanguageDefault language = readOrCreateSettings(getSettingsFolder());
    logFormat("Info: default language %s_%s", language.language.c_str(), language.locale.c_str());
    const HardwareModeSetting hardwareMode = readHardwareModeSetting(getSettingsFolder());
    mHardwareMode = LocalControlHost(hardwareMode);
    logFormat("Info: hardware mode \"%s\"", hardwareModeSettingName(hardwareMode));

    // Must run before initialise(false). It also decides mMeasureRenderLevel, before
    // setUpRenderQuality can write the quality file. initialise(false) creates no window of its
    // own; createQualityWindow makes it.
    chooseRenderSystem();
    mRoot->initialise(false);
    mWindow = createQualityWindow(*mRoot, "ZEMORA");
    mCloseRequests = std::make_unique<WindowCloseRequests>(mWindow);
    setIcon();

    // Locations come in order: procedural meshes and the resource table, then resources.cfg, then
    // the GUI groups. Only then are all groups initialised, and the shader cache is read after
    // that.
    setupResources();
    loadResourceConfig();
    createGui();
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    loadShaderCache();
    createSoundDevice();
    // Runs after createGui, so setUser can apply the guest's language through mGuiServices.
    loadUsers();
    // A first start has just written "Quality.dat"; its render level comes from a short measurement.
    if (mMeasureRenderLevel && storeRenderLevel((std::filesystem::path(getSettingsFolder()) / kQualityFile).string(), measureRenderLevel()))
        logFormat("Info: render level \"%s\" stored in %s", renderLevelLetter(mRenderLevel), kQualityFile);
}

int VelmorApplication::measureRenderLevel()
{
    // If the measurement fails, the level stays as chooseRenderSystem derived it. Either way the
    // current level is returned and stored.
    const RenderLevelTimes times = measureRenderLevels(*mRoot);
    if (times.measured)
        setRenderLevel(chooseRenderLevel(times.ms, kRenderLevelBudgetMs));
    return mRenderLevel;
}

void VelmorApplication::setRenderLevel(int level)
{
    // A negative level becomes 0, and one above kHighestRenderLevel becomes kHighestRenderLevel.
    // The viewports exist only once createScopeView has run, so at start-up only the level itself
    // is set.
    mRenderLevel = std::clamp(level, 0, kHighestRenderLevel);
    if (mScopeTarget && mScopeTarget->getNumViewports() > 0 && mWindow->getNumViewports() > 0)
        applyRenderLevel(mRenderLevel, *mWindow->getViewport(0), *mScopeTarget->getViewport(0), mScopePicture.get());
    // The overlay's image shows the part of the texture the scope view draws into.
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    if (images.isDefined(kScopeImageName)) {
        const float scale = renderLevelWork(mRenderLevel).scopeScale;
        static_cast<CEGUI::BasicImage&>(images.get(kScopeImageName))
            .setArea(CEGUI::Rectf(0.0f, 0.0f, scale * kScopeTextureWidth, scale * kScopeTextureHeight));
    }
}

void VelmorApplication::setIcon()
{
    // The X display pointer and window id are read from the render window and passed to the icon
    // loader.
    void* display = nullptr;
    unsigned long xid = 0;
    mWindow->getCustomAttribute("XDISPLAY", &display);
    mWindow->getCustomAttribute("WINDOW", &xid);
    setWindowIconFromFile(display, xid, kIconFile);
}

void VelmorApplication::loadUsers()
{
    UserDatabase db;
    // On failure the user stays the guest with id -1. setUser's id check then keeps sessionSetup
    // from giving the session a store.
    if (!db.isOpen() || !db.migrate()) {
        logMessage("Error: the user database cannot be opened or brought up to date; sessions are not stored");
        return;
    }
    db.ensureGuestUser();
    const UserEntry guest = UserDatabase::findUser(kGuestUserName);
    // An id of 0 is taken as no guest entry and becomes -1.
    setUser(guest.id != 0 ? guest.id : -1, kGuestUserName);
}

VelmorApplication::~VelmorApplication()
{
    // Teardown reverses construction: first the sound, then the GUI services, which were built
    // from the window's display.
    destroySoundDevice();
    mGuiServices.reset();
    if (mGuiRenderer) {
        // The CEGUI system goes before the image codec and resource provider it was created with,
        // and the renderer goes after them.
        CEGUI::System::destroy();
        CEGUI::OgreRenderer::destroyOgreImageCodec(*mGuiImageCodec);
        mGuiResources.reset();
        CEGUI::OgreRenderer::destroy(*mGuiRenderer);
        mGuiSystem = nullptr;
        mGuiRenderer = nullptr;
        mGuiImageCodec = nullptr;
    }
    delete CEGUI::Logger::getSingletonPtr();
    // The root goes before the archive factory, because the root's archive manager holds only a
    // raw pointer to it.
    delete mRoot;
    mRoot = nullptr;
    mArchiveFactory.reset();
    SceneLock::releaseMainThread();
    mLessonNodes.clear();
    mLogSink.reset();
}

void VelmorApplication::createArchiveFactory()
{
    mArchiveFactory = std::make_unique<ObfuscatedZipFactory>();
    Ogre::ArchiveManager::getSingleton().addArchiveFactory(mArchiveFactory.get());
}

void VelmorApplication::chooseRenderSystem()
{
    OgreRenderSystemCatalog catalog(*mRoot);
    std::error_code ec;
    // Measuring happens only when the quality file did not exist before this start. A failed
    // existence check reports false, so it also leads to a measurement.
    mMeasureRenderLevel = !std::filesystem::exists(std::filesystem::path(getSettingsFolder()) / kQualityFile, ec);
    const QualityFolders folders = setUpRenderQuality(getSettingsFolder(), catalog);
    // The render level is derived from the chosen materials folder. The three folders feed the
    // resource table in setupResources.
    mRenderLevel = renderLevelForFolder(folders.materials);
    mMeshQualityFolder = folders.meshes;
    mTextureQualityFolder = folders.textures;
    mMaterialQualityFolder = folders.materials;
    // With no render system, the exception leaves the constructor and no window is ever created.
    if (!mRoot->getRenderSystem())
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "No render system is installed",
                    "VelmorApplication::chooseRenderSystem");
}

void VelmorApplication::setupResources()
{
    createProceduralMeshes();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    const QualityFolders folders{mMeshQualityFolder, mTextureQualityFolder, mMaterialQualityFolder};
    for (const ResourceLocation& entry : resourceTable(folders)) {
        std::error_code ec;
        // A missing folder is only logged. Other location types are tried, and a failure is caught
        // below.
        if (entry.type == "FileSystem" && !std::filesystem::is_directory(entry.location, ec)) {
            logFormat("Info: no resource folder \"%s\"", entry.location.c_str());
            continue;
        }
        // A corrupt pack is reported and left out; the rest of the media still loads.
        try {
            // Not recursive, and read-only.
            groups.addResourceLocation(entry.location, entry.type, entry.group, false, true);
        } catch (const Ogre::Exception& e) {
            logFormat("Error: the resource location \"%s\" cannot be opened: %s", entry.location.c_str(),
                      e.getDescription().c_str());
        }
    }
}

void VelmorApplication::loadResourceConfig()
{
    Ogre::ConfigFile config;
    // Keys and values may be separated by a tab, ':' or '='. Lines before any section header land
    // in the empty section.
    config.load(mConfigFolder + "resources.cfg", "\t:=", true);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& [group, entries] : config.getSettingsBySection()) {
        if (group.empty()) {
            if (!entries.empty())
                logMessage("Warning: resources.cfg lists locations outside any group; they are left out");
            continue;
        }
        // Each key is the archive type, and its value is the location.
        for (const auto& [type, location] : entries)
            groups.addResourceLocation(location, type, group, false, true);
    }
}

void VelmorApplication::createGui()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // "app_dir" is the working folder. A missing folder is only logged, which makes
    // loadGuiResources' checks fail, so the GUI starts bare.
    for (const auto& [group, folder] : {std::pair<const char*, const char*>{"app_dir", "."}, {kGuiGroup, "../../media/gui/"}}) {
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec))
            groups.addResourceLocation(folder, "FileSystem", group, false, true);
        else
            logFormat("Info: no GUI folder \"%s\"", folder);
    }

    auto* logger = new CEGUI::DefaultLogger();
    const std::string tempFolder = getTempFolder();
    // With no temp folder, the CEGUI log goes to /dev/null.
    logger->setLogFilename(tempFolder.empty() ? "/dev/null" : tempFolder + "CEGUI.log");
    // The GUI library's own start-up with a resource provider that reads each font file once.
    mGuiRenderer = &CEGUI::OgreRenderer::create(*mWindow);
    mGuiResources = std::make_unique<GuiResourceProvider>();
    mGuiImageCodec = &CEGUI::OgreRenderer::createOgreImageCodec();
    // No XML parser is passed, so CEGUI uses its default one. The provider and codec must outlive
    // the system, as the destructor's order keeps.
    CEGUI::System::create(*mGuiRenderer, mGuiResources.get(), nullptr, mGuiImageCodec);
    // The frame listener draws the GUI itself once the frame is queued.
    mGuiRenderer->setRenderingEnabled(false);
    mGuiSystem = CEGUI::System::getSingletonPtr();

    // Names in schemes, fonts and layouts then resolve in the GUI group without naming it.
    CEGUI::ImageManager::setImagesetDefaultResourceGroup(kGuiGroup);
    CEGUI::Font::setDefaultResourceGroup(kGuiGroup);
    CEGUI::Scheme::setDefaultResourceGroup(kGuiGroup);
    CEGUI::WidgetLookManager::setDefaultResourceGroup(kGuiGroup);
    CEGUI::WindowManager::setDefaultResourceGroup(kGuiGroup);
    CEGUI::ScriptModule::setDefaultResourceGroup(kGuiGroup);
    CEGUI::XMLParser* parser = mGuiSystem->getXMLParser();
    // The schema group is set only when the default parser has that property.
    if (parser->isPropertyPresent("SchemaDefaultResourceGroup"))
        parser->setProperty("SchemaDefaultResourceGroup", kGuiGroup);

    mGuiSystem->getDefaultGUIContext().setRootWindow(loadGuiResources());

    void* display = nullptr;
    mWindow->getCustomAttribute("XDISPLAY", &display);
    // The lambda reads mUserName when it is called, so a language change is saved for whichever
    // user is current then.
    mGuiServices = std::make_unique<GuiServices>(display, [this](const std::string& language, const std::string& locale) {
        saveLanguage(language, locale, mUserName);
    });
}

CEGUI::Window* VelmorApplication::loadGuiResources()
{
    // False when the GUI group itself is missing, so nothing is loaded and the bare root window is
    // used.
    const auto exists = [](const char* file) {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        return groups.resourceGroupExists(kGuiGroup) && groups.resourceExists(kGuiGroup, file);
    };
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    // Broken GUI files are reported and the GUI starts bare instead of ending the program.
    try {
        // Each scheme is loaded only when its file is present.
        for (const char* scheme : {"Velmor.scheme", "TaharezLookSkin.scheme", "Square.scheme"})
            if (exists(scheme))
                CEGUI::SchemeManager::getSingleton().createFromFile(scheme, "");
        if (exists("bodyFontC.font")) {
            CEGUI::FontManager::getSingleton().createFromFile("bodyFontC.font");
            mGuiSystem->getDefaultGUIContext().setDefaultFont("bodyFontC");
        }
        // A missing layout, or an exception in any step above, falls through to an empty
        // "DefaultWindow" root.
        if (exists("Velmor.layout"))
            return windows.loadLayoutFromFile("Velmor.layout");
    } catch (const CEGUI::Exception& e) {
        logFormat("Error: the GUI files cannot be loaded: %s", e.getMessage().c_str());
    }
    logMessage("Info: no root layout \"Velmor.layout\"; the GUI starts with an empty root window");
    return windows.createWindow("DefaultWindow", "Root");
}

void VelmorApplication::loadShaderCache()
{
    // Enabled before loading, so shaders compiled during this run can be written back by
    // saveShaderCache at the end of each scene.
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

// Called once per destroyed scene. It writes only when new microcode has been added and a cache
// path exists.
void VelmorApplication::saveShaderCache()
{
    Ogre::GpuProgramManager& programs = Ogre::GpuProgramManager::getSingleton();
    const std::string cacheFile = getShaderCacheFile();
    if (!programs.isCacheDirty() || cacheFile.empty())
        return;
    logMessage("Saving shader microcode...");
    try {
        // The file stream is created with overwrite set, replacing any earlier cache.
        programs.saveMicrocodeCache(Ogre::Root::createFileStream(cacheFile, Ogre::RGN_DEFAULT, true));
    } catch (const Ogre::Exception& e) {
        logFormat("Error: could not write the shader cache \"%s\": %s", cacheFile.c_str(), e.what());
    }
}

void VelmorApplication::createSoundDevice()
{
    // The names registered here are the keys other code plays the sounds by.
    mSoundDevice = std::make_unique<SoundDevice>();
    mSoundDevice->loadSound("OximeterBeep", "../../media/sounds/OximeterBeep.wav");
    mSoundDevice->loadSound("OximeterAlarm", "../../media/sounds/OximeterAlarm.wav");
}

void VelmorApplication::destroySoundDevice()
{
    mSoundDevice.reset();
}

void VelmorApplication::run()
{
    // mQuit is checked only between scenes; each pass builds, renders and tears down one whole
    // scene.
    while (!mQuit) {
        createScene();
        renderLoop();
        destroyScene();
    }
}

void VelmorApplication::renderLoop()
{
    // Render targets are prepared and frame timers reset, as the engine does before its own render
    // loop. The loop ends when a frame listener makes renderOneFrame return false.
    mRoot->getRenderSystem()->_initRenderTargets();
    mRoot->clearEventTimes();
    do {
        // A close request is passed on only while a frame listener exists.
        if (mCloseRequests->pump(mFrameListener) && mFrameListener)
            mFrameListener->windowClosed(mWindow);
    } while (mRoot->renderOneFrame());
}

void VelmorApplication::createScene()
{
    // The lesson folder and recording path come from the application, because setLesson or
    // setRecordingPath may have run while no SetupInfo existed.
    mSetupInfo = new SetupInfo();
    mSetupInfo->setLessonFolder(mLessonPath);
    mSetupInfo->setPlaybackFile(mRecordingPath);
    mSceneManager = mRoot->createSceneManager("DefaultSceneManager");
    mOverlaySystem = new Ogre::OverlaySystem();
    mSceneManager->addRenderQueueListener(mOverlaySystem);

    // A viewport needs its camera, so the cameras come first.
    mCamera = mSceneManager->createCamera("MainCamera");
    mScopeCamera = mSceneManager->createCamera("ScopeCamera");
    mCamera->setAutoAspectRatio(true);
    // A full-window viewport at z-order 0, which destroyScene removes by that z-order.
    Ogre::Viewport* viewport = mWindow->addViewport(mCamera, 0, 0, 0, 1, 1);
    viewport->setBackgroundColour(Ogre::ColourValue::Black);
    mMainPassFilter = std::make_unique<MainScenePassFilter>(*mSceneManager, *viewport);
    mLensFog = std::make_unique<LensFogVeil>(*mSceneManager);

    // The frame listener keeps references to this application and the SetupInfo, so both must
    // outlive it; destroyScene deletes it before the SetupInfo.
    mFrameListener = new VelmorFrameListener(mWindow, mSceneManager, *this, *mSetupInfo, mGuiWindows);
    mRoot->addFrameListener(mFrameListener);
    mFrameListener->setScopeViewDisplay(this);
    // Needs mMainPassFilter and the window's viewport 0, which already exist at this point.
    createScopeView();
    mTaskWindows = std::make_unique<CeguiTaskWindows>();
    // The entries fly on a clock that always runs: the session clock stands at zero until the scope goes in, and
    // the announced tasks would stay large in the middle of the picture until then.
    mTaskList = std::make_unique<TaskList>(*mTaskWindows, [start = std::chrono::steady_clock::now()] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    });
    mSetupInfo->setFrameListener(mFrameListener);
    // The callbacks capture this. SetupInfo is deleted in destroyScene, so they never outlive the
    // application.
    mSetupInfo->setSessionSource([this] { return sessionSetup(); });
    mSetupInfo->setTranslatorSource([this] { return translator(); });
    mSetupInfo->setScopeCamera(mScopeCamera);
    mQuestionHost = std::make_unique<SessionQuestionHost>(*mSetupInfo, *mFrameListener);
    mMenus = std::make_unique<GUIGeneral>(*this, *mQuestionHost, mLessonRecords, mGuiServices->documentText());
    // Menu frames run only while SetupInfo is in the menu state, that is, while appMode() is 0.
    mMenuFrames = std::make_unique<MenuFrameListener>(*mMenus, [this] { return appMode() == 0; });
    mRoot->addFrameListener(mMenuFrames.get());
    mHud = std::make_unique<SessionHud>(*mRoot, mGuiWindows, hudSources(),
                                        [this](const std::string& name) { performToolAction(*mFrameListener, name); });

    logFormat("ZEMORA Version: %s", versionText().c_str());
}

void VelmorApplication::destroyScene()
{
    // The session goes first: its threads read the scope model, the tissue and the scene's tube entities.
    mSetupInfo->resetLesson();
    mGoalEffects.reset();
    mTaskList.reset();
    mTaskWindows.reset();
    mWorldAreas.clear();
    mTissueBindings.reset();
    // The pass listener is attached to both the window and the scope target, and must leave both
    // before the scope target loses its viewports.
    if (mPassListener) {
        mWindow->removeListener(mPassListener.get());
        mScopeTarget->removeListener(mPassListener.get());
        mPassListener.reset();
    }
    // Lesson nodes are destroyed before mLessonScene, which created them.
    for (Ogre::SceneNode* node : mLessonNodes)
        destroyNamedNode(node);
    mLessonNodes.clear();
    mLessonScene.reset();

    // The HUD, menus and question host hold references to the frame listener, so they go before it
    // is deleted.
    mHud.reset();
    mRoot->removeFrameListener(mMenuFrames.get());
    mMenuFrames.reset();
    mMenus.reset();
    mQuestionHost.reset();
    mRoot->removeFrameListener(mFrameListener);
    delete mFrameListener;
    mFrameListener = nullptr;

    // ScopePictureView holds a reference to mMainPassFilter, so the scope view is taken down
    // first.
    destroyScopeView();
    mMainPassFilter.reset();
    mLensFog.reset();
    if (mWindow->getNumViewports() > 0)
        mWindow->removeViewport(mWindow->getViewport(0)->getZOrder());

    // The SetupInfo goes only after the frame listener, which held a reference to it.
    delete mSetupInfo;
    mSetupInfo = nullptr;
    saveShaderCache();

    // The cameras and the overlay's queue listener are removed before the scene manager that owns
    // them is destroyed.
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
    // Destroys GUI windows that were queued for destruction during the scene.
    CEGUI::WindowManager::getSingleton().cleanDeadPool();

    ++mScenesDestroyed;
    logFormat("Info: scene destroyed (%d)", mScenesDestroyed);
}

void VelmorApplication::unloadUnusedResources()
{
    for (Ogre::ResourceManager* manager :
         {static_cast<Ogre::ResourceManager*>(Ogre::MeshManager::getSingletonPtr()),
          static_cast<Ogre::ResourceManager*>(Ogre::TextureManager::getSingletonPtr())}) {
        // unloadAll(true) unloads only reloadable resources. Manual ones, such as the scope
        // texture, stay loaded and are not removed below.
        manager->unloadAll(true);
        // Handles are collected first, because removing entries while iterating would invalidate
        // the iterator.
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
    loadTutorialPart2();
}

bool VelmorApplication::loadTutorialPart2()
{
    // The scene is not rebuilt; the next lesson needs a new scene.
    if (mLessonScene) {
        logMessage("Warning: the lesson scene is already built; a scene holds one lesson");
        return false;
    }
    // The lambda holds this SetupInfo. Progress is forwarded only while a load has a loading bar.
    SetupInfo* setup = mSetupInfo;
    mLessonScene = std::make_unique<LessonScene>(
        *mSceneManager, setup->lesson(), [setup](float weight, const std::string& name, const std::string& detail) {
            if (ScenarioLoadingBar* bar = setup->loadingBar())
                bar->step(weight, name, detail);
        });
    mLessonScene->build();
    // The nodes are copied so that destroyScene can destroy them before the lesson scene.
    mLessonNodes.insert(mLessonNodes.end(), mLessonScene->nodes().begin(), mLessonScene->nodes().end());
    mTissueBindings = std::make_unique<TissueBindings>();
    // Tissue entities are sized by the scope radius, which SetupInfo read together with the
    // lesson. The returned count goes only into the log.
    const int entities = mLessonScene->fillTissueWorld(setup->tissueWorld(), setup->scope().radius, mTissueBindings.get());
    logFormat("Info: lesson scene built: %d triangles, %d tissue entities with %d caches",
              mLessonScene->modelTriangles(), entities, setup->tissueWorld().entityCount());

    // Both predicates read the frame listener at each render. With no listener or camera rig, they
    // give false or default variants.
    mPassListener = std::make_unique<PassMaterialListener>(*mLessonScene, *mScopeTarget, [this] {
        const CameraRig* rig = mFrameListener ? mFrameListener->cameraRig() : nullptr;
        return rig && rig->withdrawnViewApplies(mFrameListener->scopeControl().scopeInserted());
    }, [this] {
        const DeveloperViews views = mFrameListener ? mFrameListener->developerViews() : DeveloperViews{};
        return PassMaterialListener::Variants{views.squishZones, views.wireframe};
    });
    mWindow->addListener(mPassListener.get());
    mScopeTarget->addListener(mPassListener.get());
    return false;
}

TextClipboard* VelmorApplication::clipboard() const
{
    return mGuiServices ? &mGuiServices->clipboard() : nullptr;
}

Ogre::SceneNode* VelmorApplication::modelRootNode(int index) const
{
    return mLessonScene ? mLessonScene->placementRoot(index) : nullptr;
}

// Reached through SetupInfo's session source when the session is made, after loadTutorialPart2 has
// built the scene. The callbacks check their members at each call, so they do nothing once
// destroyScene has reset them.
SessionSetup VelmorApplication::sessionSetup()
{
    SessionSetup s;
    const LessonDefinition& lesson = mSetupInfo->lesson();
    s.sound = mSoundDevice.get();
    s.sceneManager = mSceneManager;
    s.setPoseWeights = [this](const std::array<float, 3>& weights) {
        if (mLessonScene)
            mLessonScene->setPoseWeights(weights);
    };
    s.postEvent = [this](EventPtr e) {
        if (mFrameListener)
            mFrameListener->postEvent(std::move(e));
    };
    s.applyEvent = [this](QueuedEvent& e) {
        if (mFrameListener)
            mFrameListener->applyEvent(e);
    };
    s.movePanel = [this](bool back) {
        if (mHud)
            mHud->hud().movePanel(back);
    };
    // With no HUD, the panel counts as shown.
    s.panelShown = [this] { return !mHud || mHud->hud().isPanelShown(); };
    s.tasks = mTaskList.get();
    s.results = mMenus ? &mMenus->sessionControls() : nullptr;
    s.questions = mMenus ? &mMenus->questions() : nullptr;
    // Made anew on each call, replacing the goal effects of any earlier session in this scene.
    mGoalEffects = std::make_unique<SceneGoalEffects>(
        mLessonScene.get(), mSoundDevice.get(), [this] { return mFrameListener ? mFrameListener->volumeFactor() : 1.0f; },
        [this](bool paused) {
            if (mFrameListener)
                mFrameListener->setInputsPaused(paused);
        },
        s.questions);
    s.effects = mGoalEffects.get();
    s.gui = &mGuiWindows;
    // Tissue uploads and wet entities are passed only when loadTutorialPart2 made bindings.
    if (mTissueBindings) {
        s.tissueUploads = mTissueBindings->perCache;
        for (const TissueBindings::WetEntity& wet : mTissueBindings->wetEntities)
            s.fluidEntities.push_back({wet.entity, wet.blood, wet.saliva});
    }

    // An allowed entry point is passed on only when the scene has a node of that name. Its
    // quaternion is stored in w, x, y, z order.
    for (int index : allowedEntryPoints(lesson)) {
        const EntryPoint& entry = lesson.scene.entryPoints[std::size_t(index)];
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
        if (!mLessonScene || !mLessonScene->entryPoint(entry.name, position, orientation))
            continue;
        s.entryPoints.push_back({{position.x, position.y, position.z},
                                 {orientation.w, orientation.x, orientation.y, orientation.z},
                                 entry.oxygenRestrictAfter,
                                 entry.fogNoneBefore});
    }
    // The start pose is copied only when the scene has the entry. The oxygen and fog depths are
    // copied in any case.
    if (const EntryPoint* entry = startEntryPoint(lesson)) {
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
        if (mLessonScene && mLessonScene->entryPoint(entry->name, position, orientation)) {
            s.entryPosition = {position.x, position.y, position.z};
            s.entryOrientation = {orientation.w, orientation.x, orientation.y, orientation.z};
        }
        s.oxygenDepth = entry->oxygenRestrictAfter;
        s.fogDepth = entry->fogNoneBefore;
    } else if (lesson.hasScope()) {
        logMessage("Warning: the lesson has no entry point; the scope starts at the origin");
    }

    // One WorldArea per lesson area, whose sphere list may be empty. It is rebuilt on every call,
    // with nothing kept from the previous one.
    mWorldAreas.clear();
    if (mLessonScene) {
        for (const auto& [name, area] : lesson.scene.areas) {
            WorldArea world{name, {}};
            for (const LessonScene::WorldSphere& sphere : mLessonScene->areaSpheres(name))
                world.spheres.push_back({{sphere.centre.x, sphere.centre.y, sphere.centre.z}, sphere.radius});
            mWorldAreas.set(world);
        }
    }
    s.areas = &mWorldAreas;
    // The centre lines lie in the model that holds the segments' areas and move with its placement.
    const std::vector<std::string>& segments = lesson.coverage.order;
    // The owning model of the first coverage segment's area places the centre lines. With no
    // coverage order, a first name that is not an area, or no scene, the node is null and the
    // points stay in their own coordinates.
    const auto first = segments.empty() ? lesson.scene.areas.end() : lesson.scene.areas.find(segments.front());
    Ogre::SceneNode* airway =
        mLessonScene && first != lesson.scene.areas.end() ? mLessonScene->placementRoot(first->second.owningModel)
                                                          : nullptr;
    s.centreLines = CentreLines::fromPath(lesson.scene.segments, [airway](const Vector3& p) {
        const Ogre::Vector3 local(p.x, p.y, p.z);
        const Ogre::Vector3 w = airway ? airway->convertLocalToWorldPosition(local) : local;
        return Vector3{w.x, w.y, w.z};
    });

    SessionRecordingSetup& r = s.recording;
    r.userId = mUserId;
    r.userName = mUserName;
    // Kind 1 is kept; every other kind, 2 included, is recorded as 0.
    r.lessonKind = mLessonKind == 1 ? 1 : 0;
    r.coursePath = mCoursePath;
    r.lessonPath = mLessonPath;
    r.lessonId = readDefinitionId(getLessonFilePath());
    r.goalsDisabled = mGoalsDisabled;
    r.sessionsFolder = UserDatabase::userFolder(mUserName, "sessions");
    // A '/' is added when missing; an empty folder stays empty.
    if (!r.sessionsFolder.empty() && r.sessionsFolder.back() != '/')
        r.sessionsFolder += '/';
    // A store is given only for positive user ids, so the placeholder guest id -1 gets none.
    r.store = mUserId > 0 ? &mSessionStore : nullptr;
    return s;
}

bool VelmorApplication::isOverHud(int x, int y) const
{
    return mHud && mHud->hud().isOverHud(x, y);
}

HudSources VelmorApplication::hudSources()
{
    HudSources sources;
    // Gives a plan only while the lesson runs. Texts pass through the translator when there is
    // one.
    sources.runningLesson = [this]() -> std::optional<HudPlan> {
        if (!mSetupInfo || mSetupInfo->state() != LessonState::kRunning)
            return std::nullopt;
        const Translator* words = translator();
        HudPlan plan = planHud(mSetupInfo->lesson(), mSetupInfo->scope(),
                               [words](const std::string& text) { return words ? words->translate(text) : text; });
        if (mFrameListener)
            plan.volume = mFrameListener->volume();
        plan.labels = floatingLabelPlans(
            mSetupInfo->lesson().labels, [this](const std::string& area) { return mWorldAreas.find(area) != nullptr; },
            [words](const std::string& text) { return words ? words->translate(text) : text; });
        return plan;
    };
    sources.mapTip = [this](const std::string& model, const std::string& mesh) -> std::optional<Vector3> {
        if (!mSetupInfo || !mLessonScene)
            return std::nullopt;
        std::optional<Ogre::Vector3> tip;
        // The tip is known only when a session has a scope model; otherwise tipInMesh gets no tip.
        if (const LessonSession* session = mSetupInfo->session(); session && session->scopeModel()) {
            const Vec3d t = session->scopeModel()->getTipPosition();
            tip = Ogre::Vector3(float(t.x), float(t.y), float(t.z));
        }
        return tipInMesh(mSetupInfo->lesson().scene, mLessonScene->visibleEntities(), model, mesh, tip);
    };
    sources.oxygenSaturation = [this] {
        const LessonSession* session = mSetupInfo ? mSetupInfo->session() : nullptr;
        return session ? session->patient().saturation() : 0.0f;
    };
    sources.pressure = [this] {
        LessonSession* session = mSetupInfo ? mSetupInfo->session() : nullptr;
        // The metric is chosen by the lesson's pressure display option. A missing session or
        // metric gives 0.
        const Metric* metric = session ? session->assessment().metrics().findMetric(
                                             mSetupInfo->lesson().userOptions.pressureDisplaySource)
                                       : nullptr;
        return metric ? metric->value(kValueSeverityCurrent) : 0.0f;
    };
    sources.sessionReadings = [this]() -> std::optional<SessionReadings> {
        LessonSession* session = mSetupInfo && mSetupInfo->state() == LessonState::kRunning ? mSetupInfo->session()
                                                                                            : nullptr;
        if (!session || !mFrameListener)
            return std::nullopt;
        SessionReadings readings;
        const SessionClock& clock = mFrameListener->sessionClock();
        readings.clockZero = clock.isZero();
        // The clock counts microseconds: 2,500,000 gives 2.5 s.
        readings.sessionSeconds = double(clock.elapsed()) * 1e-6;
        AssessmentSession& assessment = session->assessment();
        // The reader keeps the metric set and the time of this reading. A metric that is not found
        // gives NaN.
        readings.metric = [&metrics = assessment.metrics(), time = readings.sessionSeconds](const std::string& name,
                                                                                            int valueId) {
            const Metric* metric = metrics.findMetric(name);
            return metric ? metric->valueAt(valueId, time) : std::nanf("");
        };
        readings.goalEarned = assessment.goals().totals().goalEarned;
        readings.goalPenalties = assessment.goals().totals().goalPenalties;
        return readings;
    };
    // Made on the first frame of the running session, when the walls are complete; it lives as long as the display.
    sources.labelScene = [this, scene = std::shared_ptr<OgreLabelScene>(),
                          walls = std::shared_ptr<TissueWallProbe>()]() mutable -> const LabelScene* {
        if (!mSetupInfo || mSetupInfo->state() != LessonState::kRunning || !mCamera)
            return nullptr;
        if (!scene) {
            // The wall probe is made only when the tissue world has entities; otherwise the label
            // scene gets a null probe.
            if (tissueWorld().entityCount() > 0)
                walls = std::make_shared<TissueWallProbe>(tissueWorld());
            scene = std::make_shared<OgreLabelScene>(*mCamera, mWorldAreas, walls.get(), [this] {
                return mFrameListener ? mFrameListener->cameraMode() : 0;
            });
        }
        return scene.get();
    };
    sources.currentView = [this] {
        if (!mFrameListener)
            return -1;
        // 4 while the reference book is shown, otherwise the camera mode; -1 with no frame
        // listener.
        return mGuiWindows.isVisible(paths::kReferenceBook) ? 4 : mFrameListener->cameraMode();
    };
    sources.postViewTab = [this](int value) {
        if (mFrameListener)
            mFrameListener->postEvent(makeEvent(event::kViewTab, kSourceUser, std::int16_t(value)));
    };
    sources.postPanel = [this](bool back) {
        if (mFrameListener)
            mFrameListener->postEvent(makeEvent(event::kPanel, kSourceUser, back));
    };
    // The HUD's free area becomes the frame listener's view rectangle.
    sources.freeAreaChanged = [this](const PixelRect& area) {
        if (mFrameListener)
            mFrameListener->setViewRect({area.left, area.top, area.right, area.bottom});
    };
    return sources;
}

// Called by the view lighting listener before each view is rendered (registered in
// createScopeView). It does nothing without a frame listener or SetupInfo.
void VelmorApplication::beforeView(bool scopeView, bool throughScope)
{
    if (!mFrameListener || !mSetupInfo)
        return;
    if (LessonSession* session = mSetupInfo->session()) {
        session->setDebugView(session->developerViews().debugView);
        if (scopeView)
            session->noteScopeViewRendered();
    }
    if (mLensFog)
        mLensFog->beforeView(throughScope, mFrameListener->controls().fog());
    ScopeLights* lights = mFrameListener->scopeLights();
    if (!lights || !mScopeCamera)
        return;
    lights->setSpotlightsShown(!throughScope);
    // The scope's light sits on the scope camera while the scope is in the patient; otherwise it lights the
    // tip from just ahead, as seen from outside.
    const bool insideView = scopeView && mFrameListener->scopeControl().scopeInserted();
    const Ogre::Vector3 camera = mScopeCamera->getDerivedPosition();
    const Ogre::Vector3 direction = mScopeCamera->getDerivedDirection();
    // Exposure is measured only for the scope view, over a cone of half the scope camera's
    // vertical field of view.
    if (scopeView)
        lights->measureExposure({camera.x, camera.y, camera.z}, {direction.x, direction.y, direction.z},
                                0.5 * mScopeCamera->getFOVy().valueRadians());
    const TipPose& tip = mFrameListener->tipPose();
    // The tip pose holds the position in 0–2 and the quaternion in 3–6 (w, x, y, z). The tip's
    // direction is its local −Z rotated into the world.
    const Quatd orientation{tip[3], tip[4], tip[5], tip[6]};
    lights->place(insideView, {camera.x, camera.y, camera.z}, {direction.x, direction.y, direction.z},
                  {tip[0], tip[1], tip[2]}, orientation.rotate({0.0, 0.0, -1.0}));
}

TissueWorld& VelmorApplication::tissueWorld()
{
    // Valid only while a scene exists, since mSetupInfo is null between destroyScene and
    // createScene.
    return mSetupInfo->tissueWorld();
}

void VelmorApplication::setScopeWorkspaceEnabled(bool enabled)
{
    if (mScopeTarget)
        mScopeTarget->setActive(enabled);
}

void VelmorApplication::restrictMainScenePass(bool overlayShown, bool scopeMode)
{
    // When a scope picture exists, it decides the main pass itself; otherwise the filter's first
    // queue is set directly.
    if (mScopePicture)
        mScopePicture->viewChanged(overlayShown, scopeMode);
    else if (mMainPassFilter)
        mMainPassFilter->setFirstQueue(engineRenderQueue(mainScenePassFirstQueue(overlayShown, scopeMode)));
}

void VelmorApplication::scopeViewOverlayChanged(bool overlayVisible, bool scopeView)
{
    restrictMainScenePass(overlayVisible, scopeView);
    if (mViewListener)
        mViewListener->setMainViewThroughScope(scopeView);
}

void VelmorApplication::createScopeView()
{
    // The scope camera keeps a fixed aspect ratio of 1, and the main camera follows the window.
    mScopeCamera->setNearClipDistance(0.01f);
    mScopeCamera->setAutoAspectRatio(false);
    mScopeCamera->setAspectRatio(1.0f);
    mScopeCamera->setCastShadows(false);
    mCamera->setCastShadows(false);
    // The texture lives as long as the rendering root: a render texture created and removed with every scene
    // leaks about 1.4 MB of driver memory per rebuild on the GL render system.
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    Ogre::TexturePtr texture =
        textures.getByName(kScopeTextureName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // Created only by the first scene. Later scenes reuse it, because unloadUnusedResources leaves
    // manual textures in place.
    if (!texture)
        texture = textures.createManual(kScopeTextureName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
                                        Ogre::TEX_TYPE_2D, kScopeTextureWidth, kScopeTextureHeight, 1,
                                        Ogre::PF_R8G8B8A8, Ogre::TU_RENDERTARGET | Ogre::TU_AUTOMIPMAP);
    // The scope view renders into the texture's own render target, which gets a new viewport for
    // each scene.
    mScopeTarget = texture->getBuffer()->getRenderTarget();
    Ogre::Viewport* scopeViewport = mScopeTarget->addViewport(mScopeCamera);
    scopeViewport->setBackgroundColour(Ogre::ColourValue::Black);
    mScopePicture = std::make_unique<ScopePictureView>(*mSceneManager, *mWindow, *mWindow->getViewport(0),
                                                       *mScopeTarget, *scopeViewport, texture, *mMainPassFilter,
                                                       [] { return scopePicturePlacement(kScopeOverlayMask); });
    mViewListener = std::make_unique<ViewLightingListener>(*mSceneManager, *mScopeTarget);
    mViewListener->setBeforeView([this](bool scopeView, bool throughScope) { beforeView(scopeView, throughScope); });
    mViewListener->setScopeExposure([this] {
        const ScopeLights* lights = mFrameListener ? mFrameListener->scopeLights() : nullptr;
        return lights ? lights->exposure() : 1.0;
    });
    mWindow->addListener(mViewListener.get());
    mScopeTarget->addListener(mViewListener.get());
    // The scope target starts inactive until setScopeWorkspaceEnabled(true) is called.
    setScopeWorkspaceEnabled(false);
    showScopeTextureInOverlay(texture);
    // Called after the image exists, so its area is scaled to the current level.
    setRenderLevel(mRenderLevel);
}

void VelmorApplication::showScopeTextureInOverlay(Ogre::TexturePtr& texture)
{
    // While the overlay is shown the main view draws no scene: the overlay's mask carries the scope picture. The
    // in-session display gives the mask the picture's rectangle, at the scope camera's aspect ratio.
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    // Like the texture, the image is defined once and kept across scenes.
    if (!images.isDefined(kScopeImageName)) {
        CEGUI::Texture& guiTexture = mGuiRenderer->createTexture(kScopeImageName, texture);
        auto& image = static_cast<CEGUI::BasicImage&>(images.create("BasicImage", kScopeImageName));
        image.setTexture(&guiTexture);
        image.setArea(CEGUI::Rectf(0.0f, 0.0f, float(kScopeTextureWidth), float(kScopeTextureHeight)));
        image.setAutoScaled(CEGUI::ASM_Disabled);
    }
    if (!mGuiWindows.exists(kScopeOverlayMask)) {
        logFormat("Info: no window \"%s\"; the scope picture is not shown in the overlay", kScopeOverlayMask);
        return;
    }
    mGuiWindows.setProperty(kScopeOverlayMask, "Image", kScopeImageName);
}

// Viewports and listeners go, but the texture stays for the next scene. This must run before
// mMainPassFilter is reset.
void VelmorApplication::destroyScopeView()
{
    mScopePicture.reset();
    mWindow->removeListener(mViewListener.get());
    mScopeTarget->removeListener(mViewListener.get());
    mScopeTarget->removeAllViewports();
    mViewListener.reset();
    mScopeTarget = nullptr;
}

std::string VelmorApplication::versionText() const
{
    return formatVersion(applicationVersion(), 5);
}

std::string VelmorApplication::lessonRootFolder(int kind, int currentKind)
{
    // Kind 2 stands for the current kind: (2, 1) gives the lab folder. Every kind that resolves to
    // anything other than 1 gives the freestyle folder.
    if (kind == 2)
        kind = currentKind;
    return kind == 1 ? "../../tutorials/lab" : "../../tutorials/freestyle";
}

int VelmorApplication::appMode() const
{
    // Every state other than the menu counts as mode 1, loading included.
    return mSetupInfo && mSetupInfo->state() != LessonState::kMenu ? 1 : 0;
}

void VelmorApplication::endSessionNow()
{
    if (mFrameListener)
        mFrameListener->endSession();
}

void VelmorApplication::pauseSessionClock()
{
    if (mFrameListener)
        mFrameListener->sessionClock().pause();
}

ResultsHeader VelmorApplication::resultsHeader() const
{
    ResultsHeader header{mUserName, getCourseName(), getLessonName(), {}, {}};
    const LessonSession* session = mSetupInfo ? mSetupInfo->session() : nullptr;
    // The start time is filled in only when a session has a recording start; otherwise it stays
    // empty.
    if (const std::optional<std::time_t> start = session ? session->recordingStartTime() : std::nullopt) {
        std::tm local{};
        // Converted to local time before formatting.
        localtime_r(&*start, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        header.startTime = text;
    }
    // Drawn anew for every document; the renderer reads its pictures afresh each time it renders.
    if (session && mSetupInfo)
        for (const SessionPicture& p : drawSessionPictures(
                 session->assessment().metrics(), session->centreLines(), mSetupInfo->lesson().coverage.order,
                 mSetupInfo->lesson().userOptions.pressureDisplaySource, getTempFolder() + "results"))
            header.pictures.push_back({p.heading, p.path});
    return header;
}

std::int64_t VelmorApplication::unsavedRecordingMicros() const
{
    const LessonSession* session = mSetupInfo ? mSetupInfo->session() : nullptr;
    return session ? session->unsavedRecordingMicros() : 0;
}

bool VelmorApplication::saveRecordingNow()
{
    LessonSession* session = mSetupInfo ? mSetupInfo->session() : nullptr;
    return session && session->saveRecordingNow();
}

std::int64_t VelmorApplication::recorderBehindMicros() const
{
    const LessonSession* session = mSetupInfo ? mSetupInfo->session() : nullptr;
    return session ? session->recorderBehindMicros() : 0;
}

void VelmorApplication::finishRecording()
{
    if (LessonSession* session = mSetupInfo ? mSetupInfo->session() : nullptr)
        session->finishRecording();
}

void VelmorApplication::leaveSession(bool reloadLesson)
{
    // Remembers whether the lesson should load again; the restart itself is left to the frame
    // listener.
    mLessonLoadRequested = reloadLesson;
    if (mFrameListener)
        mFrameListener->requestRestart();
}

bool VelmorApplication::isGuestUserName(const std::string& name)
{
    return name == std::string("Guest User");
}

std::string VelmorApplication::getLessonFilePath() const
{
    // lexically_normal drops doubled separators and "." parts: "a/b/" becomes "a/b/tutorial.dat".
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
    // The user's saved language is applied only once the GUI services exist.
    setCurrentUser({id, name});
    if (mGuiServices) {
        const LanguageSetting language = loadLanguage(name);
        mGuiServices->localization().setLanguage(language.language, language.locale);
    }
}

void VelmorApplication::setRecordingPath(const std::string& path)
{
    mRecordingPath = path;
    // Kept for the next scene, and passed at once to the current SetupInfo if there is one.
    if (mSetupInfo)
        mSetupInfo->setPlaybackFile(path);
}

void VelmorApplication::setLesson(int kind, const std::string& coursePath, const std::string& lessonPath)
{
    mLessonKind = kind;
    mCoursePath = coursePath;
    mLessonPath = lessonPath;
    // As with the recording path, the folder also reaches a SetupInfo that already exists.
    if (mSetupInfo)
        mSetupInfo->setLessonFolder(lessonPath);
}

} // namespace zemora
