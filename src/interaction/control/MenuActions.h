#pragma once
// The menus' key actions: Escape outside a session goes back one menu, Enter confirms the menu pop-over. The
// menus provide them; without menus the frame listener uses the stand-in, which only logs the request.
namespace zemora {

class MenuActions {
public:
    virtual ~MenuActions() = default;
    virtual void back() = 0;
    virtual void confirmPopOver() = 0;
};

class LoggedMenuActions : public MenuActions {
public:
    void back() override;
    void confirmPopOver() override;
};

} // namespace zemora
