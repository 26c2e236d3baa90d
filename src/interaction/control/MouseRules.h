#pragma once
// What a left click does when the mouse is not engaged. The GUI has seen the click first: a click that the GUI
// used, that lands on a GUI window (a button, the in-session panel, a dialog), that a modal window takes or that
// falls on the window's border never reaches the scope.
namespace zemora {

struct LeftPressContext {
    bool guiUsed = false;
    bool modalOpen = false;
    bool overGui = false;
    bool insideViewport = false;  // more than 0 and less than the size - 1 on both axes
    bool playback = false;
    bool scopeMode = false;
    bool sessionRunning = false;  // a live session (not playback)
};

enum class LeftPress { Nothing, TogglePlaybackControl, EngageMouse };

LeftPress leftPressAction(const LeftPressContext& context);

// Whether (x, y) lies inside a viewport of width by height pixels, away from its border.
bool isInsideViewport(int x, int y, int width, int height);

} // namespace zemora
