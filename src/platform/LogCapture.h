#pragma once
// Collects log lines while it lives; used by tests and tools that report the loader's own messages.
#include "platform/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace zemora {

class LogCapture : public LogSink {
public:
    LogCapture() { addLogSink(this); }
    ~LogCapture() override { removeLogSink(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }
    // True when some line contains the text.
    bool contains(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const std::string& l : mLines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

} // namespace zemora
