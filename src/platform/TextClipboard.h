#pragma once
// The system clipboard as UTF-8 text, and a clipboard of the program's own for runs without a display.
#include <mutex>
#include <optional>
#include <string>

namespace zemora {

class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    virtual void setText(const std::string& utf8) = 0;
    // The clipboard's text, or nothing when it holds no text.
    virtual std::optional<std::string> text() = 0;
};

class MemoryClipboard final : public TextClipboard {
public:
    void setText(const std::string& utf8) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mText = utf8;
    }
    std::optional<std::string> text() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mText;
    }

private:
    std::mutex mMutex;
    std::optional<std::string> mText;
};

} // namespace zemora
