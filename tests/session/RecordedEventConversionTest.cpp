#include "app/session/RecordedEventConversion.h"

#include "content/EventCodes.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

TEST(RecordedEventConversion, EveryRecordedPayloadComesBackAsTheQueueHadIt)
{
    const QueuedEvent cases[] = {
        {event::kDeepBreath, kSourceUser, {}},
        {event::kOxygen, kSourceUser, true},
        {event::kSuction, kSourceHandset, false},
        {event::kButtonDown, kSourceHandset, std::int16_t(4)},
        {event::kShowTab, kSourceUser, std::int16_t(2)},
        {event::kAreaEntered, kSourceSimulation, std::int32_t(70001)},
        {event::kEntryPoint, kSourceUser, std::int32_t(1)},
        {event::kDeepBreathStart, kSourceSimulation, std::int32_t(123456)},
        {event::kFog, kSourceSimulation, 0.25f},
        {event::kLever, kSourceHandset, -0.5f},
        {event::kLidocaine, kSourceUser, std::string("LIDOCAINE:2%:2cc")},
        {event::kBloodCollision, kSourceSimulation, EventVector3{1.0f, -2.0f, 0.5f}},
        {event::kIdle, kSourceSimulation, IdleTimes{100, 150, 4000000}},
        {event::kHandsetLog, kSourceHandset, HandsetLogPayload{1, 42, "unplugged"}},
        {event::kHandsetSignal, kSourceHandset, IdTextPayload{1, "static"}},
        {event::kQuestionAnswer, kSourceUser, QuestionAnswerPayload{12, 0.5f, {{3, "B"}, {-1, "free text"}}}},
    };
    for (const QueuedEvent& original : cases) {
        const RecordedEvent recorded = toRecordedEvent(original, 5000);
        EXPECT_EQ(recorded.time, 5000u);
        EXPECT_EQ(recorded.code, original.code);
        EXPECT_EQ(recorded.source, original.source);
        EXPECT_EQ(recorded.payload.index(), payloadKindOf(original.code)) << original.code;

        const QueuedEvent back = toQueuedEvent(recorded);
        EXPECT_EQ(back.code, original.code);
        EXPECT_EQ(back.payload.index(), original.payload.index()) << original.code;
        EXPECT_TRUE(toRecordedEvent(back, 5000).payload == recorded.payload) << original.code;
    }
}

TEST(RecordedEventConversion, AWrongPayloadIsRecordedEmptyOfTheCodesType)
{
    const QueuedEvent wrong{event::kFog, kSourceSimulation, std::string("not a number")};
    const RecordedEvent recorded = toRecordedEvent(wrong, 0);
    ASSERT_TRUE(std::holds_alternative<float>(recorded.payload));
    EXPECT_FLOAT_EQ(std::get<float>(recorded.payload), 0.0f);
}

} // namespace
} // namespace zemora
