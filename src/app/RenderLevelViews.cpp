/*
 * Applies a render level to the live views and measures every level on a private offscreen scene.
 * measureRenderLevels needs "SphereMesh" and the "Zemora/Mucosa" material. It builds a temporary
 * scene manager and render texture, draws a few frames at each level's scheme and viewport size,
 * keeps the fastest frame, then destroys both. storeRenderLevel writes the chosen level's letter
 * into the quality file's materials element. That letter later becomes a folder name, which
 * renderLevelForFolder turns back into a level.
 */
#include "app/RenderLevelViews.h"

#include "app/ScopePictureView.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <Ogre.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>

namespace zemora {

namespace {

constexpr const char* kProbeTexture = "RenderLevelProbe";
constexpr const char* kProbeMaterial = "RenderLevelProbe/Mucosa";
constexpr const char* kProbeColourMap = "airway_vessels.png";
constexpr unsigned kProbeWidth = 730, kProbeHeight = 694;
constexpr int kWarmUpFrames = 2, kMeasuredFrames = 5;

// The returned reference points either into work or at the engine constant, so work must outlive
// its use. Here it is passed straight on.
const std::string& schemeName(const RenderLevelWork& work)
{
    return work.materialScheme.empty() ? Ogre::MaterialManager::DEFAULT_SCHEME_NAME : work.materialScheme;
}

// One finished frame: the software renderer works behind the calls, so a read of one pixel waits for it.
double renderFrameMs(Ogre::RenderTarget& target)
{
    const auto start = std::chrono::steady_clock::now();
    // update(false) draws without a buffer swap. The clock is read only after the one-pixel copy
    // has returned.
    target.update(false);
    Ogre::uint8 pixel[4];
    target.copyContentsToMemory(Ogre::Box(0, 0, 1, 1), Ogre::PixelBox(1, 1, 1, Ogre::PF_BYTE_RGBA, pixel));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Ogre::MaterialPtr probeMaterial()
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // A probe clone left by an earlier measurement is reused rather than cloned again.
    if (Ogre::MaterialPtr existing = materials.getByName(kProbeMaterial, Ogre::RGN_DEFAULT))
        return existing;
    Ogre::MaterialPtr base = materials.getByName("Zemora/Mucosa", Ogre::RGN_AUTODETECT);
    if (!base)
        return {};
    Ogre::MaterialPtr material = base->clone(kProbeMaterial, true, Ogre::RGN_DEFAULT);
    const bool colourMap = Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(kProbeColourMap);
    for (Ogre::Technique* technique : material->getTechniques())
        for (Ogre::Pass* pass : technique->getPasses()) {
            // Without the colour map, every pass stays as it was cloned.
            if (!colourMap)
                continue;
            if (Ogre::TextureUnitState* unit = pass->getTextureUnitState("color"))
                unit->setTextureName(kProbeColourMap);
            const Ogre::GpuProgramParametersSharedPtr params = pass->getFragmentProgramParameters();
            // colorMapOn is set only on passes whose fragment program declares that constant.
            if (params && params->_findNamedConstantDefinition("colorMapOn"))
                params->setNamedConstant("colorMapOn", 1.0f);
        }
    material->load();
    return material;
}

} // namespace

void applyRenderLevel(int level, Ogre::Viewport& mainViewport, Ogre::Viewport& scopeViewport,
                      ScopePictureView* picture)
{
    const RenderLevelWork work = renderLevelWork(level);
    mainViewport.setMaterialScheme(schemeName(work));
    scopeViewport.setMaterialScheme(schemeName(work));
    scopeViewport.setDimensions(0.0f, 0.0f, work.scopeScale, work.scopeScale);
    if (picture)
        picture->setUsedArea(work.scopeScale, work.scopeScale);
}

RenderLevelTimes measureRenderLevels(Ogre::Root& root)
{
    RenderLevelTimes times;
    const Ogre::MaterialPtr material = probeMaterial();
    // This returns before anything is created, so there is nothing to destroy.
    if (!material || !Ogre::MeshManager::getSingleton().resourceExists("SphereMesh", Ogre::RGN_AUTODETECT)) {
        logMessage("Warning: the render levels cannot be measured without \"SphereMesh\" and \"Zemora/Mucosa\"");
        return times;
    }
    Ogre::SceneManager* scene = root.createSceneManager();
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        kProbeTexture, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, kProbeWidth, kProbeHeight, 0, Ogre::PF_R8G8B8A8,
        Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    // With auto update off, the engine's frame loop never draws this target; only renderFrameMs
    // draws it.
    target->setAutoUpdated(false);
    {
        // The scope's view inside a bronchus: the wall fills the picture, close to the lamp in part, far in part.
        Ogre::Camera* camera = scene->createCamera("RenderLevelProbeCamera");
        camera->setNearClipDistance(0.01f);
        camera->setAspectRatio(1.0f);
        camera->setFOVy(Ogre::Degree(120.0f));
        Ogre::SceneNode* eye = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0.0f, 0.0f, 2.0f));
        eye->attachObject(camera);
        Ogre::Light* light = scene->createLight();
        // The attenuation has range 200, constant 0 and linear 0.4, so the near wall is bright and
        // the far end dim.
        light->setAttenuation(200.0f, 0.0f, 0.4f, 0.0f);
        eye->attachObject(light);
        Ogre::Entity* wall = scene->createEntity("SphereMesh");
        wall->setMaterial(material);
        Ogre::SceneNode* wallNode = scene->getRootSceneNode()->createChildSceneNode();
        // The unit sphere, stretched to 4 by 4 by 12 with the camera at z 2 inside it, forms a
        // long wall around the view.
        wallNode->setScale(4.0f, 4.0f, 12.0f);
        wallNode->attachObject(wall);
        scene->setAmbientLight(Ogre::ColourValue(0.0015f, 0.0015f, 0.0015f));
        Ogre::Viewport* viewport = target->addViewport(camera);
        viewport->setBackgroundColour(Ogre::ColourValue::Black);
        for (int level = 0; level < kRenderLevelCount; ++level) {
            const RenderLevelWork work = renderLevelWork(level);
            viewport->setMaterialScheme(schemeName(work));
            // Each level draws only its scopeScale share of the 730 x 694 texture, as the live
            // scope viewport does: at low, 0.6 of each side, about 438 x 416.
            viewport->setDimensions(0.0f, 0.0f, work.scopeScale, work.scopeScale);
            double best = 0.0;
            // The first two frames are discarded. Of the five measured frames the minimum is kept,
            // with the first measured frame seeding best.
            for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
                const double ms = renderFrameMs(*target);
                if (frame >= kWarmUpFrames)
                    best = frame == kWarmUpFrames ? ms : std::min(best, ms);
            }
            times.ms[level] = best;
        }
        times.measured = true;
        // The viewports are removed before the scene manager that owns their camera is destroyed.
        target->removeAllViewports();
    }
    root.destroySceneManager(scene);
    // Removing the texture frees the name kProbeTexture for a later measurement. The probe
    // material stays registered and is reused.
    Ogre::TextureManager::getSingleton().remove(texture);
    logFormat("Info: scope picture at the render levels low, medium, high: %.1f, %.1f, %.1f ms", times.ms[0],
              times.ms[1], times.ms[2]);
    return times;
}

bool storeRenderLevel(const std::string& qualityFile, int level)
{
    TiXmlDocument document;
    // The file is re-read rather than rebuilt, so every other setting, including hand edits,
    // survives.
    if (!document.LoadFile(qualityFile.c_str())) {
        logFormat("Warning: cannot read \"%s\" to store the render level", qualityFile.c_str());
        return false;
    }
    TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "quality") {
        logFormat("Warning: \"%s\" is not a quality file; the render level is not stored", qualityFile.c_str());
        return false;
    }
    TiXmlElement* materials = root->FirstChildElement("materials");
    if (!materials) {
        TiXmlElement element("materials");
        // A missing materials element is appended at the end of the quality element.
        materials = root->InsertEndChild(element)->ToElement();
    }
    materials->SetAttribute("level", renderLevelLetter(level));
    if (!saveXmlFile(document, qualityFile)) {
        logFormat("Warning: cannot write \"%s\"; the render level is measured again at the next start",
                  qualityFile.c_str());
        return false;
    }
    return true;
}

} // namespace zemora
