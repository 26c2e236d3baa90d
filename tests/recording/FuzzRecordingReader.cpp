// Fuzz target for the recording reader: any bytes are read without crashing, and whatever is read can be
// played back and written again.
#include <cstddef>
#include <cstdint>

#include "assessment/MetricsManager.h"
#include "assessment/RecordingFile.h"
#include "assessment/SessionRecording.h"
#include "platform/Log.h"

using namespace zemora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (setDebugOutputEnabled(false), true);
    (void)quiet;
    MetricsManager metrics;
    metrics.createSessionMetrics();
    RecordingData read;
    const RecordingReadResult result = parseRecording(reinterpret_cast<const char*>(data), size, read, metrics);
    if (!result.ok)
        return 0;
    SessionRecording recording;
    const uint32_t length = read.lengthMs();
    recording.replaceData(std::move(read));
    recording.frameAt(length / 2.0);
    recording.withData([&](const RecordingData& d) { return serializeRecording(d, metrics).size(); });
    return 0;
}
