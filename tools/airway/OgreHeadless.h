// An Ogre root without a render system or window, with software vertex buffers: enough to build, load and
// save meshes from a command-line tool or a test.
#pragma once

#include <memory>

namespace Ogre {
class DefaultHardwareBufferManager;
class LogManager;
class Root;
}  // namespace Ogre

namespace zemora::airway {

class OgreHeadless {
public:
    OgreHeadless();
    ~OgreHeadless();
    OgreHeadless(const OgreHeadless&) = delete;
    OgreHeadless& operator=(const OgreHeadless&) = delete;

private:
    Ogre::LogManager* mLogManager;
    Ogre::Root* mRoot;
    Ogre::DefaultHardwareBufferManager* mBuffers;
};

}  // namespace zemora::airway
