#pragma once
// Opens the application's render window with the size, full-screen state, vertical sync and anti-aliasing that
// the selected render system's options (set from "Quality.dat") ask for, after they have been checked against what
// the render system offers.
namespace Ogre {
class RenderWindow;
class Root;
} // namespace Ogre

namespace zemora {

Ogre::RenderWindow* createQualityWindow(Ogre::Root& root, const char* title);

} // namespace zemora
