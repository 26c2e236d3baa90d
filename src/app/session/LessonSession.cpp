#include "app/session/LessonSession.h"

#include "app/session/ScopeSetup.h"
#include "assessment/CoverageSetup.h"
#include "assessment/GoalEventFifo.h"
#include "assessment/GoalIds.h"
#include "assessment/GoalTracker.h"
#include "assessment/SessionRecording.h"
#include "assessment/WallSightLine.h"
#include "assessment/WorldAreas.h"
#include "app/session/RecordedEventConversion.h"
#include "assessment/RecordingFile.h"
#include "content/EventCodes.h"
#include "interaction/GuiWindows.h"
#include "interaction/ScopeViewControls.h"
#include "interaction/camera/TissueWallProbe.h"
#include "platform/Log.h"
#include "sim/PhysicsThread.h"
#include "sim/ScopeModel.h"
#include "sim/render/ScopeDebugGeometry.h"
#include "sim/render/ScopeFacade.h"
#include "sim/tissue/DeformerThread.h"
#include "sim/tissue/TissueWorld.h"
#include "sim/physiology/FluidProbe.h"
#include "ui/WindowPaths.h"
#include "ui/question/QuestionDisplay.h"

#include <cmath>

namespace zemora {

namespace {

float heartbeatPeriodOf(const Physiology& physiology)
{
    const PhysiologyChannelDefinition* heartbeat = physiology.channel("Heartbeat");
    return heartbeat ? heartbeat->cycleSeconds : 1.0f;
}

Vec3d toVec3d(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

std::unique_ptr<ScopeModel> createScopeModel(const SessionSetup& setup, const TubeParameters& parameters)
{
    if (!setup.lesson->hasScope())
        return nullptr;
    CollisionWorld* walls = setup.walls ? setup.walls : setup.tissue;
    return std::make_unique<ScopeModel>(parameters, setup.entryPosition, setup.entryOrientation, walls);
}

} // namespace


LessonSession::LessonSession(SessionSetup setup)
    : mSetup(std::move(setup))
    , mTubeParameters(tubeParametersOf(mSetup.scope, toVec3d(mSetup.lesson->gravity)))
    , mPhysiology(mSetup.lesson->channels)
    , mPatient(*mSetup.lesson, heartbeatPeriodOf(mPhysiology), mSetup.sound)
    , mScope(createScopeModel(mSetup, mTubeParameters))
    , mAssessment(mSetup.tasks ? static_cast<TaskListSink&>(*mSetup.tasks) : mNullTasks, mSetup.effects ? *mSetup.effects : mNullEffects,
                  *this, *this)
    , mRecordingSource(mScope.get())
{
    mAssessment.loadLesson(mSetup.lesson->goalRoot.get(), goalRulesOf(*mSetup.lesson), mSetup.areas,
                           &mSetup.lesson->scoringComponents, currentRecordingVersion());
    if (lessonUsesCoverage(*mSetup.lesson) && mSetup.tissue) {
        mSightWalls = std::make_unique<TissueWallProbe>(*mSetup.tissue);
        mSightLine = std::make_unique<WallSightLine>(*mSightWalls);
    }
    setUpCoverage(mAssessment, *mSetup.lesson, mSetup.areas, mSetup.centreLines, mSetup.scope.fieldOfView,
                  mSightLine.get());
    if (mSetup.tissue) {
        mFluidTargets.reserve(mSetup.fluidEntities.size());
        for (const FluidEntity& f : mSetup.fluidEntities)
            mFluidTargets.emplace_back(*mSetup.tissue, f.entity);
        for (std::size_t i = 0; i < mFluidTargets.size(); ++i)
            mFluidMeshes.push_back({&mFluidTargets[i], mSetup.fluidEntities[i].blood, mSetup.fluidEntities[i].saliva});
    }
    mSerializer = std::make_unique<SerializerThread>(mRecordingSource, mPublishedTime);
    mSerializer->start();
    if (!mScope)
        return;
    if (mSetup.sceneManager) {
        std::recursive_mutex& sceneMutex = mSetup.sceneMutex ? *mSetup.sceneMutex : mOwnSceneMutex;
        mFacade = std::make_unique<ScopeFacade>(mSetup.sceneManager, sceneMutex, facadeSettingsOf(mSetup.scope),
                                                mSetup.scope.facadeMaterial);
        mFacade->createMesh(true);
        mFacade->createMesh(false);
        mDebugGeometry = std::make_unique<ScopeDebugGeometry>(mSetup.sceneManager, sceneMutex,
                                                              mTubeParameters.radius, mFacade.get());
        mSurfaces.add(mFacade.get());
        mSurfaces.add(mDebugGeometry.get());
        mScope->setSurface(&mSurfaces);
        setDebugView(false);
    }
    mPhysicsThread = std::make_unique<PhysicsThread>(*mScope);
    if (mSetup.tissue) {
        mDeformerThread = std::make_unique<DeformerThread>(*mSetup.tissue, *mScope);
        mLastPasses = mSetup.tissue->passCount();
    }
    logFormat("Info: scope \"%s\" placed at (%.1f, %.1f, %.1f)", mSetup.scope.name.c_str(), mSetup.entryPosition.x,
              mSetup.entryPosition.y, mSetup.entryPosition.z);
}

LessonSession::~LessonSession()
{
    // A session that ended while the recorder was still catching up keeps its recording.
    if (mRecording && !mRunning)
        finishRecording();
    mSerializer->stopAndJoin();
    // The simulation threads go first: both read the scope model, the deformer also the tissue; the drawn tube is detached
    // before it is destroyed so no frame update reaches it.
    mDeformerThread.reset();
    mPhysicsThread.reset();
    if (mScope)
        mScope->setSurface(nullptr);
    mDebugGeometry.reset();
    mFacade.reset();
}

void LessonSession::setDebugView(bool debugView)
{
    if (mDebugGeometry)
        mDebugGeometry->setDebugVisibility(!debugView, debugView);
}

void LessonSession::setDeveloperViews(const DeveloperViews& views)
{
    mDeveloperViews = views;
    mPhysiology.setFrozen(views.physiologyFrozen);
    if (mDebugGeometry)
        mDebugGeometry->setDeformationDisplay(views.deformation);
}

void LessonSession::setScopeInput(float frameSeconds, float depth, float twist, float bend)
{
    if (!mScope || !(frameSeconds > 0.0f) || !std::isfinite(depth) || !std::isfinite(twist) || !std::isfinite(bend))
        return;
    int credit = 0;
    if (mSetup.tissue) {
        const std::uint32_t passes = mSetup.tissue->passCount();
        credit = static_cast<int>(passes - mLastPasses);
        mLastPasses = passes;
    }
    mDepth = depth;
    mTwist = twist;
    mBend = bend;
    mScope->updateFrame(std::min(frameSeconds, 0.1f), depth, bend, twist, credit);
}

void LessonSession::updateHud(float)
{
    if (mSetup.tasks)
        mSetup.tasks->animateTaskEntries();
    if (mSetup.questions)
        mSetup.questions->updateQuestionPanel();
}

void LessonSession::viewsRendered()
{
    const LidocaineOverlayState spray =
        mLidocaineOverlay.updateLidocaineOverlay(mContext.sessionMicroseconds, mPhysiology.lidocaineLastTime());
    GuiWindows* gui = mSetup.gui;
    const char* const window = paths::kLidocaine;
    if (!gui || !gui->exists(window))
        return;
    gui->setVisible(window, spray.visible);
    if (!spray.visible)
        return;
    gui->setAlpha(window, spray.alpha);
    gui->setProperty(window, "Position", "{{0,0},{" + std::to_string(spray.y) + ",0}}");
}

bool LessonSession::tipPose(TipPose& pose)
{
    if (!mScope)
        return false;
    const Vec3d p = mScope->getTipPosition();
    const Quatd q = mScope->getTipOrientation();
    pose = {float(p.x), float(p.y), float(p.z), float(q.w), float(q.x), float(q.y), float(q.z)};
    return true;
}

void LessonSession::updateScene(float frameSeconds, bool sessionRunning)
{
    mPublishedTime.publish(mContext.sessionMicroseconds, !mContext.sessionClockZero);
    if (mContext.playback && mRunning)
        showPlaybackFrame();
    PhysiologyFrame frame;
    frame.sessionMicroseconds = mContext.sessionMicroseconds;
    frame.frameTime = frameSeconds;
    frame.playback = mContext.playback;
    frame.running = sessionRunning;
    mPhysiology.updatePhysiology(frame, *this);
    const WeightVector working = mPhysiology.weights().working();
    const std::array<float, 3> poseWeights{working[0], working[1], working[2]};
    if (mSetup.tissue)
        mSetup.tissue->setPoseWeights(poseWeights);
    if (mSetup.setPoseWeights)
        mSetup.setPoseWeights(poseWeights);
    if (mSetup.tissue)
        mSetup.tissue->frameUpdate(mContext.cameraPosition, mContext.viewDirection, mContext.nearDistance,
                                   mSetup.tissueUploads);

    if (mContext.controls && sessionRunning && !mContext.playback) {
        PatientFrame patient;
        patient.sessionMicroseconds = mContext.sessionMicroseconds;
        patient.sessionClockZero = mContext.sessionClockZero;
        patient.frameTime = frameSeconds;
        patient.soundEnabled = mContext.soundEnabled;
        patient.volume = mContext.volume;
        patient.hasScope = hasScope();
        patient.insertionDepth = mDepth;
        patient.oxygenDepth = mSetup.oxygenDepth;
        patient.fogDepth = mSetup.fogDepth;
        mPatient.update(patient, *mContext.controls, *this);
    }
    if (sessionRunning && mRunning && !mContext.playback)
        probeFluids();
    if (sessionRunning && mRunning)
        updateAssessment();
}

void LessonSession::probeFluids()
{
    if (!mScope || mFluidMeshes.empty())
        return;
    ProbeTipPose tip;
    tip.position = mScope->getTipPosition();
    tip.orientation = mScope->getTipOrientation();
    tip.scopeRadius = mTubeParameters.radius;
    postFluidContacts(mFluidMeshes, tip, *this);
}

bool LessonSession::tipInsideArea(const std::string& area) const
{
    if (!mScope || !mSetup.areas)
        return false;
    const Vec3d tip = mScope->getTipPosition();
    return mSetup.areas->contains(area, {float(tip.x), float(tip.y), float(tip.z)}, float(mTubeParameters.radius));
}

void LessonSession::updateAssessment()
{
    GoalFrameInputs goals;
    goals.sessionRunning = true;
    goals.scopeInserted = mDepth > 0.0f;
    goals.oxygenSaturation = mPatient.saturation();
    goals.tubeRadius = float(mTubeParameters.radius);
    ScopeFrameState scope;
    scope.insertion = mDepth;
    scope.rotation = mTwist;
    scope.bend = mBend;
    scope.vocalCordsClosed = mPhysiology.vocalCordsClosed();
    scope.cameraPosition = {float(mContext.cameraPosition.x), float(mContext.cameraPosition.y),
                            float(mContext.cameraPosition.z)};
    scope.viewDirection = {float(mContext.viewDirection.x), float(mContext.viewDirection.y),
                           float(mContext.viewDirection.z)};
    if (mScope) {
        const Vec3d tip = mScope->getTipPosition();
        goals.tipPosition = scope.tipPosition = {float(tip.x), float(tip.y), float(tip.z)};
        const TubeReadings readings = mScope->readings();
        scope.tipPressure = readings.tipPressure;
        scope.tipImpactAngle = readings.tipImpactAngle;
        // Live, the motion the tube made; in playback the recorded frame's, which was the tube's when captured.
        if (!mContext.playback) {
            scope.insertion = readings.insertion;
            scope.rotation = readings.rotation;
            scope.bend = readings.bend;
        }
    }
    // The goals wait while the question's results are shown; the session may not end under them.
    goals.choiceResultsVisible = mSetup.gui && mSetup.gui->isVisible(paths::kChoiceResults);
    if (mSetup.tissue) {
        const TouchReading touch = mSetup.tissue->largestTouch();
        scope.largestTouchAngle = touch.angle;
        scope.largestTouchFactor = touch.factor;
    }
    // The goals finished the session: its result has gone to the results sink, which saves the recording once
    // the recorder has caught up.
    if (!mAssessment.frame(double(mContext.sessionMicroseconds) * 1e-6, scope, goals))
        mRunning = false;
}

float LessonSession::physicsStepMs() const
{
    return mScope ? mScope->solveTime() * 1000.0f : 0.0f;
}

float LessonSession::deformStepMs() const
{
    return mDeformerThread ? mDeformerThread->deformTime() * 1000.0f : 0.0f;
}

void LessonSession::applyEvent(QueuedEvent& e)
{
    QuestionAnswer answer;
    if (const std::int32_t* id = std::get_if<std::int32_t>(&e.payload))
        answer.goalId = *id;
    if (const QuestionAnswerPayload* chosen = std::get_if<QuestionAnswerPayload>(&e.payload)) {
        answer.goalId = chosen->goalId;
        answer.fraction = chosen->fraction;
        for (const auto& [id, text] : chosen->answers)
            answer.answers.push_back({id, text});
    }
    if (applyGoalEvent(mAssessment.goals(), e.code, answer))
        return;
    switch (e.code) {
    case event::kDeepBreath:
        // One deep breath at a time: the button stays down until it is over.
        if (!mPhysiology.deepBreathRunning()) {
            mPhysiology.requestDeepBreath();
            setDeepBreathButton(true);
        }
        break;
    case event::kPanel:
        if (const bool* back = payloadOf<bool>(e); back && mSetup.movePanel)
            mSetup.movePanel(*back);
        break;
    case event::kChoiceResultsOk:
        // The results dialog is closed: a goal whose area already holds the tip is reached now.
        if (mRunning)
            mAssessment.goals().checkGoalAreas(true);
        break;
    case event::kEntryPoint:
        if (const std::int32_t* index = std::get_if<std::int32_t>(&e.payload))
            selectEntryPoint(*index);
        break;
    case event::kBloodCollision:
    case event::kFluidContact: showFluidContact(e); break;
    case event::kLidocaine:
        mPhysiology.sprayLidocaine(mContext.sessionMicroseconds, tipInsideArea(kAreaLidocaineSpray));
        break;
    case event::kDeepBreathStart:
        if (const std::int32_t* ms = std::get_if<std::int32_t>(&e.payload))
            mPhysiology.startDeepBreath(*ms);
        break;
    default: break;
    }
}

void LessonSession::onActionPerformed(const QueuedEvent& e)
{
    if (mRunning)
        mAssessment.goals().onActionPerformed(e.code);
}

void LessonSession::selectEntryPoint(int index)
{
    if (index < 0 || index >= allowedEntryPointCount()) {
        logFormat("Warning: entry point %d asked for; the lesson allows %d", index, allowedEntryPointCount());
        return;
    }
    const EntryPlacement& entry = mSetup.entryPoints[std::size_t(index)];
    mEntryPoint = index;
    mSetup.oxygenDepth = entry.oxygenDepth;
    mSetup.fogDepth = entry.fogDepth;
    if (mScope)
        mScope->resetPose(entry.position, entry.orientation);
    logFormat("Info: scope placed at entry point %d (%.1f, %.1f, %.1f)", index, entry.position.x, entry.position.y,
              entry.position.z);
}

void LessonSession::showFluidContact(const QueuedEvent& e)
{
    const EventVector3* contact = std::get_if<EventVector3>(&e.payload);
    if (!contact)
        return;
    const Quatd tip = mScope ? mScope->getTipOrientation() : Quatd{};
    mDeveloperText = fluidContactText(zemora::showFluidContact({contact->x, contact->y, contact->z}, tip));
}

void LessonSession::setDeepBreathButton(bool down)
{
    if (mSetup.gui)
        mSetup.gui->setProperty(paths::kDeepBreathIcon, "HeldDown", down ? "1" : "0");
}

bool LessonSession::isQuestionOpen() const
{
    return mSetup.questions && mSetup.questions->isQuestionOpen();
}

void LessonSession::moveQuestionSelection(int step)
{
    if (mSetup.questions)
        mSetup.questions->moveQuestionSelection(step);
}

void LessonSession::activateQuestionSelection()
{
    if (mSetup.questions)
        mSetup.questions->activateQuestionSelection();
}

void LessonSession::sessionStarted()
{
    // A question left open by the previous session is gone by the next frame.
    if (mSetup.questions)
        mSetup.questions->closeQuestion(-1);
    mPhysiology.resetSession();
    mPatient.resetSession();
    mDeveloperText.clear();
    if (!mSetup.entryPoints.empty() && !mContext.playback)
        selectEntryPoint(0);
    mRunning = true;
    if (mContext.playback) {
        startPlayback();
        return;
    }
    mLastSave = RecordingSaveResult();
    mRecordingFinished = false;
    mAssessment.setPlayback(false, currentRecordingVersion());
    mAssessment.start();
    const SessionRecordingSetup& r = mSetup.recording;
    auto recording = std::make_unique<SessionRecording>(liveSessionInfo(
        r.userName, r.lessonKind, r.coursePath, r.lessonPath, r.lessonId, r.goalsDisabled, std::time(nullptr)));
    GoalTracker& goals = mAssessment.goals();
    for (const auto& [goalId, area] : goals.areaChoices()) {
        const GoalDefinition* goal = goals.findGoal(goalId);
        recording->setAreaChoice(goalId, AreaChoice{area, goal ? goal->colour : Colour{}});
    }
    // The serializer lets go of the previous recording before it is deleted.
    mSerializer->setRecording(recording.get());
    mRecording = std::move(recording);
}

void LessonSession::startPlayback()
{
    auto recording = std::make_unique<SessionRecording>();
    // The played-back metrics are the recorded ones, read into the session's fresh set.
    mAssessment.metrics().createSessionMetrics();
    const RecordingReadResult read = loadRecordingFile(mPlaybackPath, *recording, mAssessment.metrics());
    if (!read.ok)
        logFormat("Error: recording \"%s\" cannot be played back: %s", mPlaybackPath.c_str(), read.message.c_str());
    else if (read.damaged)
        logFormat("Warning: recording \"%s\" is damaged after byte %zu; playing what precedes it",
                  mPlaybackPath.c_str(), read.damageOffset);
    // Goals and score follow the recording: its random-area choices and the rules of its version.
    mAssessment.setPlayback(true, read.ok ? recording->info().version : currentRecordingVersion());
    std::map<int, std::string> recordedAreas;
    for (const auto& [goalId, choice] : recording->areaChoices())
        recordedAreas[goalId] = choice.area;
    mAssessment.startPlayback(recordedAreas);
    mPlaybackCursor = PlaybackCursor();
    mSerializer->setPlayback(true);
    mSerializer->setRecording(nullptr);
    mRecording = std::move(recording);
}

void LessonSession::showPlaybackFrame()
{
    if (!mScope || !mRecording)
        return;
    const std::optional<RecordedFrame> frame = mRecording->frameAt(double(mContext.sessionMicroseconds) * 1e-3);
    if (!frame || !frame->hasState())
        return;
    std::vector<std::array<float, 3>> points;
    points.reserve(frame->points.size());
    for (const Vector3& p : frame->points)
        points.push_back({p.x, p.y, p.z});
    const auto quat = [](const RecordedQuaternion& q) { return Quatd{q.w, q.x, q.y, q.z}; };
    mScope->setPlaybackShape({frame->tipPosition.x, frame->tipPosition.y, frame->tipPosition.z},
                             quat(frame->tipOrientation), quat(frame->entryOrientation), points, frame->insertion,
                             frame->length);
    mDepth = frame->insertion;
    mTwist = frame->rotation;
    mBend = frame->bend;
}

void LessonSession::applyRecordedEvents(std::int64_t sessionMs)
{
    if (mContext.playback && mRecording)
        mPlaybackCursor.advance(*mRecording, sessionMs, *this);
}

void LessonSession::applyReplayedEvent(const ReplayedEvent& replayed)
{
    QueuedEvent e = toQueuedEvent(replayed.event);
    if (mSetup.applyEvent)
        mSetup.applyEvent(e);
    else
        applyEvent(e);
}

void LessonSession::endSession()
{
    if (!mRunning)
        return;
    // The serializer sees the session's last moment at once; the recording is saved once it has caught up.
    mPublishedTime.publish(mContext.sessionMicroseconds, !mContext.sessionClockZero);
    mAssessment.endNow();
    mRunning = false;
}

std::int64_t LessonSession::unsavedRecordingMicros() const
{
    if (!mRecording || mContext.playback || mLastSave.saved)
        return 0;
    return mRecording->lastFrameMicros();
}

bool LessonSession::saveRecordingNow()
{
    if (!mRecording || mContext.playback || mLastSave.saved)
        return mLastSave.saved;
    // Asked for by the trainee: a save that failed before is tried again.
    mRecordingFinished = false;
    finishRecording();
    return mLastSave.saved;
}

std::int64_t LessonSession::recorderBehindMicros() const
{
    if (!mRecording || mContext.playback || mRecordingFinished)
        return 0;
    // The recorder captures a frame every capture interval: it is behind once the session has gone on longer.
    const std::int64_t behind = mContext.sessionMicroseconds - mRecording->lastFrameMicros();
    return behind >= SessionRecording::kCaptureIntervalMicros ? behind : 0;
}

void LessonSession::finishRecording()
{
    if (mRecordingFinished)
        return;
    mRecordingFinished = true;
    mSerializer->setRecording(nullptr);
    if (!mRecording || mContext.playback || mSetup.recording.sessionsFolder.empty())
        return;
    mLastSave = saveRecording(*mRecording, mAssessment.metrics(), mSetup.recording.sessionsFolder, "", this);
    if (mLastSave.saved)
        logFormat("Info: session saved as \"%s\"", mLastSave.path.c_str());
    else
        logFormat("Error: the session could not be saved: %s", mLastSave.error.c_str());
}

void LessonSession::sessionEnded(const SessionResult& result)
{
    logFormat("Info: session ended with score %d and %d stars", result.finalScore, result.stars);
    mStoredSessionId = 0;
    const SessionRecordingSetup& r = mSetup.recording;
    if (r.store && !mContext.playback) {
        NewSession row;
        row.userID = r.userId;
        row.tutorialID = r.lessonId;
        row.durationSeconds = double(mContext.sessionMicroseconds) * 1e-6;
        row.score = result.finalScore;
        mStoredSessionId = r.store->storeSession(row, componentRows(result), metricMeasurements(mAssessment.metrics()));
        if (mStoredSessionId == 0)
            logMessage("Error: the finished session could not be stored in the user database");
    }
    if (mSetup.results)
        mSetup.results->sessionEnded(result);
}

bool LessonSession::registerRecording(const std::string& fileName)
{
    SessionStore* store = mSetup.recording.store;
    return store && mStoredSessionId != 0 && store->setRecording(mStoredSessionId, fileName);
}

bool LessonSession::isRecording() const
{
    return mRecording && mRunning && !mContext.playback;
}

void LessonSession::recordEvent(const QueuedEvent& e)
{
    if (isRecording())
        mRecording->recordEvent(toRecordedEvent(e, std::uint32_t(mContext.sessionMicroseconds / 1000)));
}

std::optional<std::time_t> LessonSession::recordingStartTime() const
{
    if (!mRecording)
        return std::nullopt;
    return mRecording->info().startTime;
}

void LessonSession::postGoalEvent(int code, int goalId)
{
    post(makeEvent(code, kSourceSimulation, std::int32_t(goalId)));
}

void LessonSession::postQuestionAnswered(const QuestionAnswer& answer)
{
    QuestionAnswerPayload payload{answer.goalId, answer.fraction, {}};
    for (const ChosenAnswer& a : answer.answers)
        payload.answers.emplace_back(a.id, a.text);
    post(makeEvent(event::kQuestionAnswer, kSourceSimulation, std::move(payload)));
}

void LessonSession::post(EventPtr event)
{
    if (mSetup.postEvent)
        mSetup.postEvent(std::move(event));
}

void LessonSession::postOxygenAlarm()
{
    post(makeEvent(event::kOxygenAlarm, kSourceSimulation));
}

void LessonSession::postDeepBreathStart(std::int32_t sessionMilliseconds)
{
    post(makeEvent(event::kDeepBreathStart, kSourceSimulation, sessionMilliseconds));
}

void LessonSession::postBloodContact(const Vec3d& c)
{
    post(makeEvent(event::kBloodCollision, kSourceSimulation, EventVector3{float(c.x), float(c.y), float(c.z)}));
}

void LessonSession::postSalivaContact(const Vec3d& c)
{
    post(makeEvent(event::kFluidContact, kSourceSimulation, EventVector3{float(c.x), float(c.y), float(c.z)}));
}

void LessonSession::deepBreathEnded()
{
    setDeepBreathButton(false);
}

} // namespace zemora
