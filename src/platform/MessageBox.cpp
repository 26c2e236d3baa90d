/*
 * Shows a message through a process-wide replaceable handler, or else through a hand-drawn X11
 * window with an OK button, falling back to standard error when no display opens. The dialog opens
 * its own display connection and lays itself out from the text. It runs a private event loop until
 * dismissed, then frees the context, window and connection it created.
 */
#include "platform/MessageBox.h"

#include "platform/DebugOutput.h"
#include "platform/Log.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <mutex>
#include <sstream>
#include <vector>

namespace zemora {
namespace {

std::mutex gHandlerMutex;
MessageBoxHandler gHandler;

constexpr int kLineHeight = 16;
constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

// An empty text still yields one empty line, so the layout has a row. A trailing newline adds no
// extra line: "a\n" gives just "a".
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

void drawDialog(Display* display, Window window, GC gc, const std::vector<std::string>& lines, int buttonX,
                int buttonY)
{
    XClearWindow(display, window);
    int y = kMargin + kLineHeight;
    for (const std::string& line : lines) {
        XDrawString(display, window, gc, kMargin, y, line.c_str(), int(line.size()));
        y += kLineHeight;
    }
    XDrawRectangle(display, window, gc, buttonX, buttonY, kButtonWidth, kButtonHeight);
    XDrawString(display, window, gc, buttonX + kButtonWidth / 2 - 8, buttonY + 18, "OK", 2);
}

// Shows the dialog until OK, Return, Escape or the window's close button. False when there is no display.
bool showX11Dialog(const std::string& title, const std::string& text)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const std::vector<std::string> lines = splitLines(text);
    size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    // The width allows about 7 pixels per character plus margins, kept between 320 and 1000. A
    // 60-character longest line gives 60*7+32 = 452.
    const int width = std::clamp(int(longest) * 7 + 2 * kMargin, 320, 1000);
    // The height is three margins (top, between text and button, bottom) plus the button. Three
    // lines give 48+48+26 = 122; with the width above, the button sits at x 186, y 80.
    const int height = int(lines.size()) * kLineHeight + 3 * kMargin + kButtonHeight;
    const int buttonX = (width - kButtonWidth) / 2;
    const int buttonY = height - kMargin - kButtonHeight;

    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, unsigned(width),
                                        unsigned(height), 1, BlackPixel(display, screen),
                                        WhitePixel(display, screen));
    XStoreName(display, window, title.c_str());
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // Registering WM_DELETE_WINDOW makes the close button arrive as a ClientMessage, which the
    // loop below handles.
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window, ExposureMask | KeyPressMask | ButtonPressMask);
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, screen));
    XMapRaised(display, window);

    for (bool open = true; open;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        // Each Expose redraws the whole dialog from the stored lines.
        case Expose: drawDialog(display, window, gc, lines, buttonX, buttonY); break;
        case KeyPress: {
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            open = !(key == XK_Return || key == XK_Escape || key == XK_space || key == XK_KP_Enter);
            break;
        }
        case ButtonPress:
            // A click closes the dialog only when it falls inside the button rectangle, edges
            // included; clicks elsewhere keep it open.
            open = !(event.xbutton.x >= buttonX && event.xbutton.x <= buttonX + kButtonWidth &&
                     event.xbutton.y >= buttonY && event.xbutton.y <= buttonY + kButtonHeight);
            break;
        case ClientMessage: open = Atom(event.xclient.data.l[0]) != deleteWindow; break;
        default: break;
        }
    }
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return true;
}

} // namespace

void showMessageBox(const std::string& title, const std::string& text)
{
    // The handler is copied out under the lock and called after the lock is released, so a handler
    // may itself call setMessageBoxHandler without deadlock.
    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(gHandlerMutex);
        handler = gHandler;
    }
    if (handler) {
        handler(title, text);
        return;
    }
    if (!showX11Dialog(title, text))
        debugOutput(title + ": " + text + "\n");
}

void setMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    gHandler = std::move(handler);
}

MessageBoxHandler loggingMessageBoxHandler()
{
    return [](const std::string& title, const std::string& text) {
        logMessage("Message box \"" + title + "\": " + text);
    };
}

} // namespace zemora
