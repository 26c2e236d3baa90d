#pragma once
// The session's own buttons: End (the session stops, its results are shown), Start (the lesson again) and Menu
// (back to the menus), and the results dialog, whose Close finishes the session. Receives the session result
// from the assessment and shows it in the next frame on the render thread.
#include "assessment/SessionEnd.h"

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

    void endSession();
    void showSessionResults();
    void finishSession();
    void updateSessionControls();
    bool sessionHasEnded() const { return mEnded; }

private:
    MenuHost& mHost;
    CeguiMenuDialogs& mDialogs;
    DocumentText& mText;
    std::optional<SessionResult> mResult;
    bool mResultPending = false;
    bool mEnded = false;
    std::vector<CEGUI::Event::Connection> mConnections;
};

} // namespace zemora
