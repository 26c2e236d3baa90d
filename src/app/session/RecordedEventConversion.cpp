#include "app/session/RecordedEventConversion.h"

#include "content/EventCodes.h"

#include <limits>

namespace zemora {

namespace {

template <class T>
const T* get(const QueuedEvent& e)
{
    return std::get_if<T>(&e.payload);
}

// Integer payloads of the queue (16- or 32-bit) as the recorded unsigned value.
std::int64_t integerOf(const QueuedEvent& e)
{
    if (const std::int16_t* v = get<std::int16_t>(e))
        return *v;
    if (const std::int32_t* v = get<std::int32_t>(e))
        return *v;
    if (const bool* v = get<bool>(e))
        return *v ? 1 : 0;
    return 0;
}

RecordedPayload recordedPayload(const QueuedEvent& e)
{
    switch (payloadKindOf(e.code)) {
    case 1: return static_cast<std::uint8_t>(integerOf(e) != 0);
    case 2: return static_cast<std::uint16_t>(integerOf(e));
    case 3: return static_cast<std::uint32_t>(integerOf(e));
    case 4: {
        const float* v = get<float>(e);
        return v ? *v : 0.0f;
    }
    case 5: return std::array<std::uint8_t, 8>{};
    case 6: {
        const std::string* v = get<std::string>(e);
        return v ? *v : std::string();
    }
    case 7: {
        const EventVector3* v = get<EventVector3>(e);
        return v ? std::array<float, 3>{v->x, v->y, v->z} : std::array<float, 3>{};
    }
    case 8: {
        std::vector<std::uint32_t> times;
        if (const IdleTimes* v = get<IdleTimes>(e))
            for (std::int64_t t : *v)
                times.push_back(static_cast<std::uint32_t>(t));
        return times;
    }
    case 9: {
        RecordedHandsetLog log;
        if (const HandsetLogPayload* v = get<HandsetLogPayload>(e))
            log = {static_cast<std::uint16_t>(v->severity), static_cast<std::uint16_t>(v->code), v->message};
        return log;
    }
    case 10: {
        RecordedCodeText text;
        if (const IdTextPayload* v = get<IdTextPayload>(e))
            text = {static_cast<std::uint32_t>(v->id), v->text};
        return text;
    }
    case 11: {
        QuestionAnswer answer;
        if (const QuestionAnswerPayload* v = get<QuestionAnswerPayload>(e)) {
            answer.goalId = v->goalId;
            answer.fraction = v->fraction;
            for (const auto& [id, text] : v->answers)
                answer.answers.push_back({id, text});
        }
        return answer;
    }
    default: return std::monostate{};
    }
}

// Codes whose queued payload is a 32-bit integer rather than the 16-bit one of their recorded range's neighbours.
bool isInt32Code(int code)
{
    return code >= event::kPoseSample && code <= event::kDeepBreathStart;
}

EventPayload queuedPayload(const RecordedEvent& r)
{
    return std::visit(
        [&r](const auto& v) -> EventPayload {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::uint8_t>) {
                return v != 0;
            } else if constexpr (std::is_same_v<T, std::uint16_t>) {
                return static_cast<std::int16_t>(v);
            } else if constexpr (std::is_same_v<T, std::uint32_t>) {
                if (isInt32Code(r.code))
                    return static_cast<std::int32_t>(v);
                return static_cast<std::int16_t>(v);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, std::array<float, 3>>) {
                return EventVector3{v[0], v[1], v[2]};
            } else if constexpr (std::is_same_v<T, std::vector<std::uint32_t>>) {
                return IdleTimes(v.begin(), v.end());
            } else if constexpr (std::is_same_v<T, RecordedHandsetLog>) {
                return HandsetLogPayload{static_cast<std::int16_t>(v.severity), static_cast<std::int16_t>(v.code),
                                         v.message};
            } else if constexpr (std::is_same_v<T, RecordedCodeText>) {
                return IdTextPayload{static_cast<int>(v.code), v.text};
            } else if constexpr (std::is_same_v<T, QuestionAnswer>) {
                QuestionAnswerPayload answer{v.goalId, v.fraction, {}};
                for (const ChosenAnswer& a : v.answers)
                    answer.answers.emplace_back(a.id, a.text);
                return answer;
            } else {
                return std::monostate{};
            }
        },
        r.payload);
}

} // namespace

RecordedEvent toRecordedEvent(const QueuedEvent& event, std::uint32_t timeMs)
{
    RecordedEvent r;
    r.time = timeMs;
    r.code = static_cast<std::uint16_t>(event.code);
    r.source = static_cast<std::uint8_t>(event.source);
    r.payload = recordedPayload(event);
    return r;
}

QueuedEvent toQueuedEvent(const RecordedEvent& event)
{
    return QueuedEvent{event.code, event.source, queuedPayload(event)};
}

} // namespace zemora
