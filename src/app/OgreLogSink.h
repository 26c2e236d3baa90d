#pragma once
// Routes the application log into the rendering library's "Ogre.log". The log is created before the rendering
// root so that the root writes into the same file, without its own copy on standard error (the application log
// already sends every line there).
#include "platform/Log.h"

#include <memory>
#include <string>

namespace Ogre {
class Log;
class LogManager;
} // namespace Ogre

namespace zemora {

class OgreLogSink : public LogSink {
public:
    explicit OgreLogSink(const std::string& path);
    ~OgreLogSink() override;
    OgreLogSink(const OgreLogSink&) = delete;
    OgreLogSink& operator=(const OgreLogSink&) = delete;

    void write(const std::string& line) override;

private:
    std::unique_ptr<Ogre::LogManager> mLogManager;
    Ogre::Log* mLog = nullptr;
};

} // namespace zemora
