#pragma once
// What the menus need from the application: its mode, the current user, the chosen lesson and the requests that
// start a lesson or end the program. The application implements it; headless tests use a fake.
#include "ui/menus/SessionResultsDocument.h"

#include <cstdint>
#include <string>

namespace zemora {

class MenuHost {
public:
    virtual ~MenuHost() = default;

    // 0 while the menus are in front, 1 while a lesson runs.
    virtual int appMode() const = 0;
    virtual bool isGuestUser() const = 0;
    virtual int getUserId() const = 0;
    virtual std::string userName() const = 0;
    // The current user (-1 and a name for one without a row yet); the user's language follows.
    virtual void setUser(int id, const std::string& name) = 0;
    virtual void setLesson(int kind, const std::string& coursePath, const std::string& lessonPath) = 0;
    virtual void setGoalsDisabled(bool disabled) = 0;
    virtual void setFromSessionData(bool fromSessionData) = 0;
    // The lesson loading or played was started from the staff's session-data view.
    virtual bool isFromSessionData() const = 0;
    // A lesson is to load in the scene being made.
    virtual bool isLessonLoadRequested() const = 0;
    virtual void setRecordingPath(const std::string& path) = 0;
    // The frame listener loads the chosen lesson in stages from the next frame on.
    virtual void requestLessonLoad() = 0;
    virtual void requestQuit() = 0;

    // The running session: ended by the trainee, its clock paused, its results' header.
    virtual void endSessionNow() = 0;
    virtual void pauseSessionClock() = 0;
    virtual bool areGoalsDisabled() const = 0;
    virtual ResultsHeader resultsHeader() const = 0;
    // The session's recording while it is not saved: its length in microseconds; 0 when saved, played back or none.
    virtual std::int64_t unsavedRecordingMicros() const = 0;
    // Saves the running session's recording into the user's sessions folder now; false when it was not saved.
    virtual bool saveRecordingNow() = 0;
    // How much of the ended session the recorder has not captured yet, in microseconds (0: all of it, or nothing
    // is recorded).
    virtual std::int64_t recorderBehindMicros() const = 0;
    // Stops capturing the ended session and saves its recording into the user's sessions folder (once).
    virtual void finishRecording() = 0;
    // The scene is rebuilt and the menus come back; with `reloadLesson` the same lesson loads again at once.
    virtual void leaveSession(bool reloadLesson) = 0;
};

} // namespace zemora
