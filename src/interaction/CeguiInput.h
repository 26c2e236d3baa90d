#pragma once
// The GUI's share of the keyboard and mouse: every key and mouse event reaches CEGUI's default context first, and
// each call says whether the GUI used it, in which case it goes no further (a typed name never steers the scope, a
// click on a button or on the in-session panel never engages the mouse). Without a GUI system (tests of the frame
// listener alone) nothing is used.
namespace zemora {

enum class GuiMouseButton { Left, Right, Middle };

class CeguiInput {
public:
    // `key` is the input library's key code (CEGUI's scan codes are the same), `codePoint` the character it
    // types (0 for none).
    bool keyPressed(int key, unsigned codePoint);
    bool keyReleased(int key);
    // The pointer at (x, y) in window pixels; the wheel turned by `wheelNotches`.
    bool mouseMoved(int x, int y, float wheelNotches);
    // A press at (x, y) in window pixels.
    bool mousePressed(GuiMouseButton button, int x, int y);
    bool mouseReleased(GuiMouseButton button);
    // A modal window takes all input.
    bool isModalOpen() const;
    // A window that takes the mouse (a button, the in-session panel, a dialog) lies under (x, y).
    bool isOverGui(int x, int y) const;
};

} // namespace zemora
