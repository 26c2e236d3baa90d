#pragma once
// Leaving a session (Open menu, Restart) asks whether to save a recording that is not saved yet; a recording
// shorter than one second is not worth the question. What the answer leads to: Yes saves, then leaves; No
// leaves; Cancel stays in the session.
#include <cstdint>
#include <string>

namespace zemora {

bool asksToSaveRecording(bool recordingUnsaved, std::int64_t lengthMicroseconds);

enum class SaveAnswer { Save, Leave, Stay };
// The dialog's button name ("YES", "NO", "CANCEL"); an unknown name stays, so nothing is lost.
SaveAnswer saveAnswerOf(const std::string& button);

} // namespace zemora
