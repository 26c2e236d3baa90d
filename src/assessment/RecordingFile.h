// The ".sn2" recording file: two version bytes (major 4, minor 6 for new files), then sections of type (u8),
// payload length (u32) and payload, in the order 1 session information, 4 block index, 5 blocks, 8 metrics,
// 7 goal area choices, 2 goal states. docs/recording-format.md describes every field.
#pragma once

#include <string>

#include "assessment/SessionRecording.h"

namespace zemora {

class MetricsManager;

// Files larger than this are refused before they are read (a 30-minute session takes a few megabytes).
constexpr size_t kMaxRecordingFileBytes = size_t(256) << 20;

struct RecordingReadResult {
    bool ok = false;       // false: nothing could be read (the reason is in `message`)
    bool damaged = false;  // true: reading stopped at a damaged or incomplete section; what came before is used
    size_t damageOffset = 0;
    std::string message;
};

// The file's bytes for the recording's data, written with the data's own version (a recording loaded from an
// older file keeps that file's version bytes and section-1 fields). Metrics are those of the manager.
std::string serializeRecording(const RecordingData& data, const MetricsManager& metrics);

// Reads file bytes into `data` and adds the recorded metric samples to `metrics` (which should hold a fresh
// session set): recorded metrics it lacks are added with both group flags off, unknown names are skipped.
RecordingReadResult parseRecording(const char* bytes, size_t size, RecordingData& data, MetricsManager& metrics);

// Reads the file at `path` into the recording (replacing its data) and the metrics. The recording's name becomes
// the file's name without folder and extension.
RecordingReadResult loadRecordingFile(const std::string& path, SessionRecording& recording,
                                      MetricsManager& metrics);

// Reads only the session information (section 1) of the file at `path`, which new files write first: enough to
// list a recording without reading its frames. False, with the reason in `message`, when the file cannot be read
// or does not begin with a complete session section.
bool readRecordingInfo(const std::string& path, SessionInfo& info, int64_t& lengthMs, std::string& message);

}  // namespace zemora
