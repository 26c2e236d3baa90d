#pragma once
// One lesson's simulation as the frame listener sees it: the scope model with its physics and deformer threads
// and its drawn tube, the physiology driving the poses and the tissue, and the patient monitor (oxygen, oximeter,
// lens fog). Built by the loading stage that sets up the scope and the session, destroyed with the lesson; the
// threads are joined before anything they use goes away.
#include "app/session/PatientMonitor.h"
#include "app/session/ScopeRecordingSource.h"
#include "app/session/SessionStore.h"
#include "app/session/TissueFluidTarget.h"
#include "assessment/AssessmentSession.h"
#include "assessment/CentreLines.h"
#include "assessment/EventReplay.h"
#include "assessment/GoalEffects.h"
#include "assessment/RecordingStore.h"
#include "assessment/SerializerThread.h"
#include "assessment/SessionEnd.h"
#include "assessment/TaskList.h"
#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"
#include "interaction/SessionHooks.h"
#include "interaction/control/ScopeInput.h"
#include "sim/Quatd.h"
#include "sim/TubeParameters.h"
#include "sim/physiology/LidocaineOverlay.h"
#include "sim/physiology/Physiology.h"
#include "sim/physiology/PhysiologyEvents.h"
#include "sim/render/TubeSurfaceList.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Ogre {
class SceneManager;
}

namespace zemora {

class CollisionWorld;
class GuiWindows;
class DeformerThread;
class PhysicsThread;
class QuestionDisplay;
class ScopeDebugGeometry;
class ScopeFacade;
class ScopeModel;
class ScopeViewControls;
class SoundDevice;
class TissueWorld;
class VertexUploadSink;
class SessionRecording;
class WorldAreas;
class WallProbe;
class SightLine;

// Who the session is recorded for and where its recording goes.
struct SessionRecordingSetup {
    int userId = 0;
    std::string userName;
    int lessonKind = 1;  // 1 lab, 0 freestyle
    std::string coursePath;
    std::string lessonPath;
    std::string lessonId;
    // The lesson was started with its goals disabled.
    bool goalsDisabled = false;
    // The user's sessions folder; empty: the recording is kept in memory only.
    std::string sessionsFolder;
    // Where finished live sessions are stored; null: not stored.
    SessionStore* store = nullptr;
};

// A rendered mesh whose walls are wet: its tissue entity and what the tip finds on it.
struct FluidEntity {
    int entity = -1;  // TissueWorld entity id
    bool blood = false;
    bool saliva = false;
};

// One entry point the lesson allows, in world space, with the depths past which the scope obstructs breathing
// and the lens fogs.
struct EntryPlacement {
    Vec3d position;
    Quatd orientation;
    float oxygenDepth = 0.0f;
    float fogDepth = 0.0f;
};

struct SessionSetup {
    const LessonDefinition* lesson = nullptr;  // required; outlives the session
    ScopeDefinition scope;                     // used when the lesson has a scope
    TissueWorld* tissue = nullptr;             // the lesson's tissue caches; may be null
    // The walls the tube collides with: the tissue caches when null. Without any, the scope stays at the entry.
    CollisionWorld* walls = nullptr;
    // One upload sink per tissue cache, in the tissue world's cache order (entries may be null).
    std::vector<VertexUploadSink*> tissueUploads;
    // The meshes flagged for blood or saliva (tissue entities only: other meshes have no walls to probe).
    std::vector<FluidEntity> fluidEntities;
    // The entry point the scope starts from, in world space.
    Vec3d entryPosition;
    Quatd entryOrientation;
    float oxygenDepth = 0.0f;
    float fogDepth = 0.0f;
    // Every entry point the lesson allows, in its order; the first is the start above. The Entry action cycles
    // through them.
    std::vector<EntryPlacement> entryPoints;
    SoundDevice* sound = nullptr;
    // The drawn tube; without a scene manager the scope is simulated but not drawn (tools, tests). The scene
    // mutex guards the tube's entities; the session's own serves when none is given.
    Ogre::SceneManager* sceneManager = nullptr;
    std::recursive_mutex* sceneMutex = nullptr;
    // Sets the pose influences of the lesson's meshes from the working weights (heartbeat, breathing,
    // swallowing); may be empty.
    std::function<void(const std::array<float, 3>&)> setPoseWeights;
    // Posts an event into the frame listener's queue (any thread).
    std::function<void(EventPtr)> postEvent;

    // The GUI's windows (the lidocaine spray over the scope picture); null: none.
    GuiWindows* gui = nullptr;
    // Goal areas in world space; null: the lesson's area goals are never reached.
    const WorldAreas* areas = nullptr;
    // The airway's centre lines in world space (the segment metrics follow them).
    CentreLines centreLines;
    // The on-screen task list, the goals' effects outside the goal logic and the receiver of the session result;
    // null: not shown (headless sessions).
    TaskList* tasks = nullptr;
    GoalEffects* effects = nullptr;
    SessionResultSink* results = nullptr;
    // The question panel and review; null: questions wait unseen (headless sessions answer through the goals).
    QuestionDisplay* questions = nullptr;
    SessionRecordingSetup recording;
    // The frame listener's handler of one event; replayed events go through it like live ones. Empty: the
    // session's own `applyEvent`.
    std::function<void(QueuedEvent&)> applyEvent;
    // The in-session display's right-hand panel: the panel event slides it back (true) or away, and whether it is
    // shown decides which way the panel key sends it. Empty: no display.
    std::function<void(bool back)> movePanel;
    std::function<bool()> panelShown;
};

class LessonSession : public NullSessionHooks,
                      public ScopeInputSink,
                      private PhysiologyEvents,
                      private GoalEventSink,
                      private RecordedEventSink,
                      private SessionResultSink,
                      private RecordingRegistrar {
public:
    explicit LessonSession(SessionSetup setup);
    ~LessonSession() override;
    LessonSession(const LessonSession&) = delete;
    LessonSession& operator=(const LessonSession&) = delete;

    bool hasScope() const { return static_cast<bool>(mScope); }
    ScopeModel* scopeModel() const { return mScope.get(); }
    Physiology& physiology() { return mPhysiology; }
    const PatientMonitor& patient() const { return mPatient; }

    // The integrated scope input of this frame (depth, total twist in degrees, bend); the frame credit is the
    // number of deformer passes since the previous frame. A frame time that is not above 0 skips the update.
    void setScopeInput(float frameSeconds, float depth, float twist, float bend);
    float insertionDepth() const { return mDepth; }
    // ScopeInputSink: the integrator's input of this frame.
    void applyScopeInput(const ScopeInput& input) override
    {
        setScopeInput(input.frameSeconds, input.depth, input.twist, input.bend);
    }
    // Before each view renders: the tube surface, or in the developer's debug view its capsules and lines.
    void setDebugView(bool debugView);
    // The developer's views: frozen physiology, the deformation drawing; the debug view is applied per view.
    void setDeveloperViews(const DeveloperViews& views) override;
    const DeveloperViews& developerViews() const { return mDeveloperViews; }
    // The scope view rendered this frame (the lidocaine spray shows only over it).
    void noteScopeViewRendered() { mLidocaineOverlay.noteScopeViewRendered(); }


    // SessionHooks.
    void beginFrame(const SessionFrameContext& context) override { mContext = context; }
    // The task list's entries fly every frame.
    void updateHud(float frameSeconds) override;
    void viewsRendered() override;
    bool tipPose(TipPose& pose) override;
    void updateScene(float frameSeconds, bool sessionRunning) override;
    float physicsStepMs() const override;
    float deformStepMs() const override;
    void applyEvent(QueuedEvent& event) override;
    void onActionPerformed(const QueuedEvent& event) override;
    void sessionStarted() override;
    void endSession() override;
    bool isRecording() const override;
    void recordEvent(const QueuedEvent& event) override;
    std::optional<std::time_t> recordingStartTime() const override;
    void applyRecordedEvents(std::int64_t sessionMs) override;
    bool isQuestionOpen() const override;
    bool isPanelShown() const override { return mSetup.panelShown && mSetup.panelShown(); }
    void moveQuestionSelection(int step) override;
    void activateQuestionSelection() override;
    int allowedEntryPointCount() const override { return int(mSetup.entryPoints.size()); }
    int currentEntryPoint() const override { return mEntryPoint; }
    std::string developerText() const override { return mDeveloperText; }
    // Puts the scope at allowed entry point `index` (the scope is out: the dispatcher sees to it).
    void selectEntryPoint(int index);

    // Plays the recording at `path` back from the next session start instead of running a live session: the
    // scope follows the recorded frames, the recorded events are applied, the metrics are the recorded ones.
    void setPlaybackFile(const std::string& path) { mPlaybackPath = path; }

    AssessmentSession& assessment() { return mAssessment; }
    const AssessmentSession& assessment() const { return mAssessment; }
    const CentreLines& centreLines() const { return mSetup.centreLines; }
    // The recording of the running or last session; null before the first session starts.
    SessionRecording* recording() const { return mRecording.get(); }
    const RecordingSaveResult& lastSave() const { return mLastSave; }
    // The live recording's length while it is not saved; 0 once saved, in playback or before a session.
    std::int64_t unsavedRecordingMicros() const;
    // Stops capturing and saves the live recording now (leaving a session before its end); false when not saved.
    bool saveRecordingNow();
    // After the session ended: how much of it the recorder has not captured yet (0 when all, in playback, or once
    // the recording is finished).
    std::int64_t recorderBehindMicros() const;
    // Stops capturing and saves the live recording (once per session); the menus call it when the recorder has
    // caught up with the ended session.
    void finishRecording();
    // The stored row of the last finished live session; 0 when none was stored.
    int storedSessionId() const { return mStoredSessionId; }

private:
    // PhysiologyEvents: posted into the frame listener's queue.
    void postOxygenAlarm() override;
    void postDeepBreathStart(std::int32_t sessionMilliseconds) override;
    void postBloodContact(const Vec3d& contact) override;
    void postSalivaContact(const Vec3d& contact) override;
    void deepBreathEnded() override;

    // GoalEventSink: goal events go through the frame listener's queue, so they are recorded and replayed.
    void postGoalEvent(int code, int goalId) override;
    void postQuestionAnswered(const QuestionAnswer& answer) override;

    // RecordedEventSink: a replayed event, applied like a live one.
    void applyReplayedEvent(const ReplayedEvent& event) override;

    // SessionResultSink: the goals or the trainee ended the session; it is stored, then shown.
    void sessionEnded(const SessionResult& result) override;
    // RecordingRegistrar: the saved recording's name goes into the stored session's row.
    bool registerRecording(const std::string& fileName) override;

    void post(EventPtr event);
    void startPlayback();
    void showPlaybackFrame();
    void updateAssessment();
    void probeFluids();
    bool tipInsideArea(const std::string& area) const;
    void showFluidContact(const QueuedEvent& event);
    void setDeepBreathButton(bool down);

    SessionSetup mSetup;
    SessionFrameContext mContext;
    TubeParameters mTubeParameters;
    Physiology mPhysiology;
    PatientMonitor mPatient;
    std::unique_ptr<ScopeModel> mScope;
    std::recursive_mutex mOwnSceneMutex;
    std::unique_ptr<ScopeFacade> mFacade;
    std::unique_ptr<ScopeDebugGeometry> mDebugGeometry;
    TubeSurfaceList mSurfaces;
    std::unique_ptr<PhysicsThread> mPhysicsThread;
    std::unique_ptr<DeformerThread> mDeformerThread;
    LidocaineOverlay mLidocaineOverlay;
    std::vector<TissueFluidTarget> mFluidTargets;
    std::vector<FluidMesh> mFluidMeshes;
    std::uint32_t mLastPasses = 0;
    float mDepth = 0.0f;
    float mTwist = 0.0f;
    float mBend = 0.0f;
    bool mRunning = false;
    int mEntryPoint = 0;
    std::string mDeveloperText;
    DeveloperViews mDeveloperViews;
    // The segment metrics' view of the walls; declared before the assessment, which reads them.
    std::unique_ptr<WallProbe> mSightWalls;
    std::unique_ptr<SightLine> mSightLine;

    NullTaskList mNullTasks;
    NullGoalEffects mNullEffects;
    AssessmentSession mAssessment;
    int mStoredSessionId = 0;

    ScopeRecordingSource mRecordingSource;
    PublishedSessionTime mPublishedTime;
    std::unique_ptr<SessionRecording> mRecording;
    RecordingSaveResult mLastSave;
    // The serializer has let go of this session's recording (it was saved, or there was nothing to save).
    bool mRecordingFinished = false;
    std::string mPlaybackPath;
    PlaybackCursor mPlaybackCursor;
    // Declared last: stopped first, while the recording and the scope it reads still exist.
    std::unique_ptr<SerializerThread> mSerializer;
};

} // namespace zemora
