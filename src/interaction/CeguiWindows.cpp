/*
 * Implements GuiWindows over the default CEGUI context's window tree. Each call resolves its
 * "Root/..." path through find and quietly does nothing when the GUI system, the root or the
 * window is missing. Property access checks that the property exists first, and setSelectedMuted
 * changes a toggle without firing its event. The static frame calls advance GUI time and pass on
 * display-size changes. draw renders the context, then turns off the scissor test and frees
 * destroyed windows.
 */
#include "interaction/CeguiWindows.h"

#include <CEGUI/CEGUI.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>

namespace zemora {

CEGUI::Window* CeguiWindows::find(const std::string& path)
{
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    if (!system)
        return nullptr;
    CEGUI::Window* root = system->getDefaultGUIContext().getRootWindow();
    if (!root)
        return nullptr;
    // With root "Root", the path "Root/FullOSD/FPSText" gives the child path "FullOSD/FPSText".
    // The path "RootX/A" fails the prefix check, because the character after the root name must be
    // '/'.
    const std::string rootName = root->getName().c_str();
    if (path == rootName)
        return root;
    if (path.compare(0, rootName.size() + 1, rootName + "/") != 0)
        return nullptr;
    const CEGUI::String relative(path.substr(rootName.size() + 1));
    // getChild throws for a missing path, so isChild, which takes the same path form, is asked
    // first.
    return root->isChild(relative) ? root->getChild(relative) : nullptr;
}

bool CeguiWindows::exists(const std::string& path) const
{
    return find(path) != nullptr;
}

bool CeguiWindows::isVisible(const std::string& path) const
{
    CEGUI::Window* w = find(path);
    return w && w->isVisible();
}

void CeguiWindows::setVisible(const std::string& path, bool visible)
{
    if (CEGUI::Window* w = find(path))
        w->setVisible(visible);
}

void CeguiWindows::setEnabled(const std::string& path, bool enabled)
{
    if (CEGUI::Window* w = find(path))
        w->setEnabled(enabled);
}

void CeguiWindows::setText(const std::string& path, const std::string& text)
{
    // The bytes are read as UTF-8, so translated texts keep their non-ASCII characters.
    if (CEGUI::Window* w = find(path))
        w->setText(reinterpret_cast<const CEGUI::utf8*>(text.c_str()));
}

void CeguiWindows::setAlpha(const std::string& path, float alpha)
{
    if (CEGUI::Window* w = find(path))
        w->setAlpha(alpha);
}

std::string CeguiWindows::property(const std::string& path, const std::string& name) const
{
    CEGUI::Window* w = find(path);
    // A missing window and a missing property both give "". Checking presence first keeps
    // getProperty from being asked for an unknown name.
    if (!w || !w->isPropertyPresent(name))
        return {};
    return w->getProperty(name).c_str();
}

void CeguiWindows::setProperty(const std::string& path, const std::string& name, const std::string& value)
{
    CEGUI::Window* w = find(path);
    // An unknown property name is ignored rather than set.
    if (w && w->isPropertyPresent(name))
        w->setProperty(name, value);
}

void CeguiWindows::setSelectedMuted(const std::string& path, bool selected)
{
    auto* toggle = dynamic_cast<CEGUI::ToggleButton*>(find(path));
    if (!toggle)
        return;
    // The toggle is muted, selected, then set back to its earlier muted state. A toggle that was
    // already muted stays muted, and its selection-changed handlers never run.
    const bool muted = toggle->isMuted();
    toggle->setMutedState(true);
    toggle->setSelected(selected);
    toggle->setMutedState(muted);
}

void CeguiWindows::selectTab(const std::string& tabControlPath, const std::string& tabName)
{
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(find(tabControlPath));
    if (!tabs)
        return;
    for (size_t i = 0; i < tabs->getTabCount(); ++i) {
        // The match is on the tab's content window name, not its caption. With no match the
        // selection stays as it was.
        if (tabs->getTabContentsAtIndex(i)->getName() == tabName.c_str()) {
            tabs->setSelectedTabAtIndex(i);
            return;
        }
    }
}

void CeguiWindows::setAlwaysOnTop(const std::string& path, bool onTop)
{
    if (CEGUI::Window* w = find(path))
        w->setAlwaysOnTop(onTop);
}

void CeguiWindows::moveToFront(const std::string& path)
{
    if (CEGUI::Window* w = find(path))
        w->moveToFront();
}

void CeguiWindows::moveToBack(const std::string& path)
{
    if (CEGUI::Window* w = find(path))
        w->moveToBack();
}

void CeguiWindows::hideRootChildren()
{
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    CEGUI::Window* root = system ? system->getDefaultGUIContext().getRootWindow() : nullptr;
    if (!root)
        return;
    // Only direct children are hidden and the root stays visible, so showing one child again
    // brings it back.
    for (size_t i = 0; i < root->getChildCount(); ++i)
        root->getChildAtIdx(i)->setVisible(false);
}

void CeguiWindows::injectTimePulse(float seconds)
{
    if (CEGUI::System* system = CEGUI::System::getSingletonPtr()) {
        // The system and the context each get the same elapsed seconds.
        system->injectTimePulse(seconds);
        system->getDefaultGUIContext().injectTimePulse(seconds);
    }
}

void CeguiWindows::draw()
{
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    if (!system)
        return;
    CEGUI::Renderer* renderer = system->getRenderer();
    // The context is drawn between beginRendering and endRendering.
    renderer->beginRendering();
    system->getDefaultGUIContext().draw();
    renderer->endRendering();
    // The GUI renderer leaves scissoring on with its last clip rectangle; the next frame's scope view renders
    // first and would be cut to it.
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        if (Ogre::RenderSystem* renderSystem = root->getRenderSystem())
            renderSystem->setScissorTest(false);
    // Windows destroyed during the frame are freed only after the drawing is done.
    CEGUI::WindowManager::getSingleton().cleanDeadPool();
}

void CeguiWindows::setDisplaySize(int width, int height)
{
    // Without a GUI system the new size is not passed on.
    if (CEGUI::System* system = CEGUI::System::getSingletonPtr())
        system->notifyDisplaySizeChanged(CEGUI::Sizef(float(width), float(height)));
}

} // namespace zemora
