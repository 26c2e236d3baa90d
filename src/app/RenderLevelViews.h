#pragma once
// The Ogre side of the render levels: the views' material scheme and the scope view's share of its texture, and
// the short measurement that picks a level at a first start.
#include "app/RenderLevel.h"

#include <string>

namespace Ogre {
class Root;
class Viewport;
} // namespace Ogre

namespace zemora {

class ScopePictureView;

// Sets the level's material scheme on both views and draws the scope view into the level's share of its texture;
// `picture` (may be null) shows that share.
void applyRenderLevel(int level, Ogre::Viewport& mainViewport, Ogre::Viewport& scopeViewport,
                      ScopePictureView* picture);

// Renders the tissue material from inside a sphere (the whole picture covered with airway wall, as deep in the
// bronchi) into a scope-sized texture at every level, and returns each level's fastest of a few frames in
// milliseconds. Uses its own scene manager; needs "SphereMesh" and the material "Zemora/Mucosa".
struct RenderLevelTimes {
    double ms[kRenderLevelCount] = {};
    bool measured = false;
};
RenderLevelTimes measureRenderLevels(Ogre::Root& root);

// Writes the level's letter into the `materials` element of the quality file; false when the file cannot be
// read or written (it is then left as it was).
bool storeRenderLevel(const std::string& qualityFile, int level);

} // namespace zemora
