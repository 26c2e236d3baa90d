/*
 * Writes and reads the binary session recording: two version bytes, then sections each made of a
 * one-byte type, a 32-bit payload length and the payload. serializeRecording assembles the
 * session, block index, blocks and metrics sections, then area choices and goal states when there
 * are any. parseRecording walks the sections in any order, stops at a section cut short, records
 * the first damage offset while keeping everything read before it, and reads the blocks last
 * through the index offsets or by walking their lengths. Metric samples go into the MetricsManager
 * passed in, adding metrics by name where needed; readRecordingInfo reads only a leading session
 * section.
 */
#include "assessment/RecordingFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "assessment/ByteIO.h"
#include "assessment/MetricsManager.h"
#include "platform/Log.h"

namespace zemora {
namespace {

// Section type bytes; the reader skips any type it does not handle by its length, and type 0 ends
// the file early.
enum SectionType : uint8_t {
    kSectionEnd = 0,
    kSectionSession = 1,
    kSectionGoalStates = 2,
    kSectionBlockIndex = 4,
    kSectionBlocks = 5,
    kSectionAreaChoices = 7,
    kSectionMetrics = 8,
};

// The per-sample time field holds 16 bits of ms; longer gaps are bridged by repeat samples at most this far
// apart, which keeps the last step above two sample intervals so idle values read as before.
constexpr uint32_t kMaxSampleStepMs = 60000;
// The largest delta the 16-bit sample time field can carry.
constexpr uint32_t kSampleTimeLimitMs = 65535;

// Smallest encodings, used to bound counts read from a file by the bytes that remain.
constexpr size_t kMinEventBytes = 4 + 2 + 1 + 6;
// A frame without state is its time, mark count, state flag and six trailing bytes; an unchanged
// sample is its 16-bit delta and changed flag.
constexpr size_t kMinFrameBytes = 4 + 4 + 1 + 6;
constexpr size_t kMinSampleBytes = 3;

// Compares major, then minor: version 4.5 is at least 4.5 but not at least 4.6.
bool atLeast(const Version& v, int major, int minor)
{
    return v.major > major || (v.major == major && v.minor >= minor);
}

// ---------------------------------------------------------------------------------------------- writing ------

template <class T>
T payloadOr(const RecordedEvent& e)
{
    // A payload of a different type from the one the layout expects is written as a default T, so
    // the byte layout stays fixed by the code.
    const T* p = std::get_if<T>(&e.payload);
    return p ? *p : T{};
}

void writeEvent(ByteWriter& w, const RecordedEvent& e)
{
    w.u32(e.time);
    w.u16(e.code);
    w.u8(e.source);
    const int code = e.code;
    // The payload layout is chosen by the range or value the event code falls in; codes matching
    // none write no payload.
    if (code >= event::kSuction && code <= event::kScopeInverted) {
        w.u8(payloadOr<uint8_t>(e));
    } else if (code >= event::kShowTab && code <= event::kViewTab) {
        w.u16(payloadOr<uint16_t>(e));
    } else if (code >= event::kPoseSample && code <= event::kDeepBreathStart) {
        w.u32(payloadOr<uint32_t>(e));
    } else if (code >= event::kFocus && code <= event::kFog) {
        w.f32(payloadOr<float>(e));
    } else if (code == event::kLidocaine) {
        w.string(payloadOr<std::string>(e));
    } else if (code == event::kIdle) {
        w.u32(0);  // the idle times are not kept in the file
    } else if (code == event::kScopeMotion) {
        // Ten zero bytes, the same count the reader skips for this code.
        w.u32(0);
        w.u32(0);
        w.u16(0);
    } else if (code == event::kHandsetLog) {
        const RecordedHandsetLog p = payloadOr<RecordedHandsetLog>(e);
        w.u16(p.severity);
        w.u16(p.code);
        w.string(p.message);
    } else if (code == event::kChoiceAchieved || code == event::kChoiceFailed || code == event::kHandsetSignal) {
        const RecordedCodeText p = payloadOr<RecordedCodeText>(e);
        w.u32(p.code);
        w.string(p.text);
    } else if (code == event::kQuestionAnswer) {
        const QuestionAnswer a = payloadOr<QuestionAnswer>(e);
        w.u32(static_cast<uint32_t>(a.goalId));
        w.f32(a.fraction);
        w.u32(static_cast<uint32_t>(a.answers.size()));
        for (const ChosenAnswer& c : a.answers) {
            w.u32(static_cast<uint32_t>(c.id));
            w.string(c.text);
        }
    }
    // Six trailing zero bytes close every event; readEvent skips them.
    w.u32(0);
    w.u16(0);
}

void writeQuaternion(ByteWriter& w, const RecordedQuaternion& q)
{
    w.f64(q.w);
    w.f64(q.x);
    w.f64(q.y);
    w.f64(q.z);
}

void writeFrame(ByteWriter& w, const RecordedFrame& f)
{
    w.u32(f.time);
    w.u32(static_cast<uint32_t>(f.marks.size()));
    for (uint16_t m : f.marks)
        w.u16(m);
    // Frames without state end after this flag and the trailing bytes.
    w.u8(f.hasState() ? 1 : 0);
    if (f.hasState()) {
        writeQuaternion(w, f.entryOrientation);
        w.f32(f.insertion);
        w.f32(f.length);
        w.f32(f.bend);
        w.f32(f.rotation);
        w.f64(f.tipPosition.x);
        w.f64(f.tipPosition.y);
        w.f64(f.tipPosition.z);
        writeQuaternion(w, f.tipOrientation);
        // The stored points cover indices from first up to first plus their count; readFrame takes
        // the indices before first from the previous frame's points.
        w.u32(static_cast<uint32_t>(f.firstPointIndex));
        w.u32(static_cast<uint32_t>(f.firstPointIndex + f.points.size()));
        for (const Vector3& p : f.points) {
            w.f32(p.x);
            w.f32(p.y);
            w.f32(p.z);
        }
    }
    w.u32(0);
    w.u16(0);
}

std::string blockBytes(const RecordingBlock& block)
{
    ByteWriter w;
    ByteWriter events;
    for (const RecordedEvent& e : block.events)
        writeEvent(events, e);
    // Each part is its byte length, then, only when that length is nonzero, a zero word, the item
    // count and the items; the length counts only the items' bytes.
    w.u32(static_cast<uint32_t>(events.size()));
    if (events.size() > 0) {
        w.u32(0);
        w.u32(static_cast<uint32_t>(block.events.size()));
        w.bytes(events.data());
    }
    ByteWriter frames;
    for (const RecordedFrame& f : block.frames)
        writeFrame(frames, f);
    w.u32(static_cast<uint32_t>(frames.size()));
    if (frames.size() > 0) {
        w.u32(0);
        w.u32(static_cast<uint32_t>(block.frames.size()));
        w.bytes(frames.data());
    }
    return w.take();
}

void writeSection(ByteWriter& file, uint8_t type, const std::string& payload)
{
    file.u8(type);
    // The length lets a reader skip a section it does not know.
    file.u32(static_cast<uint32_t>(payload.size()));
    file.bytes(payload);
}

std::string sessionSection(const RecordingData& data)
{
    const SessionInfo& info = data.info;
    ByteWriter w;
    w.string(info.startTimeText);
    w.u32(data.lengthMs());
    // The fields present depend on the file's version, in the order readSession expects.
    if (atLeast(info.version, 4, 6))
        w.u32(static_cast<uint32_t>(info.lessonKind));
    w.string(info.courseFolder);
    w.string(info.lessonFolder);
    w.string(info.lessonId);
    if (atLeast(info.version, 4, 5))
        w.u32(static_cast<uint32_t>(info.goalsDisabled));
    w.string(info.userName);
    if (atLeast(info.version, 4, 6))
        w.u32(info.reserved);
    return w.take();
}

uint32_t sampleMs(double seconds)
{
    // Zero, negative and NaN times give 0; others round to whole ms and clamp to the 32-bit range,
    // e.g. 1.5 s gives 1500.
    if (!(seconds > 0.0))
        return 0;
    return static_cast<uint32_t>(std::min(std::llround(seconds * 1000.0), static_cast<long long>(UINT32_MAX)));
}

void writeSample(ByteWriter& w, uint32_t deltaMs, const Metric& metric, const float* values, const float* previous,
                 size_t width)
{
    w.u16(static_cast<uint16_t>(deltaMs));
    // Bitwise comparison: a NaN value repeated is unchanged.
    const bool changed = !previous || std::memcmp(values, previous, width * sizeof(float)) != 0;
    // An unchanged sample is just three bytes; the reader repeats the previous values for it.
    w.u8(changed ? 1 : 0);
    if (!changed)
        return;
    // A changed sample carries the metric kind, its first value id, the width and the values.
    w.u8(static_cast<uint8_t>(metric.kind()));
    w.u16(static_cast<uint16_t>(metric.firstValueId()));
    w.u8(static_cast<uint8_t>(width));
    for (size_t i = 0; i < width; ++i)
        w.f32(values[i]);
}

std::string metricsSection(const MetricsManager& metrics)
{
    ByteWriter w;
    const auto& list = metrics.listMetrics();
    // Metrics beyond the 16-bit count are not written.
    const size_t count = std::min<size_t>(list.size(), UINT16_MAX);
    w.u16(static_cast<uint16_t>(count));
    for (size_t m = 0; m < count; ++m) {
        const Metric& metric = *list[m].metric;
        const size_t width = static_cast<size_t>(metric.endValueId() - metric.firstValueId());
        const std::vector<double>& times = metric.sampleTimes();
        const std::vector<float>& samples = metric.samples();
        w.string(list[m].name);
        // The count is patched afterwards, since bridging samples can make it larger than the
        // number of sample times.
        const size_t countAt = w.size();
        w.u32(0);
        uint32_t written = 0;
        uint32_t previousMs = 0;
        const float* previous = nullptr;
        for (size_t s = 0; s < times.size(); ++s) {
            const float* values = samples.data() + s * width;
            // Clamped so times never run backwards and the unsigned delta cannot wrap.
            const uint32_t ms = std::max(sampleMs(times[s]), previousMs);
            // A pause longer than the 16-bit field: repeat samples carrying the coming values bridge it.
            while (ms - previousMs > kSampleTimeLimitMs) {
                // Example: a sample 150000 ms after the previous one writes two 60000 ms steps,
                // then a 30000 ms one; only the first of them can be marked changed.
                writeSample(w, kMaxSampleStepMs, metric, values, previous, width);
                previous = values;
                previousMs += kMaxSampleStepMs;
                ++written;
            }
            writeSample(w, ms - previousMs, metric, values, previous, width);
            previous = values;
            previousMs = ms;
            ++written;
        }
        w.patchU32(countAt, written);
    }
    return w.take();
}

std::string areaChoicesSection(const RecordingData& data)
{
    ByteWriter w;
    w.u32(static_cast<uint32_t>(data.areaChoices.size()));
    for (const auto& [id, choice] : data.areaChoices) {
        w.u32(static_cast<uint32_t>(id));
        w.string(choice.area);
        // Colours are stored as doubles and read back into floats.
        w.f64(choice.colour.r);
        w.f64(choice.colour.g);
        w.f64(choice.colour.b);
        w.f64(choice.colour.a);
    }
    return w.take();
}

std::string goalStatesSection(const RecordingData& data)
{
    ByteWriter w;
    w.u32(static_cast<uint32_t>(data.goalStates.size()));
    for (const auto& [id, achieved] : data.goalStates) {
        w.u32(static_cast<uint32_t>(id));
        // A goal's state is a full 32-bit word, 1 when achieved.
        w.u32(achieved ? 1 : 0);
    }
    return w.take();
}

// ---------------------------------------------------------------------------------------------- reading ------

struct Reading {
    RecordingData& data;
    MetricsManager& metrics;
    const Version& version;
    // The points of the last frame read so far; each frame with state may take its leading points
    // from them.
    const std::vector<Vector3>* previousPoints = nullptr;
};

bool readQuaternion(ByteReader& r, RecordedQuaternion& q)
{
    return r.f64(q.w) && r.f64(q.x) && r.f64(q.y) && r.f64(q.z);
}

bool readEvent(ByteReader& r, RecordedEvent& e)
{
    if (!(r.u32(e.time) && r.u16(e.code) && r.u8(e.source)))
        return false;
    // payloadKindOf picks one of the layouts below from the code; a code with none reads no
    // payload, apart from the ten bytes written for scope motion.
    switch (payloadKindOf(e.code)) {
    case 1: { uint8_t v; if (!r.u8(v)) return false; e.payload = v; break; }
    case 2: { uint16_t v; if (!r.u16(v)) return false; e.payload = v; break; }
    case 3: { uint32_t v; if (!r.u32(v)) return false; e.payload = v; break; }
    case 4: { float v; if (!r.f32(v)) return false; e.payload = v; break; }
    case 5: {
        std::array<uint8_t, 8> v;
        for (uint8_t& b : v)
            if (!r.u8(b))
                return false;
        e.payload = v;
        break;
    }
    case 6: { std::string v; if (!r.string(v)) return false; e.payload = std::move(v); break; }
    case 7: {
        std::array<float, 3> v;
        if (!(r.f32(v[0]) && r.f32(v[1]) && r.f32(v[2])))
            return false;
        e.payload = v;
        break;
    }
    case 8: {
        uint32_t count;
        // Counts are bounded by the bytes left, so a damaged count fails instead of allocating:
        // 1,000,000 times with 40 bytes left is refused.
        if (!r.u32(count) || count > r.remaining() / 4)
            return false;
        std::vector<uint32_t> times(count);
        for (uint32_t& t : times)
            r.u32(t);
        e.payload = std::move(times);
        break;
    }
    case 9: {
        RecordedHandsetLog p;
        if (!(r.u16(p.severity) && r.u16(p.code) && r.string(p.message)))
            return false;
        e.payload = std::move(p);
        break;
    }
    case 10: {
        RecordedCodeText p;
        if (!(r.u32(p.code) && r.string(p.text)))
            return false;
        // The answer becomes fraction 1 for achieved and 0 for failed, with answer id −1.
        if (e.code == event::kChoiceAchieved || e.code == event::kChoiceFailed) {
            // An older single-choice answer: a question answer for that goal, matched by the answer's text.
            e.payload = QuestionAnswer{static_cast<int>(p.code), e.code == event::kChoiceAchieved ? 1.0f : 0.0f,
                                       {ChosenAnswer{-1, std::move(p.text)}}};
            e.code = event::kQuestionAnswer;
        } else {
            e.payload = std::move(p);
        }
        break;
    }
    case 11: {
        QuestionAnswer a;
        uint32_t goal, count;
        // At least five bytes per answer must remain for the count to be accepted.
        if (!(r.u32(goal) && r.f32(a.fraction) && r.u32(count)) || count > r.remaining() / 5)
            return false;
        a.goalId = static_cast<int>(goal);
        a.answers.resize(count);
        for (ChosenAnswer& c : a.answers) {
            int32_t id;
            if (!(r.i32(id) && r.string(c.text)))
                return false;
            c.id = id;
        }
        e.payload = std::move(a);
        break;
    }
    default:
        if (e.code == event::kScopeMotion && !r.skip(10))
            return false;
        break;
    }
    return r.skip(6);
}

bool readFrame(ByteReader& r, RecordedFrame& f, const std::vector<Vector3>* previousPoints)
{
    uint32_t markCount;
    uint8_t hasState;
    // Marks take two bytes each; a count beyond the remaining bytes is damage.
    if (!(r.u32(f.time) && r.u32(markCount)) || markCount > r.remaining() / 2)
        return false;
    f.marks.resize(markCount);
    for (uint16_t& m : f.marks)
        r.u16(m);
    if (!r.u8(hasState))
        return false;
    // Stays kNoState for a frame without state.
    f.firstPointIndex = RecordedFrame::kNoState;
    if (hasState) {
        uint32_t first, total;
        if (!(readQuaternion(r, f.entryOrientation) && r.f32(f.insertion) && r.f32(f.length) && r.f32(f.bend) &&
              r.f32(f.rotation) && r.f64(f.tipPosition.x) && r.f64(f.tipPosition.y) && r.f64(f.tipPosition.z) &&
              readQuaternion(r, f.tipOrientation) && r.u32(first) && r.u32(total)))
            return false;
        // Points before the first stored index come from the previous frame, which must have them.
        const size_t known = previousPoints ? previousPoints->size() : 0;
        // The stored range must not be reversed, must start within the previous frame's points and
        // must fit at 12 bytes a point. Example: 100 previous points, first 98 and total 103 copy
        // 98 points and read 5.
        if (total < first || first > known || (total - first) > r.remaining() / 12)
            return false;
        f.points.assign(previousPoints ? previousPoints->begin() : f.points.end(),
                        previousPoints ? previousPoints->begin() + first : f.points.end());
        f.points.resize(total);
        for (size_t i = first; i < total; ++i) {
            Vector3& p = f.points[i];
            r.f32(p.x);
            r.f32(p.y);
            r.f32(p.z);
        }
        // The frame now holds every point from index 0.
        f.firstPointIndex = 0;
    }
    return r.skip(6);
}

// One block entry of section 5; false at damage (what was read before it is kept).
bool readBlock(ByteReader& r, Reading& reading)
{
    uint32_t length;
    if (!r.u32(length))
        return false;
    // Reading goes through a sub-reader of the block's stated length.
    ByteReader block = r.sub(length);
    if (!r.ok())
        return false;
    RecordingBlock out;
    bool ok = true;
    uint32_t eventBytes;
    if (!block.u32(eventBytes))
        return false;
    if (eventBytes > 0) {
        uint32_t zero, count;
        ByteReader events(nullptr, 0);
        // The zero word is read and ignored; the count must fit the event bytes at the smallest
        // event size.
        ok = block.u32(zero) && block.u32(count) && count <= eventBytes / kMinEventBytes;
        if (ok)
            events = block.sub(eventBytes);
        for (uint32_t i = 0; ok && i < count; ++i) {
            RecordedEvent e;
            ok = readEvent(events, e);
            if (ok)
                out.events.push_back(std::move(e));
        }
        ok = ok && block.ok();
    }
    uint32_t frameBytes = 0;
    if (ok && block.u32(frameBytes) && frameBytes > 0) {
        uint32_t zero, count;
        ByteReader frames(nullptr, 0);
        ok = block.u32(zero) && block.u32(count) && count <= frameBytes / kMinFrameBytes;
        if (ok)
            frames = block.sub(frameBytes);
        for (uint32_t i = 0; ok && i < count; ++i) {
            RecordedFrame f;
            ok = readFrame(frames, f, reading.previousPoints);
            if (ok) {
                out.frames.push_back(std::move(f));
                // The next frame, in this block or the next, extends this frame's points.
                reading.previousPoints = &out.frames.back().points;
            }
        }
        ok = ok && block.ok();
    }
    ok = ok && block.ok();
    // A block is kept if any event or frame was read, even when the rest of it is damaged.
    if (!out.events.empty() || !out.frames.empty()) {
        reading.data.blocks.push_back(std::move(out));
        // previousPoints is pointed at the stored block's last frame, since out has been moved
        // from.
        if (!reading.data.blocks.back().frames.empty())
            reading.previousPoints = &reading.data.blocks.back().frames.back().points;
    }
    // False ends parseRecording's block loop and marks damage at this block's offset.
    return ok;
}

bool readSession(ByteReader& r, Reading& reading)
{
    SessionInfo& info = reading.data.info;
    uint32_t lengthMs, kind, disabled;
    if (!r.string(info.startTimeText))
        return false;
    parseStartTime(info.startTimeText, info.startTime);
    if (!r.u32(lengthMs))
        return false;
    // The stored length is in ms; 90500 gives 90,500,000 µs. The block index section sets the same
    // field.
    reading.data.lastFrameMicros = static_cast<int64_t>(lengthMs) * 1000;
    if (atLeast(reading.version, 4, 6)) {
        if (!r.u32(kind))
            return false;
        info.lessonKind = static_cast<int>(kind);
    }
    if (!(r.string(info.courseFolder) && r.string(info.lessonFolder) && r.string(info.lessonId)))
        return false;
    if (atLeast(reading.version, 4, 5)) {
        if (!r.u32(disabled))
            return false;
        // Any nonzero word counts as disabled.
        info.goalsDisabled = disabled != 0 ? 1 : 0;
    }
    if (!r.string(info.userName))
        return false;
    // Files before 4.6 end the section after the user name.
    return !atLeast(reading.version, 4, 6) || r.u32(info.reserved);
}

bool readGoalStates(ByteReader& r, Reading& reading)
{
    uint32_t count;
    if (!r.u32(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id, achieved;
        if (!(r.u32(id) && r.u32(achieved)))
            return false;
        // A repeated id keeps the last state read.
        reading.data.goalStates[static_cast<int>(id)] = achieved != 0;
    }
    return true;
}

bool readAreaChoices(ByteReader& r, Reading& reading)
{
    uint32_t count;
    if (!r.u32(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id;
        AreaChoice choice;
        double c[4];
        if (!(r.u32(id) && r.string(choice.area) && r.f64(c[0]) && r.f64(c[1]) && r.f64(c[2]) && r.f64(c[3])))
            return false;
        choice.colour = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                         static_cast<float>(c[3])};
        reading.data.areaChoices[static_cast<int>(id)] = choice;
    }
    return true;
}

std::string currentName(const std::string& recorded, const Version& version)
{
    const std::string oldPrefix = "COL_SEV_";
    // Files older than 4.5 use the COL_SEV_ prefix; e.g. COL_SEV_NOBACK_SA becomes
    // PRESSURE_NOBACK_SA, while newer files keep names as written.
    if (!atLeast(version, 4, 5) && recorded.compare(0, oldPrefix.size(), oldPrefix) == 0)
        return "PRESSURE_" + recorded.substr(oldPrefix.size());
    return recorded;
}

bool readMetric(ByteReader& r, Reading& reading)
{
    std::string name;
    uint32_t count;
    // Each sample needs at least three bytes, which bounds the count.
    if (!(r.string(name) && r.u32(count)) || count > r.remaining() / kMinSampleBytes)
        return false;
    name = currentName(name, reading.version);
    Metric* metric = nullptr;
    bool looked = false;
    std::vector<float> values;  // the sample's values in the metric's id order
    uint64_t ms = 0;
    for (uint32_t s = 0; s < count; ++s) {
        uint16_t delta;
        uint8_t changed;
        if (!(r.u16(delta) && r.u8(changed)))
            return false;
        // Times add up in 64 bits so many deltas cannot wrap.
        ms += delta;
        if (changed) {
            uint8_t kind, width;
            uint16_t firstId;
            if (!(r.u8(kind) && r.u16(firstId) && r.u8(width)) || width > r.remaining() / 4)
                return false;
            std::vector<float> stored(width);
            for (float& v : stored)
                r.f32(v);
            // The metric is looked up once, at the first sample with values; samples before that
            // are not added.
            if (!looked) {
                looked = true;
                metric = reading.metrics.findMetric(name);
                // A metric missing from the manager is created in the group that pauses both while
                // retracting and at rest.
                if (!metric)
                    metric = reading.metrics.addMetric(false, false, name);
                if (!metric)
                    logFormat("Warning: recording metric \"%s\" is unknown and skipped", name.c_str());
            }
            if (metric) {
                // Values are laid out in the current metric's id range and start as NaN; stored
                // ids it does not have are dropped. Example: ids 10 to 14 and a stored first id 12
                // with width 2 fill slots 2 and 3.
                values.assign(static_cast<size_t>(metric->endValueId() - metric->firstValueId()), NAN);
                for (size_t i = 0; i < stored.size(); ++i)
                    if (metric->hasValue(firstId + static_cast<int>(i)))
                        values[static_cast<size_t>(firstId + static_cast<int>(i) - metric->firstValueId())] =
                            stored[i];
            }
        }
        // An unchanged sample adds the previous values again at its own time.
        if (metric)
            metric->addSample(static_cast<double>(ms) / 1000.0, values);
    }
    return true;
}

bool readMetrics(ByteReader& r, Reading& reading)
{
    uint16_t count;
    if (!r.u16(count))
        return false;
    // The first damaged metric ends the section.
    for (uint16_t i = 0; i < count; ++i)
        if (!readMetric(r, reading))
            return false;
    return true;
}

bool readBlockIndex(ByteReader& r, std::vector<uint32_t>& offsets, Reading& reading)
{
    uint32_t lengthMs, count;
    if (!(r.u32(lengthMs) && r.u32(count)))
        return false;
    // Sets the same length as the session section; whichever section comes later wins.
    reading.data.lastFrameMicros = static_cast<int64_t>(lengthMs) * 1000;
    if (count > r.remaining() / 4)
        return false;
    offsets.resize(count);
    // Each offset is relative to the blocks section payload and points at a block's length word.
    for (uint32_t& o : offsets)
        r.u32(o);
    return true;
}

}  // namespace

std::string serializeRecording(const RecordingData& data, const MetricsManager& metrics)
{
    ByteWriter file;
    file.u8(static_cast<uint8_t>(data.info.version.major));
    file.u8(static_cast<uint8_t>(data.info.version.minor));
    writeSection(file, kSectionSession, sessionSection(data));

    ByteWriter blocks;
    ByteWriter index;
    // The index precedes the blocks in the file, but the reader reads blocks after all sections,
    // so either order works.
    index.u32(data.lengthMs());
    index.u32(static_cast<uint32_t>(data.blocks.size()));
    for (const RecordingBlock& block : data.blocks) {
        index.u32(static_cast<uint32_t>(blocks.size()));
        const std::string bytes = blockBytes(block);
        blocks.u32(static_cast<uint32_t>(bytes.size()));
        blocks.bytes(bytes);
    }
    writeSection(file, kSectionBlockIndex, index.data());
    writeSection(file, kSectionBlocks, blocks.data());
    writeSection(file, kSectionMetrics, metricsSection(metrics));
    // These two sections are written only when they have entries.
    if (!data.areaChoices.empty())
        writeSection(file, kSectionAreaChoices, areaChoicesSection(data));
    if (!data.goalStates.empty())
        writeSection(file, kSectionGoalStates, goalStatesSection(data));
    return file.take();
}

RecordingReadResult parseRecording(const char* bytes, size_t size, RecordingData& data, MetricsManager& metrics)
{
    RecordingReadResult result;
    // The output starts empty, so a failed read leaves no earlier recording in it.
    data = RecordingData{};
    ByteReader file(bytes, size);
    uint8_t major, minor;
    if (!(file.u8(major) && file.u8(minor))) {
        result.message = "the file is too short to be a recording";
        return result;
    }
    // Only major 4 with minor 0 to 6 is read.
    if (major != 4 || minor > 6) {
        result.message = "unsupported recording version " + std::to_string(major) + "." + std::to_string(minor);
        return result;
    }
    data.info.version = Version{major, minor, 0, 0, {}};
    data.info.name.clear();
    // From here the result is ok; damage only adds a message and an offset.
    result.ok = true;

    Reading reading{data, metrics, data.info.version};
    std::vector<uint32_t> offsets;
    bool haveIndex = false;
    ByteReader blockData(nullptr, 0);
    size_t blockDataStart = 0;
    // Only the first damage offset is kept.
    auto damage = [&](size_t at) {
        if (!result.damaged)
            result.damageOffset = at;
        result.damaged = true;
    };

    while (!file.atEnd()) {
        const size_t sectionStart = file.position();
        uint8_t type = kSectionEnd;
        uint32_t length;
        file.u8(type);
        if (type == kSectionEnd)
            break;
        if (!file.u32(length)) {
            damage(sectionStart);
            break;
        }
        // An incomplete section is read as far as it goes; nothing after it is trusted.
        const bool complete = length <= file.remaining();
        const size_t payloadStart = file.position();
        // A section whose length runs past the data is read from what remains, marked damaged at
        // its start, and ends the walk.
        ByteReader payload = file.sub(complete ? length : file.remaining());
        bool ok = true;
        switch (type) {
        case kSectionSession: ok = readSession(payload, reading); break;
        case kSectionGoalStates: ok = readGoalStates(payload, reading); break;
        case kSectionBlockIndex: ok = readBlockIndex(payload, offsets, reading); haveIndex = ok; break;
        case kSectionBlocks:
            // Blocks are read after the walk, when it is known whether an index arrived.
            blockData = payload;
            blockDataStart = payloadStart;
            break;
        case kSectionAreaChoices: ok = readAreaChoices(payload, reading); break;
        case kSectionMetrics: ok = readMetrics(payload, reading); break;
        default: break;  // unknown sections are skipped by their length
        }
        // Damage points at the byte inside the payload where reading stopped.
        if (!ok)
            damage(payloadStart + payload.position());
        if (!complete) {
            damage(sectionStart);
            break;
        }
    }

    // Blocks are read through the index; without one, one after another.
    if (!haveIndex) {
        // Without an index, each offset is a block's length word, found by hopping from length to
        // length until one runs past the data.
        ByteReader walk = blockData;
        uint32_t length;
        while (walk.remaining() >= 4) {
            offsets.push_back(static_cast<uint32_t>(walk.position()));
            if (!walk.u32(length) || !walk.skip(length))
                break;
        }
    }
    ByteReader all = blockData;
    for (uint32_t offset : offsets) {
        ByteReader at = all;
        // The first block that cannot be reached or read ends block reading; its offset, limited
        // to the data, gives the damage position.
        if (offset > at.remaining() || !at.skip(offset) || !readBlock(at, reading)) {
            damage(blockDataStart + std::min<size_t>(offset, all.remaining()));
            break;
        }
    }
    if (result.damaged)
        result.message = "damaged at byte " + std::to_string(result.damageOffset) + "; read up to the damage";
    return result;
}

RecordingReadResult loadRecordingFile(const std::string& path, SessionRecording& recording,
                                      MetricsManager& metrics)
{
    RecordingReadResult result;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.message = "cannot open \"" + path + "\": " + ec.message();
        logFormat("Error: recording %s", result.message.c_str());
        return result;
    }
    // The size is checked before the whole file is read into memory.
    if (size > kMaxRecordingFileBytes) {
        result.message = "\"" + path + "\" is too large to be a recording (" + std::to_string(size) + " bytes)";
        logFormat("Error: recording %s", result.message.c_str());
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching end of file is the normal end; only other stream failures count.
    if (!in.good() && !in.eof()) {
        result.message = "cannot read \"" + path + "\"";
        logFormat("Error: recording %s", result.message.c_str());
        return result;
    }
    RecordingData data;
    result = parseRecording(bytes.data(), bytes.size(), data, metrics);
    if (!result.ok) {
        logFormat("Error: recording \"%s\": %s", path.c_str(), result.message.c_str());
        return result;
    }
    if (result.damaged)
        logFormat("Warning: recording \"%s\" %s", path.c_str(), result.message.c_str());
    // The recording is named after the file stem, e.g. run7 for sessions/run7.rec.
    data.info.name = std::filesystem::path(path).stem().string();
    // Damaged but readable data still replaces the recording.
    recording.replaceData(std::move(data));
    return result;
}

bool readRecordingInfo(const std::string& path, SessionInfo& info, int64_t& lengthMs, std::string& message)
{
    // Section 1 holds a few short strings; a larger one is not a session section of ours.
    constexpr uint32_t kMaxInfoBytes = 64 * 1024;
    std::ifstream in(path, std::ios::binary);
    char head[7];
    // The seven bytes are the version, the first section's type and its length.
    if (!in.read(head, sizeof head)) {
        message = "too short to be a recording";
        return false;
    }
    ByteReader header(head, sizeof head);
    uint8_t major = 0, minor = 0, type = 0;
    uint32_t length = 0;
    header.u8(major);
    header.u8(minor);
    header.u8(type);
    header.u32(length);
    if (major != 4 || minor > 6) {
        message = "unsupported recording version " + std::to_string(major) + "." + std::to_string(minor);
        return false;
    }
    // The session section must come first, as serializeRecording writes it.
    if (type != kSectionSession || length > kMaxInfoBytes) {
        message = "no session information at the start";
        return false;
    }
    std::string payload(length, '\0');
    if (!in.read(payload.data(), length)) {
        message = "the session information is cut short";
        return false;
    }
    RecordingData data;
    // Reading needs a manager, but the session section never touches it.
    MetricsManager unused;
    data.info.version = Version{major, minor, 0, 0, {}};
    Reading reading{data, unused, data.info.version};
    ByteReader r(payload.data(), payload.size());
    if (!readSession(r, reading)) {
        message = "the session information is damaged";
        return false;
    }
    info = data.info;
    info.name = std::filesystem::path(path).stem().string();
    // The length comes from the session section's ms value.
    lengthMs = data.lastFrameMicros / 1000;
    return true;
}

}  // namespace zemora
