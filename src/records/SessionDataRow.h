#pragma once
// One stored session as a staff report shows it, with the names the catalogue and the user list give it.
#include "content/Version.h"

#include <map>
#include <string>

namespace zemora {

struct SessionDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "YYYY-MM-DDTHH:MM:SS[.ffffff]" (a blank instead of the "T" is accepted); false, fields untouched, otherwise.
bool parseSessionTime(const std::string& text, SessionDateTime& time);

struct SessionDataRow {
    int sessionId = 0;
    SessionDateTime timeStamp;
    int duration = 0; // whole seconds
    Version build;
    int userId = 0;
    std::string userName;
    bool userArchived = false;
    std::string tutorialId;
    std::string trainingMode; // "Lab" or "Freestyle"
    std::string courseName;
    std::string lessonName;
    int score = -1; // -1: incomplete
    std::string recording; // file name; empty: none
    std::map<std::string, int> components; // component name → percent
};

} // namespace zemora
