#include "OgreHeadless.h"

#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreRoot.h>

namespace zemora::airway {

OgreHeadless::OgreHeadless()
    : mLogManager(new Ogre::LogManager())
{
    // A silent log: no Ogre.log in the working folder, nothing on the console.
    mLogManager->createLog("zemora-airway", true, false, true);
    mRoot = new Ogre::Root("", "", "");
    mBuffers = new Ogre::DefaultHardwareBufferManager();
}

OgreHeadless::~OgreHeadless()
{
    // The root's resource managers free their meshes, whose buffers belong to the buffer manager.
    delete mRoot;
    delete mBuffers;
    delete mLogManager;
}

}  // namespace zemora::airway
