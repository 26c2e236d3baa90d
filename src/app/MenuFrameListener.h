#pragma once
// Runs the menus' per-frame work: while the menus are in front, opening a clicked tile and the page slide; during
// a lesson, showing the results once the session has ended.
#include <OgreFrameListener.h>

#include <functional>

namespace zemora {

class GUIGeneral;

class MenuFrameListener : public Ogre::FrameListener {
public:
    MenuFrameListener(GUIGeneral& menus, std::function<bool()> menusShown)
        : mMenus(menus), mMenusShown(std::move(menusShown))
    {
    }
    bool frameStarted(const Ogre::FrameEvent& frame) override;

private:
    GUIGeneral& mMenus;
    std::function<bool()> mMenusShown;
    bool mWasShown = true;
};

} // namespace zemora
