#pragma once
// The lens fog as the trainee sees it: a veil blended over the finished picture of every view that looks through
// the scope (the scope view, and the main view in scope mode), as thick as the lens is fogged. The fog level
// itself is the scope-picture controls' (fog events); this only shows it.
#include <memory>

namespace Ogre {
class Rectangle2D;
class SceneManager;
} // namespace Ogre

namespace zemora {

class LensFogVeil {
public:
    // Logs and shows nothing when the material "Zemora/LensFog" is missing.
    explicit LensFogVeil(Ogre::SceneManager& sceneManager);
    ~LensFogVeil();
    LensFogVeil(const LensFogVeil&) = delete;
    LensFogVeil& operator=(const LensFogVeil&) = delete;

    // Before a view renders: the veil for a view through the scope with the lens fogged by `fog` (0 to 1);
    // views from outside get none.
    void beforeView(bool throughScope, float fog);

    static constexpr const char* kMaterial = "Zemora/LensFog";

private:
    Ogre::SceneManager& mSceneManager;
    std::unique_ptr<Ogre::Rectangle2D> mQuad;
};

} // namespace zemora
