#pragma once
// The rules of the session-data pop-over's check boxes and date box, without the GUI library: at least one lesson
// kind stays chosen, grouping by user and by lesson exclude each other, and the date box turns the date filter
// on only while it holds a valid day.
#include "records/SessionDataOptions.h"

#include <string>

namespace zemora {

// Enabled states of "ChkLab" and "ChkFreestyle": the only chosen kind cannot be cleared.
struct KindBoxes {
    bool labEnabled = true;
    bool freestyleEnabled = true;
};
KindBoxes kindBoxesFor(bool lab, bool freestyle);

// The other grouping box after one was toggled: selecting one clears the other; clearing one leaves it.
bool otherGroupingBox(bool toggledSelected, bool otherSelected);

// A day as "YYYY-MM-DD" (also with "/" or "." between the numbers; one-digit month and day; blanks around) to
// its midnight in the sessions' time-stamp form "YYYY-MM-DDT00:00:00". False for anything else, including days
// that do not exist (2026-02-30).
bool parseSinceDate(const std::string& text, std::string& sinceDate);

inline constexpr const char* kDateValidColour = "FF000000";
inline constexpr const char* kDateInvalidColour = "FFA00000";

// What a change of the date text does to the pop-over.
struct DateBoxState {
    bool hintVisible = false;
    const char* textColour = nullptr; // null: unchanged
    bool sinceSelected = false;
};
DateBoxState dateBoxState(const std::string& text);

// The pop-over's boxes as read when a button is pressed.
struct SessionDataBoxes {
    bool lab = true, freestyle = true, recordings = false, topScore = false, since = false, incomplete = false,
         deleted = false, components = false, user = false;
    std::string dateText;
};
// A ticked date box with a text that is not a day leaves the date filter off (logged).
SessionDataOptions optionsFromBoxes(const SessionDataBoxes& boxes);

} // namespace zemora
