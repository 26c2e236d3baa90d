#include "app/OgreLogSink.h"

#include <OgreLogManager.h>

namespace zemora {

OgreLogSink::OgreLogSink(const std::string& path)
    : mLogManager(std::make_unique<Ogre::LogManager>())
{
    // An empty path (no data folder) keeps the log in memory only.
    mLog = mLogManager->createLog(path.empty() ? "Ogre.log" : path, true, false, path.empty());
    addLogSink(this);
}

OgreLogSink::~OgreLogSink()
{
    removeLogSink(this);
}

void OgreLogSink::write(const std::string& line)
{
    mLog->logMessage(line, Ogre::LML_NORMAL);
}

} // namespace zemora
