#pragma once
// The event connections a menu view makes to windows of the layout, dropped together when the view goes. A
// missing window is logged and its action never runs.
#include <CEGUI/Event.h>
#include <CEGUI/EventArgs.h>

#include <functional>
#include <string>
#include <vector>

namespace zemora {

class MenuConnections {
public:
    MenuConnections() = default;
    ~MenuConnections();
    MenuConnections(const MenuConnections&) = delete;
    MenuConnections& operator=(const MenuConnections&) = delete;

    void connect(const char* path, const CEGUI::String& event, std::function<void()> action);
    // The handler sees the event's arguments and says whether it used the event.
    void connectArgs(const char* path, const CEGUI::String& event, std::function<bool(const CEGUI::EventArgs&)> handler);

private:
    std::vector<CEGUI::Event::Connection> mConnections;
};

} // namespace zemora
