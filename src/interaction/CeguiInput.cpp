#include "interaction/CeguiInput.h"

#include <CEGUI/CEGUI.h>

namespace zemora {
namespace {

CEGUI::GUIContext* context()
{
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    return system ? &system->getDefaultGUIContext() : nullptr;
}

CEGUI::MouseButton ceguiButton(GuiMouseButton button)
{
    switch (button) {
    case GuiMouseButton::Left: return CEGUI::LeftButton;
    case GuiMouseButton::Right: return CEGUI::RightButton;
    case GuiMouseButton::Middle: return CEGUI::MiddleButton;
    }
    return CEGUI::NoButton;
}

} // namespace

bool CeguiInput::keyPressed(int key, unsigned codePoint)
{
    CEGUI::GUIContext* gui = context();
    if (!gui)
        return false;
    bool used = gui->injectKeyDown(static_cast<CEGUI::Key::Scan>(key));
    if (codePoint != 0)
        used = gui->injectChar(static_cast<CEGUI::String::value_type>(codePoint)) || used;
    return used;
}

bool CeguiInput::keyReleased(int key)
{
    CEGUI::GUIContext* gui = context();
    return gui && gui->injectKeyUp(static_cast<CEGUI::Key::Scan>(key));
}

bool CeguiInput::mouseMoved(int x, int y, float wheelNotches)
{
    CEGUI::GUIContext* gui = context();
    if (!gui)
        return false;
    bool used = gui->injectMousePosition(float(x), float(y));
    if (wheelNotches != 0.0f)
        used = gui->injectMouseWheelChange(wheelNotches) || used;
    return used;
}

bool CeguiInput::mousePressed(GuiMouseButton button, int x, int y)
{
    CEGUI::GUIContext* gui = context();
    if (!gui)
        return false;
    // The press lands where the pointer is now, whatever motion the GUI saw before.
    gui->injectMousePosition(float(x), float(y));
    // A click on nothing reaches the root window, which reports it handled when the click activates it: that is
    // no use of the click. Only a window under the pointer uses one.
    const bool handled = gui->injectMouseButtonDown(ceguiButton(button));
    return handled && isOverGui(x, y);
}

bool CeguiInput::mouseReleased(GuiMouseButton button)
{
    CEGUI::GUIContext* gui = context();
    return gui && gui->injectMouseButtonUp(ceguiButton(button));
}

bool CeguiInput::isModalOpen() const
{
    CEGUI::GUIContext* gui = context();
    return gui && gui->getModalWindow();
}

bool CeguiInput::isOverGui(int x, int y) const
{
    CEGUI::GUIContext* gui = context();
    CEGUI::Window* root = gui ? gui->getRootWindow() : nullptr;
    return root && root->isVisible() &&
           root->getTargetChildAtPosition(CEGUI::Vector2f(float(x), float(y))) != nullptr;
}

} // namespace zemora
