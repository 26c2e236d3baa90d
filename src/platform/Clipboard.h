#pragma once
// Text on the X11 CLIPBOARD selection. A helper thread with its own display connection owns the selection and
// answers other programs' requests for it; reading another program's selection waits at most one second.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zemora {

class Clipboard {
public:
    Clipboard();
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // False without an X display; then the clipboard only holds text within this object.
    bool isConnected() const { return mDisplay != nullptr; }
    void setText(const std::string& text);
    // The clipboard's text as UTF-8; "" when it is empty, holds no text or its owner does not answer.
    std::string text();

private:
    void serve();
    void wake();
    void handleEvent(void* event);

    void* mDisplay = nullptr;
    unsigned long mWindow = 0;
    unsigned long mClipboardAtom = 0, mUtf8Atom = 0, mTargetsAtom = 0, mPropertyAtom = 0;
    int mWakePipe[2] = {-1, -1};
    std::thread mThread;

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::string mOwnText;
    bool mClaimPending = false;
    bool mRequestPending = false;
    std::optional<std::string> mReceived;
    bool mStop = false;
};

} // namespace zemora
