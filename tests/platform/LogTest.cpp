/*
 * Tests that log lines reach every live LogCapture sink, both plain and printf-style. A formatted
 * line longer than 5000 bytes must arrive whole, and 2000 lines logged from four threads at once
 * must all be captured.
 */
#include "platform/Log.h"
#include "platform/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace zemora;

TEST(Log, FormattedAndPlainLinesReachEverySink)
{
    LogCapture a;
    {
        LogCapture b;
        logMessage("plain line");
        logFormat("ZEMORA Version: %s", "2.1.2.220923");
        EXPECT_EQ(b.lines(), (std::vector<std::string>{"plain line", "ZEMORA Version: 2.1.2.220923"}));
    }
    // Only a is still alive, yet it holds all three lines, so it also received the two lines
    // logged while b existed.
    logMessage("after b is gone");
    EXPECT_EQ(a.lines().size(), 3u);
    EXPECT_TRUE(a.contains("after b"));
}

TEST(Log, LongFormattedLineIsNotCut)
{
    LogCapture capture;
    const std::string big(5000, 'x');
    logFormat("<%s>", big.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].size(), big.size() + 2);
}

TEST(Log, LinesFromManyThreadsAreAllKept)
{
    LogCapture capture;
    // Debug output is off during the 2000 lines from the four threads and is switched back on
    // before the count is checked.
    setDebugOutputEnabled(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i)
                logFormat("thread %d line %d", t, i);
        });
    for (auto& th : threads)
        th.join();
    setDebugOutputEnabled(true);
    EXPECT_EQ(capture.lines().size(), 2000u);
}
