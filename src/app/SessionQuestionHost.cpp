/*
 * Connects the question panel to the running lesson through the setup and the frame listener.
 * Answers go to the session's goal tracker, the pause state comes from the scope control, and the
 * clock and the review's Ok go to the listener. During playback, recordedChoice searches the
 * recording for the answer that was given.
 */
#include "app/SessionQuestionHost.h"

#include "app/SetupInfo.h"
#include "app/session/LessonSession.h"
#include "app/session/RecordedEventConversion.h"
#include "assessment/GoalTracker.h"
#include "assessment/SessionRecording.h"
#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"

#include <limits>

namespace zemora {

bool SessionQuestionHost::answerQuestion(const std::vector<int>& answerIds)
{
    LessonSession* session = mSetup.session();
    // False both when no session exists and when the goals refuse the answers.
    return session && session->assessment().goals().answerQuestion(answerIds);
}

bool SessionQuestionHost::isPlayback() const
{
    return mSetup.isPlayback();
}

bool SessionQuestionHost::scopeInputsPaused() const
{
    return mListener.scopeControl().inputsPaused();
}

void SessionQuestionHost::resumeSessionClock()
{
    SessionClock& clock = mListener.sessionClock();
    // Checked first, so a clock that is already running is left alone.
    if (!clock.isRunning())
        clock.resume();
}

std::vector<ChosenAnswer> SessionQuestionHost::recordedChoice() const
{
    std::vector<ChosenAnswer> chosen;
    const LessonSession* session = mSetup.session();
    const SessionRecording* recording = session ? session->recording() : nullptr;
    if (!recording)
        return chosen;
    bool found = false;
    // Searches from the current session time to the end; once found is set, later events are
    // skipped. With the clock at 65000 ms and answers recorded at 66000 and 90000, only the 66000
    // answers are returned.
    recording->forEachEventBetween(mListener.sessionClock().elapsedMilliseconds(),
                                   std::numeric_limits<std::int64_t>::max(), [&](const RecordedEvent& recorded) {
                                       if (found)
                                           return;
                                       // Converted like any recorded event, so the answer payload
                                       // is read in its queued form; other event codes and
                                       // payloads are passed over.
                                       const QueuedEvent e = toQueuedEvent(recorded);
                                       const auto* answer = std::get_if<QuestionAnswerPayload>(&e.payload);
                                       if (e.code != event::kQuestionAnswer || !answer)
                                           return;
                                       found = true;
                                       for (const auto& [id, text] : answer->answers)
                                           chosen.push_back({id, text});
                                   });
    // Empty without a recording or when no answer lies ahead of the current time.
    return chosen;
}

void SessionQuestionHost::postChoiceResultsOk()
{
    mListener.postEvent(makeEvent(event::kChoiceResultsOk, kSourceUser));
}

} // namespace zemora
