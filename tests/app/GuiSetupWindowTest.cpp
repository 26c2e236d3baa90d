// The GUI set-up from an installation's "../../media/gui/": the root layout when it loads, a bare root window
// with a log line when it is broken.
#include "app/VelmorApplication.h"
#include "platform/DataFolders.h"
#include "platform/LogCapture.h"
#include "platform/MessageBox.h"

#include "../platform/TempFolder.h"
#include "support/QualityFile.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zemora {
namespace {

namespace fs = std::filesystem;

TEST(GuiSetupWindow, RootLayoutFromTheGuiFolder)
{
    // Each case pairs a layout text with the child expected under Root. A null child marks a
    // layout whose unknown widget type makes loading fail.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<?xml version="1.0" ?><GUILayout version="4"><Window type="DefaultWindow" name="Root">)"
         R"(<Window type="DefaultWindow" name="Menu3"/></Window></GUILayout>)",
         "Menu3"},
        {"<GUILayout version=\"4\"><Window type=\"NoSuchWidget\" name=\"Root\"/></GUILayout>", nullptr},
    };
    const fs::path stageBin = ZEMORA_STAGE_DIR "/bin/linux";
    for (const auto& [layout, child] : cases) {
        // Each case gets a fresh installation with the staged config files copied in, so
        // "../../media/gui/" resolves into this temporary tree.
        test::TempFolder install;
        const fs::path bin = install.path() / "bin" / "linux";
        fs::create_directories(bin);
        fs::create_directories(install.path() / "media" / "gui");
        for (const char* file : {"plugins.cfg", "resources.cfg", "Zemora.config"})
            fs::copy_file(stageBin / file, bin / file);
        std::ofstream(install.path() / "media" / "gui" / "Velmor.layout") << layout;

        test::TempFolder data;
        setDataRoot(data.str());
        test::writeQualityFile(getSettingsFolder());
        setMessageBoxHandler(loggingMessageBoxHandler());
        ASSERT_EQ(chdir(bin.c_str()), 0);
        // Created before the application so that its error line is captured.
        LogCapture log;
        {
            // The application is destroyed at the closing brace, before the working folder goes
            // back and the temporary folders are removed.
            VelmorApplication app;
            CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->getName(), "Root");
            if (child) {
                EXPECT_TRUE(root->isChild(child));
            } else {
                EXPECT_EQ(root->getChildCount(), 0u);
                EXPECT_TRUE(log.contains("Error: the GUI files cannot be loaded"));
            }
        }
        ASSERT_EQ(chdir(stageBin.c_str()), 0);
    }
    // Clears the handler so that later tests do not keep the logging handler.
    setMessageBoxHandler(nullptr);
}

} // namespace
} // namespace zemora
