#pragma once
// ApplicationAccess for frame-listener tests: flags the test sets and reads, cameras it may hand over.
#include "interaction/ApplicationAccess.h"

#include <string>

namespace zemora::test {

class FakeApp : public ApplicationAccess {
public:
    // Null: the listener keeps its own hardware-mode flag, on from the start.
    ControlHost* host = nullptr;
    // Empty: the hidraw device (none on the test machines).
    TransportFactory transport;
    bool quit = false;
    bool loadRequested = false;
    int scenesBuilt = 0;
    std::string name = "Test lesson";
    Ogre::Camera* main = nullptr;
    Ogre::Camera* scope = nullptr;

    bool isQuitRequested() const override { return quit; }
    void requestQuit() override { quit = true; }
    bool isLessonLoadRequested() const override { return loadRequested; }
    void clearLessonLoadRequest() override { loadRequested = false; }
    void buildLessonScene() override { ++scenesBuilt; }
    void setScopeWorkspaceEnabled(bool) override {}
    std::string userName() const override { return "Guest User"; }
    std::string lessonFilePath() const override { return {}; }
    std::string lessonName() const override { return name; }
    std::string versionText() const override { return "2.1.2.220923"; }
    ControlHost* controlHost() override { return host; }
    TransportFactory handsetTransport() const override { return transport; }
    Ogre::Camera* mainCamera() const override { return main; }
    Ogre::Camera* scopeCamera() const override { return scope; }
};

} // namespace zemora::test
