#pragma once
// The set-up that tests of the staged program share, kept in one place so that they cannot drift apart: a fresh
// data root whose message boxes are logged (a test cannot click one away) and whose render quality file opens a
// 1280 x 800 window, the staged program's folder as the working folder (the program reads its configuration from
// there), and the demo lesson the tests load.
#include "app/VelmorApplication.h"
#include "platform/DataFolders.h"
#include "platform/MessageBox.h"

#include "../platform/TempFolder.h"
#include "support/QualityFile.h"

#include <OgreFrameListener.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace zemora::test {

class StagedRun {
public:
    // void so that it can ASSERT; call it as ASSERT_NO_FATAL_FAILURE(staged.enter()).
    void enter()
    {
        setDataRoot(mData.str());
        writeQualityFile(getSettingsFolder());
        setMessageBoxHandler(loggingMessageBoxHandler());
        ASSERT_EQ(chdir(ZEMORA_STAGE_DIR "/bin/linux"), 0) << ZEMORA_STAGE_DIR "/bin/linux: " << std::strerror(errno);
    }

    // enter(), and the demo lesson must be staged.
    void enterWithDemoLesson()
    {
        ASSERT_NO_FATAL_FAILURE(enter());
        ASSERT_TRUE(std::filesystem::exists(demoLesson() / "tutorial.dat")) << demoLesson();
    }

    static std::filesystem::path demoLesson()
    {
        return std::filesystem::path(ZEMORA_STAGE_DIR) / "tutorials/lab/Bronchoscopy/01_Orientation";
    }

private:
    TempFolder mData;
};

// Runs the application's frame loop with `listener` attached for the run only: it is detached however run() ends,
// so the application never keeps a listener that the test is about to destroy.
inline void runWithListener(VelmorApplication& app, Ogre::FrameListener& listener)
{
    struct Detach {
        Ogre::Root* root;
        Ogre::FrameListener* listener;
        ~Detach() { root->removeFrameListener(listener); }
    };
    app.root()->addFrameListener(&listener);
    const Detach detach{app.root(), &listener};
    app.run();
}

} // namespace zemora::test
