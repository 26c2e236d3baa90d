#pragma once
// The X11 CLIPBOARD selection. Copying makes the program the selection's owner; a thread with its own display
// connection ("Clipboard") answers other programs' requests for the text (UTF8_STRING, TARGETS) until the
// clipboard is destroyed or another program takes the selection. Pasting asks the owner (this program's thread
// too) on a short-lived connection of the calling thread and waits at most a second.
#include "platform/TextClipboard.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace zemora {

class X11Clipboard final : public TextClipboard {
public:
    // On the display of the program's own connection (an Xlib Display*; null: the default display). Null, with a
    // log line, when the display cannot be opened.
    static std::unique_ptr<X11Clipboard> open(void* programDisplay);
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    void setText(const std::string& utf8) override;
    std::optional<std::string> text() override;
    // True while this program holds the selection.
    bool ownsSelection() const { return mOwned; }

private:
    struct Connection;
    X11Clipboard(std::string displayName, std::unique_ptr<Connection> connection);
    void run();
    std::optional<std::string> requestFromOwner();

    std::string mDisplayName;
    std::unique_ptr<Connection> mConnection; // used by the owner thread only once it runs
    int mWake[2] = {-1, -1};
    std::mutex mMutex;                       // guards mText
    std::string mText;
    std::atomic<bool> mOwned{false};
    std::atomic<bool> mClaimPending{false};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

} // namespace zemora
