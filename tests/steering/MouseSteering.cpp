#include "MouseSteering.h"

#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/session/LessonSession.h"
#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "sim/ScopeModel.h"

#include <OgreSceneNode.h>

namespace zemora {
namespace {

// The mouse's scope mapping at scale 1 (the integrator's speeds): one unit of vertical motion moves the scope 15
// length units, one unit of horizontal motion twists it 20 degrees, one wheel notch bends it 20 degrees.
const float kMouseInsert = 15.0f, kMouseTwist = 20.0f, kMouseBend = 20.0f;

} // namespace

MouseSteering::MouseSteering(VelmorApplication& app, Target target) : mApp(app), mTarget(std::move(target)) {}

MouseSteering::~MouseSteering() = default;

bool MouseSteering::start()
{
    if (mDriver)
        return true;
    SetupInfo* setup = mApp.setupInfo();
    LessonSession* session = setup ? setup->session() : nullptr;
    if (mFailed || !session || setup->state() != LessonState::kRunning || !session->scopeModel())
        return false;
    const SceneDefinition& scene = setup->lesson().scene;
    const int segment = mTarget(*setup, *session);
    Vec3d entryPosition;
    Quatd entryOrientation;
    if (segment < 0 || !setup->entryPointPose(entryPosition, entryOrientation)) {
        mFailed = true;
        return false;
    }
    // The centre line belongs to the airway model: its placement takes it into world space.
    Ogre::SceneNode* placement = mApp.modelRootNode(0);
    mToWorld = [placement](const Vector3& v) {
        const Ogre::Vector3 w = placement ? placement->convertLocalToWorldPosition({v.x, v.y, v.z})
                                          : Ogre::Vector3(v.x, v.y, v.z);
        return Vec3d{w.x, w.y, w.z};
    };
    SteeringSettings settings;
    settings.upBend = setup->scope().maxBendUp;
    settings.downBend = setup->scope().maxBendDown;
    CentreLine line = centreLineTo(scene, segment, entryPosition, mToWorld);
    if (line.empty()) {
        mFailed = true;
        return false;
    }
    mDriver = std::make_unique<SteeringDriver>(std::move(line), settings);
    const GlobalConfig& config = setup->globalConfig();
    mInsertScale = kMouseInsert * config.mouseScope.move;
    mTwistScale = kMouseTwist * config.mouseScope.rotate;
    mBendScale = kMouseBend * config.mouseScope.bend;
    return true;
}

bool MouseSteering::step()
{
    if (!start())
        return false;
    SetupInfo* setup = mApp.setupInfo();
    LessonSession* session = setup->session();
    VelmorFrameListener* listener = mApp.frameListener();
    if (!session || !session->scopeModel() || setup->state() != LessonState::kRunning || !listener ||
        listener->scopeControl().inputsPaused())
        return false;
    const ScopeModel& scope = *session->scopeModel();
    post(mDriver->next(scope.getTipPosition(), scope.getTipOrientation(), mRequest));
    return true;
}

void MouseSteering::post(const ScopeRequest& next)
{
    VelmorFrameListener* listener = mApp.frameListener();
    if (!listener || mInsertScale == 0.0f)
        return;
    const float insert = static_cast<float>(next.insertion - mRequest.insertion);
    const float twist = static_cast<float>(next.twist - mRequest.twist);
    const float bend = static_cast<float>(next.bend - mRequest.bend);
    // Motion up the screen pushes in, sideways motion twists, the wheel bends.
    if (insert != 0.0f || twist != 0.0f)
        listener->postEvent(makeEvent(event::kScopeMotion, kSourceUser,
                                      ScopeMotionPayload{-insert / mInsertScale, twist / mTwistScale, -1}));
    if (bend != 0.0f)
        listener->postEvent(makeEvent(event::kLever, kSourceUser, -bend / mBendScale));
    mRequest = next;
}

MouseSteering::Target segmentNamed(const char* name)
{
    return [name](const SetupInfo& setup, LessonSession&) { return findSegment(setup.lesson().scene, name); };
}

MouseSteering::Target segmentNearArea(const char* area)
{
    return [area](const SetupInfo& setup, LessonSession&) { return segmentNearestArea(setup.lesson().scene, area); };
}

} // namespace zemora
