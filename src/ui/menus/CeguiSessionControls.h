#pragma once
// The session's own buttons: End (the session stops, its results are shown), Start (the lesson again) and Menu
// (back to the menus), both after asking whether to save a recording not saved yet; the playback bar's Save and
// Results; and the results dialog, whose Close finishes the session. Receives the session result from the
// assessment (live or played back) and shows it in the next frame on the render thread. An ended session's
// results wait (frame by frame) for the recorder to catch up; its recording is saved in the frame after the
// results are drawn, so the trainee does not wait for the disk.
#include "assessment/SessionEnd.h"
#include "ui/menus/RecorderWait.h"

#include <CEGUI/Event.h>

#include <optional>
#include <vector>

namespace zemora {

class CeguiMenuDialogs;
class DocumentText;
class MenuHost;

class CeguiSessionControls : public SessionResultSink {
public:
    CeguiSessionControls(MenuHost& host, CeguiMenuDialogs& dialogs, DocumentText& text);
    ~CeguiSessionControls() override;
    CeguiSessionControls(const CeguiSessionControls&) = delete;
    CeguiSessionControls& operator=(const CeguiSessionControls&) = delete;

    // SessionResultSink: called by the assessment when the goals or the trainee ended the session.
    void sessionEnded(const SessionResult& result) override;
    // Once per frame during a session.
    void frame();

    // After the session was stopped: waits for the recorder, then shows the results (or finishes the session
    // when its goals are disabled).
    void endSession();
    void showSessionResults();
    void finishSession();
    void updateSessionControls();
    // Leaves the session (1 back to the menus, 2 the lesson again), first asking whether to save the recording.
    void askSaveRecording(int action);
    bool sessionHasEnded() const { return mEnded; }
    RecorderWait::State recorderWait() const { return mRecorderWait.state(); }

private:
    // One look at the recorder while the end waits for it; the results once it caught up (or the wait gave up).
    void continueEnd();
    // The ended session's recording, when it still waits to be saved.
    void saveEndedRecording();
    void continuePendingAction();
    void saveRecording();

    MenuHost& mHost;
    CeguiMenuDialogs& mDialogs;
    DocumentText& mText;
    std::optional<SessionResult> mResult;
    bool mResultPending = false;
    bool mEnded = false;
    RecorderWait mRecorderWait;
    bool mSavePending = false;
    int mPendingAction = 0;  // 0 none, 1 open the menu, 2 restart the lesson
    std::vector<CEGUI::Event::Connection> mConnections;
};

} // namespace zemora
