/*
 * Decides whether leaving a session asks about saving; exactly one second (1000000 µs) is already
 * enough to ask. Also maps the dialog's button name to an answer.
 */
#include "ui/menus/SaveRecordingQuestion.h"

namespace zemora {

bool asksToSaveRecording(bool recordingUnsaved, std::int64_t lengthMicroseconds)
{
    return recordingUnsaved && lengthMicroseconds >= 1000000;
}

SaveAnswer saveAnswerOf(const std::string& button)
{
    if (button == "YES")
        return SaveAnswer::Save;
    if (button == "NO")
        return SaveAnswer::Leave;
    return SaveAnswer::Stay;
}

} // namespace zemora
