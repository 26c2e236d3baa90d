#pragma once
// The application log's lines while it lives, for tests that check what was logged.
#include "platform/Log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace zemora::test {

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

    // How many lines logged so far contain `part`.
    int count(const std::string& part) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return int(std::count_if(mLines.begin(), mLines.end(),
                                 [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

} // namespace zemora::test
