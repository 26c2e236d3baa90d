/*
 * Handles the end of a training session and the session buttons. An end request comes from the End
 * button or, one frame later, from sessionEnded when the goals end the session. It starts a
 * RecorderWait that frame polls until the recorder has caught up. The recording is then finished
 * at the start of the next frame, and either the results dialog is shown or the session finishes
 * at once. Leaving the session may first ask whether to save an unsaved recording, keeping the
 * wanted action in mPendingAction until the dialog is answered.
 */
#include "ui/menus/CeguiSessionControls.h"

#include "platform/Log.h"
#include "ui/GuiShell.h"
#include "ui/document/DocumentTextures.h"
#include "ui/menus/CeguiMenuDialogs.h"
#include "ui/menus/MenuHost.h"
#include "ui/menus/SaveRecordingQuestion.h"
#include "ui/WindowPaths.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

CeguiSessionControls::CeguiSessionControls(MenuHost& host, CeguiMenuDialogs& dialogs, DocumentText& text)
    : mHost(host), mDialogs(dialogs), mText(text)
{
    // A missing window is logged and its button does nothing. Each connection is kept so the
    // destructor can disconnect it.
    const auto connect = [this](const char* path, std::function<void()> action) {
        CEGUI::Window* window = getWindow(path);
        if (!window) {
            logFormat("Warning: no session window \"%s\"; it does nothing", path);
            return;
        }
        mConnections.push_back(window->subscribeEvent(CEGUI::PushButton::EventClicked,
                                                      [action = std::move(action)](const CEGUI::EventArgs&) {
                                                          action();
                                                          return true;
                                                      }));
    };
    connect(paths::kEndButton, [this] {
        mHost.endSessionNow();
        endSession();
    });
    // Action codes: 2 leaves with leaveSession(true), 1 with leaveSession(false), and 0 does
    // nothing.
    connect(paths::kStartButton, [this] { askSaveRecording(2); });
    connect(paths::kOpenMenu, [this] {
        mHost.pauseSessionClock();
        updateSessionControls();
        askSaveRecording(1);
    });
    connect(paths::kPlaybackSave, [this] {
        saveRecording();
        updateSessionControls();
    });
    connect(paths::kPlaybackResults, [this] {
        mHost.pauseSessionClock();
        showSessionResults();
    });
    connect(paths::kResultsClose, [this] {
        mDialogs.hideModal(getWindow(paths::kSessionResults), 1);
        finishSession();
    });
}

CeguiSessionControls::~CeguiSessionControls()
{
    for (CEGUI::Event::Connection& c : mConnections)
        c->disconnect();
}

void CeguiSessionControls::sessionEnded(const SessionResult& result)
{
    // Only stored here; frame acts on it, so the session ends outside the caller's own call.
    mResult = result;
    mResultPending = true;
}

void CeguiSessionControls::frame()
{
    // The results were drawn in the frame before.
    saveEndedRecording();
    if (mResultPending)
        endSession(); // ended by the goals: the trainee's End took this path already
    else if (mRecorderWait.state() == RecorderWait::State::Waiting)
        continueEnd();
}

void CeguiSessionControls::endSession()
{
    mResultPending = false;
    // A second end request, whether from both the button and the goals or repeated, does nothing
    // once the session has ended or while the wait runs.
    if (mEnded || mRecorderWait.state() == RecorderWait::State::Waiting)
        return;
    mRecorderWait.start(RecorderWait::Clock::now());
    continueEnd();
}

void CeguiSessionControls::continueEnd()
{
    // While still waiting, this returns at once; frame calls it again each frame until the wait is
    // over.
    if (mRecorderWait.poll(mHost.recorderBehindMicros(), RecorderWait::Clock::now()) == RecorderWait::State::Waiting)
        return;
    mSavePending = true;
    // Without a result, or with goals disabled, no results dialog is shown and the session
    // finishes straight away.
    if (mHost.areGoalsDisabled() || !mResult)
        finishSession();
    else
        showSessionResults();
    updateSessionControls();
}

void CeguiSessionControls::saveEndedRecording()
{
    if (!mSavePending)
        return;
    mSavePending = false;
    mHost.finishRecording();
    updateSessionControls();
}

void CeguiSessionControls::showSessionResults()
{
    if (!mResult)
        return;
    CEGUI::Window* dialog = getWindow(paths::kSessionResults);
    CEGUI::Window* image = getWindow(paths::kResultsImage);
    if (!dialog || !image)
        return;
    mHost.pauseSessionClock();
    // Clamped to at least 1 by 1, so a zero-sized image window still gets a size to render at.
    const int width = std::max(1, int(image->getPixelSize().d_width));
    const int height = std::max(1, int(image->getPixelSize().d_height));
    startDocumentRenderer(mText);
    showDocument(image, sessionResultsDocument(mHost.resultsHeader(), *mResult), "RocketImageSessionResults", width,
                 height, "../../media/", false);
    stopDocumentRenderer();
    mDialogs.showModal(dialog, 1, true, true);
}

void CeguiSessionControls::finishSession()
{
    if (!mEnded) {
        mEnded = true;
        logMessage("Info: session finished");
    }
    mHost.pauseSessionClock();
    updateSessionControls();
}

void CeguiSessionControls::askSaveRecording(int action)
{
    saveEndedRecording();
    mPendingAction = action;
    // Without a reason to ask, the action runs straight away; otherwise it runs from the dialog's
    // handler.
    if (!asksToSaveRecording(mHost.unsavedRecordingMicros() > 0, mHost.unsavedRecordingMicros())) {
        continuePendingAction();
        return;
    }
    mHost.pauseSessionClock();
    updateSessionControls();
    mDialogs.showDialog("YesNoCancel", 1, "Save Session Recording?",
                        "Your current session recording is not saved.\nDo you want to save now?", 1, 0, 0,
                        [this](int, const std::string& button) {
                            // Save saves and then continues, Leave continues without saving, and
                            // Stay clears the action so nothing happens.
                            switch (saveAnswerOf(button)) {
                            case SaveAnswer::Save: saveRecording(); break;
                            case SaveAnswer::Leave: break;
                            case SaveAnswer::Stay: mPendingAction = 0; break;
                            }
                            continuePendingAction();
                        });
}

void CeguiSessionControls::saveRecording()
{
    if (!mHost.saveRecordingNow())
        logMessage("Warning: the session recording was not saved");
}

void CeguiSessionControls::continuePendingAction()
{
    // The action is cleared before leaving, so it cannot run twice.
    const int action = mPendingAction;
    mPendingAction = 0;
    if (action == 1)
        mHost.leaveSession(false);
    else if (action == 2)
        mHost.leaveSession(true);
}

void CeguiSessionControls::updateSessionControls()
{
    if (CEGUI::Window* start = getWindow(paths::kStartButton))
        start->setVisible(mEnded);
    if (CEGUI::Window* end = getWindow(paths::kEndButton))
        end->setVisible(!mEnded);
    if (CEGUI::Window* save = getWindow(paths::kPlaybackSave))
        save->setEnabled(asksToSaveRecording(mHost.unsavedRecordingMicros() > 0, mHost.unsavedRecordingMicros()));
}

} // namespace zemora
