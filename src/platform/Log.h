#pragma once
// The application log. Every line goes to the registered sinks (the rendering library's "Ogre.log" once it
// exists, test captures) and to the debug output channel (standard error). Safe to call from any thread.
#include <string>

namespace zemora {

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const std::string& line) = 0;
};

void logMessage(const std::string& line);
void logFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A sink receives every line logged while it is registered; it must be removed before it dies.
void addLogSink(LogSink* sink);
void removeLogSink(LogSink* sink);

// Lines also go to standard error unless turned off (tests that log thousands of lines turn it off).
void setDebugOutputEnabled(bool enabled);

} // namespace zemora
