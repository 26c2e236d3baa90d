#include "interaction/tools/InternalTools.h"

#include "app/NamedNodes.h"
#include "app/SceneLock.h"
#include "app/scene/SceneMaterials.h"
#include "content/LessonDefinition.h"
#include "device/Format.h"
#include "interaction/ApplicationAccess.h"
#include "interaction/GuiWindows.h"
#include "interaction/LessonState.h"
#include "interaction/VelmorFrameListener.h"
#include "interaction/camera/CameraModes.h"
#include "interaction/camera/CameraRig.h"
#include "interaction/tools/ResourceUsage.h"
#include "interaction/tools/ToolFragments.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/TextClipboard.h"
#include "sim/render/DebugLines.h"
#include "ui/WindowPaths.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace zemora {
namespace {

constexpr int kToolRenderQueue = 64;
constexpr const char* kDeformationHelp = "H=Heroes\nC=Cloud\nD=Derivs\n+/-=CloudWidth\n</>=CloudScale";
constexpr float kGrow = 1.1111112f;
constexpr float kShrink = 0.9f;

// The six target lines: name suffix, direction, colour.
struct TargetLine {
    const char* suffix;
    Ogre::Vector3 direction;
    const char* colour;
};
const TargetLine kTargetLines[] = {
    {"U", Ogre::Vector3::UNIT_Y, "GREEN"},           {"D", Ogre::Vector3::NEGATIVE_UNIT_Y, "GREEN"},
    {"L", Ogre::Vector3::NEGATIVE_UNIT_X, "RED"},    {"R", Ogre::Vector3::UNIT_X, "RED"},
    {"F", Ogre::Vector3::UNIT_Z, "BLUE"},            {"B", Ogre::Vector3::NEGATIVE_UNIT_Z, "BLUE"},
};
constexpr float kTargetLineLength = 1000.0f;

// Old ghost nodes are numbered over the whole run, so their names never meet a node of an earlier activation.
std::atomic<int> gNextOldGhost{0};

Ogre::Vector3 toOgre(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

Vector3 fromOgre(const Ogre::Vector3& v)
{
    return {v.x, v.y, v.z};
}

Quaternion fromOgre(const Ogre::Quaternion& q)
{
    return {q.w, q.x, q.y, q.z};
}

Colour oldGhostColour(const std::string& name)
{
    if (name.rfind("Labels", 0) == 0)
        return {0.2f, 0.6f, 1.0f, 0.3f};
    if (name.rfind("Entrances", 0) == 0)
        return {1.0f, 0.6f, 0.2f, 0.3f};
    return {0.5f, 0.5f, 0.5f, 0.3f};
}

Ogre::Entity* createToolEntity(Ogre::SceneManager* scene, const std::string& mesh, const Colour& colour)
{
    Ogre::Entity* entity = scene->createEntity(mesh);
    entity->setRenderQueueGroup(kToolRenderQueue);
    entity->setCastShadows(false);
    entity->setMaterialName(getBasicMaterial(colour));
    return entity;
}

void destroyNodeWithEntities(Ogre::SceneManager* scene, Ogre::SceneNode*& node)
{
    if (!node)
        return;
    while (node->numAttachedObjects() > 0) {
        Ogre::MovableObject* object = node->detachObject(static_cast<unsigned short>(0));
        scene->destroyMovableObject(object);
    }
    destroyNamedNode(node);
}

} // namespace

InternalTools::InternalTools(VelmorFrameListener& listener, ApplicationAccess& app, LessonState& lesson,
                             GuiWindows& gui, Ogre::SceneManager* sceneManager)
    : mListener(listener), mApp(app), mLesson(lesson), mGui(gui), mSceneManager(sceneManager)
{
    // The timing texts start as the layout shows them; the first toggle changes what is seen.
    mShowTimings = mGui.isVisible(paths::kFpsText);
}

InternalTools::~InternalTools()
{
    deactivateInternalTool();
}

void InternalTools::onDeveloperKey(const KeyChord& chord)
{
    const DeveloperCommand command = developerCommand(chord, mTool);
    if (command == DeveloperCommand::ToolKey)
        toolKey(chord);
    else
        runCommand(command);
    refreshSquishinessText();
}

void InternalTools::runCommand(DeveloperCommand command)
{
    switch (command) {
    case DeveloperCommand::ToolKey: break;
    case DeveloperCommand::CycleTool:
        logMessage("Cycling to next internal tool...");
        deactivateInternalTool();
        mTool = nextInternalTool(mTool);
        activateInternalTool();
        break;
    case DeveloperCommand::ToggleTimings:
        mShowTimings = !mShowTimings;
        mGui.setVisible(paths::kFpsText, mShowTimings);
        mGui.setVisible(paths::kDebugText, mShowTimings);
        break;
    case DeveloperCommand::ToggleFlyCamera: mListener.toggleFlyCamera(); break;
    case DeveloperCommand::ToggleWireframe:
        mViews.wireframe = !mViews.wireframe;
        mListener.setWireframeView(mViews.wireframe);
        break;
    case DeveloperCommand::ToggleDebugView:
        mViews.debugView = !mViews.debugView;
        refreshOverlayIfRunning();
        break;
    case DeveloperCommand::WriteResourceUsage: writeResourceUsage(); break;
    case DeveloperCommand::ToggleGui: mGui.setVisible(paths::kRoot, !mGui.isVisible(paths::kRoot)); break;
    case DeveloperCommand::TogglePhysiology: mViews.physiologyFrozen = !mViews.physiologyFrozen; break;
    case DeveloperCommand::CopyPointOfInterest: copyPointOfInterest(); break;
    }
}

void InternalTools::toolKey(const KeyChord& chord)
{
    using namespace toolkey;
    switch (mTool) {
    case InternalTool::None: break;
    case InternalTool::SquishinessEditor: mSquishiness.key(chord); break;
    case InternalTool::DeformationViewer: {
        DeformationDisplay& d = mViews.deformation;
        switch (chord.code) {
        case kH: d.heroes = !d.heroes; break;
        case kC: d.cloud = !d.cloud; break;
        case kD: d.derivatives = !d.derivatives; break;
        case kMinus:
        case kSubtract: d.cloudWidth *= kShrink; break;
        case kEquals:
        case kAdd: d.cloudWidth *= kGrow; break;
        case kQ:
        case kComma: d.cloudScale *= kShrink; break;
        case kE:
        case kPeriod: d.cloudScale *= kGrow; break;
        default: break;
        }
        break;
    }
    case InternalTool::BeautyShotSelector:
        if (chord.code == kC && chord.ctrl)
            copy(mBeautyShot.fragment());
        else
            mBeautyShot.key(chord);
        break;
    case InternalTool::GoalGhost: {
        if (!mGhostNode)
            break;
        switch (mGhost.key(chord, tipInModel())) {
        case GoalGhostEditor::Action::CopyAll: copy(mGhost.fragment(false)); break;
        case GoalGhostEditor::Action::CopyCurrent: copy(mGhost.fragment(true)); break;
        case GoalGhostEditor::Action::SavedChanged: rebuildOldGhosts(); break;
        default: break;
        }
        break;
    }
    }
}

void InternalTools::onDeveloperMouseMove(const OIS::MouseState& state)
{
    if (mTool != InternalTool::GoalGhost || !mGhostNode)
        return;
    if (state.buttonDown(OIS::MB_Left))
        placeGhostOnPlane(state);
    Ogre::Vector3 point, normal;
    if (state.Z.rel != 0 && dragPlane(point, normal)) {
        // The wheel moves the ghost (and with it the plane) along the plane's normal.
        const Ogre::Vector3 world = point - normal * (0.01f * float(state.Z.rel) / mGhost.modelScale());
        mGhost.setPosition(fromOgre(mGhostRoot->convertWorldToLocalPosition(world)));
    }
}

void InternalTools::onDeveloperMouseButton(const OIS::MouseState& state, OIS::MouseButtonID button)
{
    if (mTool != InternalTool::GoalGhost || !mGhostNode)
        return;
    if (button == OIS::MB_Left)
        placeGhostOnPlane(state);
    else if (button == OIS::MB_Right)
        pickOldGhost(state);
}

void InternalTools::updateInternalTool()
{
    if (mTool == InternalTool::BeautyShotSelector)
        placeBeautyShotCamera();
    if (mTool != InternalTool::GoalGhost || !mGhostNode)
        return;
    updateGhostEntity();
    const Ghost& ghost = mGhost.ghost();
    mGhostNode->setPosition(toOgre(ghost.position));
    mGhostNode->setScale(ghost.scale, ghost.scale, ghost.scale);
    mGhostNode->setOrientation(ghost.mesh >= 0
                                   ? Ogre::Quaternion(Ogre::Degree(float(ghost.yaw)), Ogre::Vector3::UNIT_Y) *
                                         Ogre::Quaternion(Ogre::Degree(float(ghost.pitch)), Ogre::Vector3::UNIT_X) *
                                         Ogre::Quaternion(Ogre::Degree(float(ghost.roll)), Ogre::Vector3::UNIT_Z)
                                   : Ogre::Quaternion::IDENTITY);
    GhostCameraView view;
    if (const Ogre::Camera* camera = mApp.mainCamera()) {
        if (const Ogre::SceneNode* node = camera->getParentSceneNode()) {
            view.nodePosition = fromOgre(node->_getDerivedPosition());
            view.nodeOrientation = fromOgre(node->_getDerivedOrientation());
        }
        view.position = fromOgre(camera->getDerivedPosition());
        view.orientation = fromOgre(camera->getDerivedOrientation());
        view.fovyDegrees = camera->getFOVy().valueDegrees();
    }
    Ogre::Vector3 point, normal;
    if (dragPlane(point, normal)) {
        mToolPlane->_setDerivedPosition(point);
        mToolPlane->_setDerivedOrientation(Ogre::Vector3::UNIT_Z.getRotationTo(normal));
    }
    mGui.setText(paths::kInternalToolText, mGhost.readout(mModelName, view));
}

void InternalTools::lessonLoaded()
{
    deactivateInternalTool();
    if (const LessonDefinition* lesson = mLesson.lessonDefinition())
        mBeautyShot.setFrom(lesson->scopeView);
    // The tool chosen before the load shows again on the new lesson.
    activateInternalTool();
}

void InternalTools::activateInternalTool()
{
    if (mTool == InternalTool::None)
        return;
    mGui.setText(paths::kPoiTitleText, internalToolName(mTool));
    mGui.setVisible(paths::kPoiTitleText, true);
    switch (mTool) {
    case InternalTool::None: break;
    case InternalTool::SquishinessEditor:
        mViews.squishZones = true;
        mSquishiness.reset();
        refreshSquishinessText();
        break;
    case InternalTool::DeformationViewer:
        mGui.setText(paths::kInternalToolText, kDeformationHelp);
        mGui.setVisible(paths::kInternalToolText, true);
        mViews.deformation.cloud = true;
        mViews.deformation.heroes = true;
        mViews.deformation.derivatives = false;
        mViews.debugView = true;
        refreshOverlayIfRunning();
        break;
    case InternalTool::BeautyShotSelector: createBeautyShotTarget(); break;
    case InternalTool::GoalGhost:
        mGui.setText(paths::kInternalToolText, "");
        mGui.setVisible(paths::kInternalToolText, true);
        createGoalGhost();
        break;
    }
}

void InternalTools::deactivateInternalTool()
{
    // The tool's objects go first: the fly camera the beauty shot turned off again retitles the view.
    destroyBeautyShotTarget();
    destroyGoalGhost();
    mGui.setVisible(paths::kPoiTitleText, false);
    mGui.setVisible(paths::kInternalToolText, false);
    mViews.deformation.cloud = mViews.deformation.heroes = mViews.deformation.derivatives = false;
    mViews.squishZones = false;
    mViews.debugView = false;
    if (mViews.wireframe) {
        mViews.wireframe = false;
        mListener.setWireframeView(false);
    }
}

void InternalTools::refreshSquishinessText()
{
    if (mTool != InternalTool::SquishinessEditor)
        return;
    LessonDefinition* lesson = mLesson.editableLessonDefinition();
    std::vector<ModelPlacement> none;
    const std::string text = mSquishiness.refresh(lesson ? lesson->scene.models : none);
    mGui.setText(paths::kInternalToolText, text);
    mGui.setVisible(paths::kInternalToolText, !text.empty());
}

void InternalTools::writeResourceUsage()
{
    zemora::writeResourceUsage(getTempFolder() + "ResourceUsage.log");
}

void InternalTools::copy(const std::string& text)
{
    TextClipboard* clipboard = mApp.clipboard();
    if (!clipboard) {
        logMessage("Warning: no clipboard: nothing copied");
        return;
    }
    clipboard->setText(text);
    logFormat("Info: copied to the clipboard:\n%s", text.c_str());
}

void InternalTools::copyPointOfInterest()
{
    CameraRig* rig = mListener.cameraRig();
    if (!rig || rig->cameraMode() != kOrbitCamera)
        return;
    const std::vector<PointOfInterest>& points = rig->settings().points;
    const int current = rig->currentPoint();
    const PointOfInterest* point = current >= 0 && current < int(points.size()) ? &points[size_t(current)] : nullptr;
    const OrbitControls& orbit = rig->orbit();
    copy(poiFragment(point ? point->name : "", point ? point->area : "", orbit.pitch, orbit.yaw, orbit.distance));
}

bool InternalTools::sessionRunning() const
{
    return mLesson.state() == LessonState::kRunning;
}

void InternalTools::refreshOverlayIfRunning()
{
    if (sessionRunning())
        mListener.updateScopeViewOverlay();
}

void InternalTools::createBeautyShotTarget()
{
    if (!mSceneManager || mBeautyShotTarget)
        return;
    mBeautyShotTarget = getOrCreateChildNode(mSceneManager->getRootSceneNode(), "BeautyShotTarget");
    SceneLockGuard lock;
    for (const TargetLine& line : kTargetLines)
        drawLine(mSceneManager, std::string("BeautyShotTarget") + line.suffix, Ogre::Vector3::ZERO,
                 line.direction * kTargetLineLength, line.colour, mBeautyShotTarget);
    if (CameraRig* rig = mListener.cameraRig(); rig && !rig->flyCameraOn()) {
        mListener.toggleFlyCamera();
        mBeautyShotTurnedFlyOn = true;
        // The fly camera names itself in the title; the tool's name stays.
        mGui.setText(paths::kPoiTitleText, internalToolName(mTool));
        mGui.setVisible(paths::kPoiTitleText, true);
    }
    placeBeautyShotCamera();
}

void InternalTools::destroyBeautyShotTarget()
{
    if (!mBeautyShotTarget)
        return;
    {
        SceneLockGuard lock;
        for (const TargetLine& line : kTargetLines)
            removeLine(mSceneManager, std::string("BeautyShotTarget") + line.suffix);
    }
    destroyNamedNode(mBeautyShotTarget);
    if (CameraRig* rig = mListener.cameraRig(); mBeautyShotTurnedFlyOn && rig && rig->flyCameraOn())
        mListener.toggleFlyCamera();
    mBeautyShotTurnedFlyOn = false;
}

void InternalTools::placeBeautyShotCamera()
{
    if (!mBeautyShotTarget)
        return;
    const Vector3& target = mBeautyShot.target();
    mBeautyShotTarget->setPosition(toOgre(target));
    CameraRig* rig = mListener.cameraRig();
    if (!rig)
        return;
    // The main camera looks through the withdrawn start being chosen.
    WithdrawnStart shot;
    shot.present = true;
    shot.cameraPosition = {mBeautyShot.camera().x, mBeautyShot.camera().y, mBeautyShot.camera().z};
    shot.rollDegrees = mBeautyShot.roll();
    shot.target = {target.x, target.y, target.z};
    rig->placeFlyCamera(shot, CameraPose{});
}

void InternalTools::createGoalGhost()
{
    LessonDefinition* lesson = mLesson.editableLessonDefinition();
    Ogre::SceneNode* modelRoot = mApp.modelRootNode(0);
    // Without a model there is nowhere to put a ghost: the tool shows its name and nothing else.
    if (!mSceneManager || !lesson || lesson->scene.models.empty() || !modelRoot)
        return;
    const ModelPlacement& first = lesson->scene.models.front();
    mModelName = first.definition.name;
    mGhostRoot = getOrCreateChildNode(modelRoot, mModelName + ".1.Root");
    mGhostNode = getOrCreateChildNode(mGhostRoot, "GoalGhostNode");
    mOldGhostsNode = getOrCreateChildNode(mGhostRoot, "OldGhostsNode");
    mToolPlane = getOrCreateChildNode(mGhostRoot, "ToolPlane");
    {
        SceneLockGuard lock;
        Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
        if (!meshes.resourceExists("PlaneZ", Ogre::RGN_DEFAULT))
            meshes.createPlane("PlaneZ", Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0.0f), 10000.0f,
                               10000.0f);
        mToolPlane->attachObject(createToolEntity(mSceneManager, "PlaneZ", {0.0f, 1.0f, 0.0f, 0.15f}));
    }
    const Ogre::Vector3 scale = mGhostRoot->_getDerivedScale();
    const float modelScale = (scale.x + scale.y + scale.z) / 3.0f;

    // Every sphere of the first model's areas is an old ghost to start with.
    std::vector<Ghost> old;
    for (const auto& [name, area] : lesson->scene.areas) {
        if (area.owningModel != 0)
            continue;
        for (size_t i = 0; i < area.spheres.size(); ++i) {
            Ghost ghost;
            ghost.name = area.spheres.size() >= 2 ? formatText("%s[%d]", name.c_str(), int(i)) : name;
            ghost.position = area.spheres[i].centre;
            ghost.scale = area.spheres[i].radius;
            old.push_back(ghost);
        }
    }
    std::vector<GhostMesh> models;
    for (const ModelPlacement& placement : lesson->scene.models)
        if (placement.definition.loaded && !placement.definition.meshes.empty() && !placement.file.empty())
            models.push_back({placement.definition.name, placement.file, placement.definition.meshes[0].file});
    mGhost.begin({}, modelScale, std::move(old), std::move(models));
    mGhost.setPosition(tipInModel());
    mGhostEntityMesh = -2;
    updateGhostEntity();
    rebuildOldGhosts();
}

void InternalTools::destroyGoalGhost()
{
    if (!mGhostRoot)
        return;
    for (Ogre::SceneNode*& node : mOldGhostNodes)
        destroyNodeWithEntities(mSceneManager, node);
    mOldGhostNodes.clear();
    destroyNodeWithEntities(mSceneManager, mGhostNode);
    destroyNodeWithEntities(mSceneManager, mToolPlane);
    destroyNamedNode(mOldGhostsNode);
    destroyNamedNode(mGhostRoot);
    mGhostEntity = nullptr;
    mGhostEntityMesh = -2;
    mGhost.end();
}

void InternalTools::rebuildOldGhosts()
{
    if (!mOldGhostsNode)
        return;
    for (Ogre::SceneNode*& node : mOldGhostNodes)
        destroyNodeWithEntities(mSceneManager, node);
    mOldGhostNodes.clear();
    const std::vector<Ghost>& old = mGhost.oldGhosts();
    for (int i = 0; i < int(old.size()); ++i) {
        // The ghost being edited is the current ghost; its old copy would only hide it.
        if (i == mGhost.goalIndex())
            continue;
        const Ghost& ghost = old[size_t(i)];
        Ogre::SceneNode* node =
            getOrCreateChildNode(mOldGhostsNode, formatText("OldGhost_%d:%s", gNextOldGhost++, ghost.name.c_str()));
        node->setPosition(toOgre(ghost.position));
        node->setScale(ghost.scale, ghost.scale, ghost.scale);
        SceneLockGuard lock;
        node->attachObject(createToolEntity(mSceneManager, "SphereMesh", oldGhostColour(ghost.name)));
        mOldGhostNodes.push_back(node);
    }
}

void InternalTools::updateGhostEntity()
{
    const int mesh = mGhost.ghost().mesh;
    if (!mGhostNode || mesh == mGhostEntityMesh)
        return;
    SceneLockGuard lock;
    while (mGhostNode->numAttachedObjects() > 0)
        mSceneManager->destroyMovableObject(mGhostNode->detachObject(static_cast<unsigned short>(0)));
    mGhostEntity = nullptr;
    const Colour white{1.0f, 1.0f, 1.0f, 0.6f};
    if (mesh >= 0) {
        try {
            mGhostEntity = createToolEntity(mSceneManager, mGhost.meshes()[size_t(mesh)].meshFile, white);
        } catch (const Ogre::Exception& e) {
            logFormat("Warning: the ghost cannot show \"%s\": %s", mGhost.meshes()[size_t(mesh)].meshFile.c_str(),
                      e.getDescription().c_str());
        }
    }
    if (!mGhostEntity)
        mGhostEntity = createToolEntity(mSceneManager, "SphereMesh", white);
    mGhostNode->attachObject(mGhostEntity);
    mGhostEntityMesh = mesh;
}

Vector3 InternalTools::tipInModel() const
{
    if (!mGhostRoot)
        return {};
    const TipPose& tip = mListener.tipPose();
    return fromOgre(mGhostRoot->convertWorldToLocalPosition(
        Ogre::Vector3(float(tip[0]), float(tip[1]), float(tip[2]))));
}

bool InternalTools::cameraRay(int x, int y, int width, int height, Ogre::Vector3& origin,
                              Ogre::Vector3& direction) const
{
    const Ogre::Camera* camera = mApp.mainCamera();
    if (!camera || width <= 0 || height <= 0)
        return false;
    const Ogre::Ray ray = camera->getCameraToViewportRay(float(x) / float(width), float(y) / float(height));
    origin = ray.getOrigin();
    direction = ray.getDirection();
    return true;
}

bool InternalTools::dragPlane(Ogre::Vector3& point, Ogre::Vector3& normal) const
{
    const Ogre::Camera* camera = mApp.mainCamera();
    if (!camera || !mGhostRoot)
        return false;
    const Ogre::Vector3 eye = camera->getDerivedPosition();
    const Ogre::Vector3 ahead = camera->getDerivedDirection();
    point = mGhostRoot->convertLocalToWorldPosition(toOgre(mGhost.ghost().position));
    const float distance = (point - eye).length();
    if ((point - eye).dotProduct(ahead) <= camera->getNearClipDistance() || distance <= 0.0f) {
        point = eye + ahead * std::max(distance, 1.0f);
        normal = -ahead;
        return true;
    }
    normal = (eye - point) / distance;
    return true;
}

void InternalTools::placeGhostOnPlane(const OIS::MouseState& state)
{
    Ogre::Vector3 origin, direction, point, normal;
    if (!dragPlane(point, normal) || !cameraRay(state.X.abs, state.Y.abs, state.width, state.height, origin, direction))
        return;
    const float facing = direction.dotProduct(normal);
    if (std::abs(facing) < 1e-6f)
        return;
    const float t = (point - origin).dotProduct(normal) / facing;
    if (!(t > 0.0f))
        return;
    mGhost.setPosition(fromOgre(mGhostRoot->convertWorldToLocalPosition(origin + direction * t)));
}

void InternalTools::pickOldGhost(const OIS::MouseState& state)
{
    Ogre::Vector3 origin, direction;
    if (!cameraRay(state.X.abs, state.Y.abs, state.width, state.height, origin, direction))
        return;
    const Ogre::Ray ray(origin, direction);
    const std::vector<Ghost>& old = mGhost.oldGhosts();
    int nearest = -1;
    float nearestDistance = 0.0f;
    for (int i = 0; i < int(old.size()); ++i) {
        if (i == mGhost.goalIndex())
            continue;
        const Ogre::Vector3 centre = mGhostRoot->convertLocalToWorldPosition(toOgre(old[size_t(i)].position));
        const float radius = old[size_t(i)].scale * mGhost.modelScale();
        const std::pair<bool, float> hit = ray.intersects(Ogre::Sphere(centre, radius));
        if (hit.first && (nearest < 0 || hit.second < nearestDistance)) {
            nearest = i;
            nearestDistance = hit.second;
        }
    }
    if (nearest < 0)
        return;
    mGhost.swapTo(nearest);
    rebuildOldGhosts();
}

} // namespace zemora
