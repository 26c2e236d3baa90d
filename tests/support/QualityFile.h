#pragma once
// A "Quality.dat" for tests that open the application's window. The file the program generates on a first start
// asks for full screen, which on the tests' virtual display would cover the whole screen; tests write this one
// into their data root instead, windowed at the size the layouts are drawn for unless they ask for another.
#include <filesystem>
#include <fstream>
#include <string>

namespace zemora::test {

struct WindowOptions {
    std::string videoMode = "1280 x 800";
    std::string fullScreen = "No";
    std::string vsync = "No";
    std::string fsaa = "0";
};

inline void writeQualityFile(const std::string& settingsFolder, const WindowOptions& window = {})
{
    std::filesystem::create_directories(settingsFolder);
    std::ofstream(std::filesystem::path(settingsFolder) / "Quality.dat")
        << "<quality name=\"Test\"><meshes level=\"H\"/><textures level=\"H\"/><materials level=\"H\"/>"
           "<render_settings default=\"OpenGL Rendering Subsystem\"><subsystem name=\"OpenGL Rendering Subsystem\">"
           "<option name=\"Full Screen\" value=\""
        << window.fullScreen << "\"/><option name=\"Video Mode\" value=\"" << window.videoMode
        << "\"/><option name=\"VSync\" value=\"" << window.vsync << "\"/><option name=\"FSAA\" value=\""
        << window.fsaa << "\"/></subsystem></render_settings></quality>";
}

} // namespace zemora::test
