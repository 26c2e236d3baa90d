/*
 * Tests that thread names are cut to at most 15 bytes without splitting a UTF-8 character, and
 * that the kernel reports the cut name for the current thread. It also checks that the resident
 * set grows by more than 32 MiB after a 64 MiB block is written.
 */
#include "platform/ResidentSet.h"
#include "platform/ThreadName.h"

#include <gtest/gtest.h>

#include <thread>

using namespace zemora;

TEST(ThreadName, NamesAreShortenedToFifteenBytes)
{
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"HID", "HID"},
        {"PhysicsThread", "PhysicsThread"},
        {"SerializerThread", "SerializerThrea"},
        {"VCBuild_airway_visual_3", "VCBuild_airway_"},
        {"123456789012345", "123456789012345"},
        // A two-byte character straddling byte 15 is dropped whole.
        {"12345678901234\xc3\xa9", "12345678901234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortenThreadName(c.in), c.out) << c.in;
}

TEST(ThreadName, TheKernelSeesTheShortenedName)
{
    std::string seen;
    std::thread t([&] {
        setCurrentThreadName("SerializerThread");
        seen = currentThreadName();
    });
    t.join();
    EXPECT_EQ(seen, "SerializerThrea");
}

TEST(ResidentSet, GrowsWhenMemoryIsTouched)
{
    const uint64_t before = residentSetBytes();
    ASSERT_GT(before, 0u);
    // Filling the vector with ones writes every page, so the pages count toward the resident set.
    std::vector<char> block(64 << 20, 1);
    const uint64_t after = residentSetBytes();
    EXPECT_GT(after, before + (32u << 20));
    EXPECT_EQ(block[12345], 1);
}
