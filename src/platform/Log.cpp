/*
 * Sends each line to the registered sinks under one mutex, then to standard error when that output
 * is enabled.
 */
#include "platform/Log.h"

#include "platform/DebugOutput.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <mutex>
#include <vector>

namespace zemora {
namespace {

std::mutex gSinkMutex;
std::vector<LogSink*> gSinks;
std::atomic<bool> gDebugOutput{true};

} // namespace

void logMessage(const std::string& line)
{
    {
        std::lock_guard<std::mutex> lock(gSinkMutex);
        // Sinks run with the lock held, so a sink that logs would deadlock, and removeLogSink
        // waits for any write in progress.
        for (LogSink* sink : gSinks)
            sink->write(line);
    }
    if (gDebugOutput.load(std::memory_order_relaxed))
        debugOutput(line + "\n");
}

void logFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This first pass only measures the text. va_copy is needed because the pass consumes the
    // argument list. A negative result logs an empty line.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    logMessage(text);
}

void addLogSink(LogSink* sink)
{
    std::lock_guard<std::mutex> lock(gSinkMutex);
    gSinks.push_back(sink);
}

void removeLogSink(LogSink* sink)
{
    std::lock_guard<std::mutex> lock(gSinkMutex);
    gSinks.erase(std::remove(gSinks.begin(), gSinks.end(), sink), gSinks.end());
}

void setDebugOutputEnabled(bool enabled)
{
    gDebugOutput.store(enabled, std::memory_order_relaxed);
}

} // namespace zemora
