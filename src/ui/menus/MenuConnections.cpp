/*
 * Subscribes menu actions to events of layout windows found by path, and keeps every connection so
 * the destructor can disconnect them all together. connect wraps a plain action into a handler
 * that always reports the event as used, and goes through connectArgs like any other handler.
 */
#include "ui/menus/MenuConnections.h"

#include "platform/Log.h"
#include "ui/GuiShell.h"

#include <CEGUI/Window.h>

namespace zemora {

MenuConnections::~MenuConnections()
{
    for (CEGUI::Event::Connection& c : mConnections)
        c->disconnect();
}

void MenuConnections::connect(const char* path, const CEGUI::String& event, std::function<void()> action)
{
    connectArgs(path, event, [action = std::move(action)](const CEGUI::EventArgs&) {
        action();
        return true;
    });
}

void MenuConnections::connectArgs(const char* path, const CEGUI::String& event,
                                  std::function<bool(const CEGUI::EventArgs&)> handler)
{
    CEGUI::Window* window = getWindow(path);
    if (!window) {
        logFormat("Warning: no menu window \"%s\"; it does nothing", path);
        return;
    }
    mConnections.push_back(window->subscribeEvent(event, std::move(handler)));
}

} // namespace zemora
