/*
 * Runs the X11 CLIPBOARD on two kinds of display connection, both separate from the program's own.
 * open() connects to the same display as the program, and the constructor starts run() on a thread
 * that owns that connection. setText stores the text under mMutex, raises mClaimPending and writes
 * a byte to the wake pipe. The thread then claims the selection and answers SelectionRequest
 * events from the stored text. text() returns the stored text while a claim is pending. Otherwise
 * requestFromOwner opens a fresh connection on the calling thread for each paste. An error handler
 * shared by all these connections is counted in and out with each Connection.
 */
#include "platform/X11Clipboard.h"

#include "platform/Log.h"
#include "platform/ThreadName.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace zemora {

namespace {

// requestFromOwner checks for the answer and then polls the socket for 20 ms, so this allows about
// 50 checks.
constexpr int kPasteTimeoutMs = 1000;

// X errors on the clipboard's connections (a requestor window that vanished before the answer) are logged and
// ignored; errors of every other connection go to the handler that was installed before.
std::mutex gErrorMutex;
// Saved by the first installErrorHandler call and put back by the last removeErrorHandler call.
XErrorHandler gPreviousHandler = nullptr;
std::atomic<int> gClipboardConnections{0};
// True on the owner thread for its whole run, and on a pasting thread while requestFromOwner runs.
// Errors that the handler receives while it is true are logged and not passed on.
thread_local bool tOnClipboardConnection = false;

int clipboardErrorHandler(Display* display, XErrorEvent* error)
{
    if (tOnClipboardConnection) {
        logFormat("Warning: the clipboard's X request %d failed with error %d", error->request_code,
                  error->error_code);
        return 0;
    }
    return gPreviousHandler ? gPreviousHandler(display, error) : 0;
}

void installErrorHandler()
{
    std::lock_guard<std::mutex> lock(gErrorMutex);
    // The count is taken under gErrorMutex, so two connections opening together install the
    // handler only once.
    if (gClipboardConnections++ == 0)
        gPreviousHandler = XSetErrorHandler(clipboardErrorHandler);
}

void removeErrorHandler()
{
    std::lock_guard<std::mutex> lock(gErrorMutex);
    if (--gClipboardConnections == 0)
        XSetErrorHandler(gPreviousHandler);
}

struct Atoms {
    // property is the property on this program's own window into which the owner is asked to put
    // the pasted text. Each atom is interned with False, so it is created on the server if it does
    // not exist yet.
    Atom clipboard, utf8, targets, incr, property;
    explicit Atoms(Display* d)
        : clipboard(XInternAtom(d, "CLIPBOARD", False)), utf8(XInternAtom(d, "UTF8_STRING", False)),
          targets(XInternAtom(d, "TARGETS", False)), incr(XInternAtom(d, "INCR", False)),
          property(XInternAtom(d, "ZEMORA_CLIPBOARD", False))
    {
    }
};

} // namespace

struct X11Clipboard::Connection {
    Display* display = nullptr;
    Window window = 0;
    Atoms atoms;

    // Xlib needs a window both to own a selection and to receive one, so each connection makes a
    // 1×1 window on the root. This window is never mapped.
    Connection(Display* d) : display(d), window(XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)),
                             atoms(d)
    {
        installErrorHandler();
    }
    ~Connection()
    {
        // Destroys the window, closes the display, and then releases one hold on the shared error
        // handler.
        XDestroyWindow(display, window);
        XCloseDisplay(display);
        removeErrorHandler();
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

std::unique_ptr<X11Clipboard> X11Clipboard::open(void* programDisplay)
{
    // DisplayString of the program's own connection names the same server. An empty name lets
    // XOpenDisplay use the default display.
    const std::string displayName = programDisplay ? DisplayString(static_cast<Display*>(programDisplay)) : "";
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display) {
        logFormat("Warning: the clipboard cannot open the display \"%s\"; copy and paste stay inside the program",
                  displayName.c_str());
        return nullptr;
    }
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(displayName, std::make_unique<Connection>(display)));
}

X11Clipboard::X11Clipboard(std::string displayName, std::unique_ptr<Connection> connection)
    : mDisplayName(std::move(displayName)), mConnection(std::move(connection))
{
    // If the pipe fails, both ends stay -1. run() then polls only the X socket, and setText logs
    // that the thread cannot be woken.
    if (pipe(mWake) != 0)
        mWake[0] = mWake[1] = -1;
    XFlush(mConnection->display);
    // The thread is started last, once the connection and the pipe are ready, because run() uses
    // both.
    mThread = std::thread([this] { run(); });
}

X11Clipboard::~X11Clipboard()
{
    // The byte wakes poll at once instead of after its 200 ms timeout. join comes before
    // mConnection.reset() because the thread still uses the display until it returns.
    mStop = true;
    if (mWake[1] >= 0 && write(mWake[1], "q", 1) < 0)
        logMessage("Warning: the clipboard thread cannot be woken");
    if (mThread.joinable())
        mThread.join();
    mConnection.reset();
    for (int fd : mWake)
        if (fd >= 0)
            close(fd);
}

void X11Clipboard::setText(const std::string& utf8)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The text is stored before mClaimPending is raised, so the thread never claims the
        // selection for an older text.
        mText = utf8;
    }
    mClaimPending = true;
    if (mWake[1] < 0 || write(mWake[1], "c", 1) < 0)
        logMessage("Warning: the clipboard thread cannot be woken; the text is not offered to other programs");
}

std::optional<std::string> X11Clipboard::text()
{
    // Until the owner thread has claimed the selection the text is only here. After that the server is asked
    // even while this program owns it: another client may have taken it a moment ago.
    if (mClaimPending) {
        std::lock_guard<std::mutex> lock(mMutex);
        return mText;
    }
    return requestFromOwner();
}

void X11Clipboard::run()
{
    setCurrentThreadName("Clipboard");
    tOnClipboardConnection = true;
    Display* d = mConnection->display;
    const Atoms& atoms = mConnection->atoms;
    // Watches the X socket and, if the pipe exists, its read end.
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {mWake[0], POLLIN, 0}};
    while (!mStop) {
        if (mClaimPending) {
            XSetSelectionOwner(d, atoms.clipboard, mConnection->window, CurrentTime);
            // XGetSelectionOwner is a round trip, so it confirms whether the claim actually took
            // effect.
            mOwned = XGetSelectionOwner(d, atoms.clipboard) == mConnection->window;
            // Cleared only once the server knows the owner, so a paste in between reads the text here.
            mClaimPending = false;
            if (!mOwned)
                logMessage("Warning: the clipboard selection cannot be taken; other programs do not see the text");
        }
        while (XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);
            // SelectionClear means another client has taken the selection.
            if (event.type == SelectionClear) {
                mOwned = false;
                continue;
            }
            if (event.type != SelectionRequest)
                continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.display = d;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            reply.property = None;
            // A request with no property uses the target as the property name, the convention for
            // older requestors.
            const Atom property = request.property != None ? request.property : request.target;
            if (request.target == atoms.targets) {
                // Only TARGETS and UTF8_STRING are offered. Any other target keeps reply.property
                // None, which refuses it.
                const Atom offered[] = {atoms.targets, atoms.utf8};
                XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered), 2);
                reply.property = property;
            } else if (request.target == atoms.utf8) {
                std::lock_guard<std::mutex> lock(mMutex);
                // Larger texts would need the incremental protocol; they are refused rather than cut.
                if (mText.size() + 1024 < static_cast<size_t>(XMaxRequestSize(d)) * 4) {
                    XChangeProperty(d, request.requestor, property, atoms.utf8, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(mText.data()),
                                    static_cast<int>(mText.size()));
                    reply.property = property;
                } else {
                    logFormat("Warning: %zu bytes are too many for the clipboard", mText.size());
                }
            }
            // Every request gets a SelectionNotify, including a refused one, so the requestor is
            // not left waiting.
            XSendEvent(d, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        }
        XFlush(d);
        // The 200 ms timeout makes the loop check mStop and mClaimPending again even when no byte
        // arrives. One read drains up to 16 wake bytes.
        if (poll(fds, mWake[0] >= 0 ? 2 : 1, 200) > 0 && (fds[1].revents & POLLIN)) {
            char drained[16];
            if (read(mWake[0], drained, sizeof drained) < 0)
                logMessage("Warning: the clipboard thread's wake pipe cannot be read");
        }
    }
}

std::optional<std::string> X11Clipboard::requestFromOwner()
{
    // Every paste gets its own connection, so a paste works even when this program's own thread is
    // the owner that must answer it.
    Display* display = XOpenDisplay(mDisplayName.empty() ? nullptr : mDisplayName.c_str());
    if (!display)
        return std::nullopt;
    tOnClipboardConnection = true;
    std::optional<std::string> result;
    {
        Connection connection(display);
        const Atoms& atoms = connection.atoms;
        // Asks the owner to write UTF8_STRING into atoms.property on this connection's window. The
        // owner answers with SelectionNotify.
        XConvertSelection(display, atoms.clipboard, atoms.utf8, atoms.property, connection.window, CurrentTime);
        XFlush(display);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPasteTimeoutMs);
        bool answered = false;
        Atom property = None;
        while (!answered && std::chrono::steady_clock::now() < deadline) {
            XEvent event;
            if (XCheckTypedWindowEvent(display, connection.window, SelectionNotify, &event)) {
                answered = true;
                property = event.xselection.property;
                break;
            }
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 20);
        }
        // A property of None means the owner refused or no owner exists. result then stays empty
        // and nothing is logged.
        if (answered && property != None) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            // Passing True deletes the property as it is read. An INCR type means the owner began
            // an incremental transfer, which this code does not read.
            if (XGetWindowProperty(display, connection.window, property, 0, 0x7FFFFFF, True, AnyPropertyType, &type,
                                   &format, &count, &remaining, &data) == Success) {
                if (type == atoms.utf8 && format == 8)
                    result = std::string(reinterpret_cast<const char*>(data), count);
                else if (type == atoms.incr)
                    logMessage("Warning: the clipboard text is too large to paste");
                if (data)
                    XFree(data);
            }
        } else if (!answered) {
            logMessage("Warning: the program holding the clipboard did not answer");
        }
    }
    // Cleared only after the Connection is destroyed, so errors during its teardown are still
    // logged and ignored.
    tOnClipboardConnection = false;
    return result;
}

} // namespace zemora
