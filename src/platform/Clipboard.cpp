/*
 * An X11 clipboard served by its own thread on its own display connection. setText and text only
 * set flags under the mutex, wake the thread through a pipe and wait up to a second on the
 * condition variable. serve claims the selection and fetches other owners' text, and handleEvent
 * answers other programs and delivers fetched text. Without a display, the text is kept only
 * within this process.
 */
#include "platform/Clipboard.h"

#include "platform/Log.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace zemora {
namespace {

Display* asDisplay(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

Clipboard::Clipboard()
{
    // When no X server can be opened, mDisplay is not set, and every later call falls back to the
    // in-process text.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    if (pipe(mWakePipe) != 0) {
        logMessage("Error: the clipboard cannot create its wake-up pipe");
        XCloseDisplay(display);
        return;
    }
    mDisplay = display;
    // A 1×1 window that is not mapped here; it exists only to own the selection and to receive
    // converted text.
    mWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    mClipboardAtom = XInternAtom(display, "CLIPBOARD", False);
    mUtf8Atom = XInternAtom(display, "UTF8_STRING", False);
    mTargetsAtom = XInternAtom(display, "TARGETS", False);
    mPropertyAtom = XInternAtom(display, "ZEMORA_CLIPBOARD", False);
    XFlush(display);
    // The thread starts only after the window and all atoms exist, because serve and handleEvent
    // read them without locking.
    mThread = std::thread([this] { serve(); });
}

Clipboard::~Clipboard()
{
    if (!mDisplay)
        return;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    wake();
    // The thread is joined before the window and display are closed, because it uses both until it
    // returns.
    mThread.join();
    XDestroyWindow(asDisplay(mDisplay), mWindow);
    XCloseDisplay(asDisplay(mDisplay));
    close(mWakePipe[0]);
    close(mWakePipe[1]);
}

void Clipboard::wake()
{
    const char byte = 1;
    if (write(mWakePipe[1], &byte, 1) != 1)
        logMessage("Error: the clipboard thread could not be woken");
}

void Clipboard::setText(const std::string& text)
{
    std::unique_lock<std::mutex> lock(mMutex);
    mOwnText = text;
    if (!mDisplay)
        return;
    mClaimPending = true;
    wake();
    // Once the server has recorded the new owner, every later request in any program sees this text.
    if (!mChanged.wait_for(lock, std::chrono::seconds(1), [this] { return !mClaimPending; }))
        logMessage("Error: the clipboard thread did not take the selection in time");
}

std::string Clipboard::text()
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mDisplay)
        return mOwnText;
    mReceived.reset();
    mRequestPending = true;
    wake();
    if (!mChanged.wait_for(lock, std::chrono::seconds(1), [this] { return mReceived.has_value(); })) {
        // The request is withdrawn on timeout, but a SelectionNotify arriving later still sets
        // mReceived; the next call clears it first.
        mRequestPending = false;
        return {};
    }
    return *mReceived;
}

void Clipboard::serve()
{
    Display* display = asDisplay(mDisplay);
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {mWakePipe[0], POLLIN, 0}};
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mStop)
                return;
            if (mClaimPending) {
                XSetSelectionOwner(display, mClipboardAtom, mWindow, CurrentTime);
                XSync(display, False);
                mClaimPending = false;
                mChanged.notify_all();
            }
            if (mRequestPending) {
                mRequestPending = false;
                // The server, not a local flag, knows the owner: another program may have taken it meanwhile.
                const Window owner = XGetSelectionOwner(display, mClipboardAtom);
                // When this window owns the selection, or nobody does, the answer is given here
                // with no round trip. Otherwise XConvertSelection asks the owner to put UTF-8 text
                // into mPropertyAtom on this window.
                if (owner == mWindow || owner == None) {
                    mReceived = owner == mWindow ? mOwnText : std::string();
                    mChanged.notify_all();
                } else {
                    XConvertSelection(display, mClipboardAtom, mUtf8Atom, mPropertyAtom, mWindow, CurrentTime);
                }
            }
        }
        XFlush(display);
        // Events Xlib has already queued are handled before polling, because poll on the socket
        // cannot see them.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            handleEvent(&event);
        }
        if (poll(fds, 2, -1) > 0 && (fds[1].revents & POLLIN)) {
            char buffer[64];
            if (read(mWakePipe[0], buffer, sizeof buffer) < 0)
                logMessage("Error: the clipboard thread's wake-up pipe failed");
        }
    }
}

void Clipboard::handleEvent(void* raw)
{
    Display* display = asDisplay(mDisplay);
    XEvent& event = *static_cast<XEvent*>(raw);
    if (event.type == SelectionRequest) {
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = None;
        // A request with no property gets its reply in a property named after the requested
        // target.
        const Atom property = request.property == None ? request.target : request.property;
        if (request.target == mTargetsAtom) {
            const Atom targets[] = {Atom(mTargetsAtom), Atom(mUtf8Atom), XA_STRING};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 3);
            reply.property = property;
        } else if (request.target == mUtf8Atom || request.target == XA_STRING) {
            std::string text;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                text = mOwnText;
            }
            XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
            reply.property = property;
        }
        // A reply is sent for every request; a property of None tells the requestor that its
        // target was refused.
        XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    } else if (event.type == SelectionNotify) {
        std::string text;
        if (event.xselection.property != None) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            // Reads up to 2^24 32-bit units and deletes the property; only 8-bit data is taken as
            // text, and any other format gives an empty string.
            if (XGetWindowProperty(display, mWindow, mPropertyAtom, 0, 1 << 24, True, AnyPropertyType, &type,
                                   &format, &count, &remaining, &data) == Success &&
                data) {
                if (format == 8)
                    text.assign(reinterpret_cast<const char*>(data), count);
                XFree(data);
            }
        }
        std::lock_guard<std::mutex> lock(mMutex);
        // A failed conversion still stores an empty string, so a waiting text() returns "" instead
        // of timing out.
        mReceived = text;
        mChanged.notify_all();
    }
}

} // namespace zemora
