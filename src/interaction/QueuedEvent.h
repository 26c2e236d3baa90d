#pragma once
// One action of the trainee or the simulation on its way through the frame listener's queue. The payload's type
// is fixed by the code (see EventCodes.h); the event owns it.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zemora {

enum EventSource : int { kSourceHandset = 1, kSourceUser = 2, kSourceSimulation = 3 };

struct EventVector3 {
    float x = 0, y = 0, z = 0;
};
struct ScopeMotionPayload {
    float insertion = 0;
    float rotation = 0;
    std::int16_t angle = 0;
};
struct HandsetLogPayload {
    std::int16_t severity = 0;
    std::int16_t code = 0;
    std::string message;
};
struct IdTextPayload {
    int id = 0;
    std::string text;
};
// The answers chosen for a question: answer ids (a negative id matches by text) and the achieved fraction.
struct QuestionAnswerPayload {
    int goalId = 0;
    float fraction = 0;
    std::vector<std::pair<int, std::string>> answers;
};
// Session times in milliseconds of frames without events or scope motion.
using IdleTimes = std::vector<std::int64_t>;

using EventPayload = std::variant<std::monostate, bool, std::int16_t, std::int32_t, float, std::string, EventVector3,
                                  IdleTimes, ScopeMotionPayload, HandsetLogPayload, IdTextPayload,
                                  QuestionAnswerPayload>;

struct QueuedEvent {
    int code = 0;
    int source = kSourceSimulation;
    EventPayload payload;
};

using EventPtr = std::unique_ptr<QueuedEvent>;

inline EventPtr makeEvent(int code, int source, EventPayload payload = {})
{
    return std::make_unique<QueuedEvent>(QueuedEvent{code, source, std::move(payload)});
}

// The event's payload when it has the type its code fixes; null for a malformed event.
template <typename T>
const T* payloadOf(const QueuedEvent& e)
{
    return std::get_if<T>(&e.payload);
}

} // namespace zemora
