// The real application on an empty data root under Xvfb: first start (with its render level measurement),
// window close, exit status.
// gtest comes before Xlib, whose macros (None, Bool) break its templates.
#include <gtest/gtest.h>

#include "app/VelmorApplication.h"
#include "platform/DataFolders.h"
#include "platform/MessageBox.h"

#include "../platform/TempFolder.h"

#include <OgreException.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zemora {
namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t countOccurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The X11 window of the application that wrote this log, 0 until its first resize line is there. Window tests
// may share one display, so a search by title could find another test's window and close it instead.
Window windowFromLog(const std::string& log)
{
    static const std::regex handle(R"(Info: WindowResized to .* mWindow:([0-9a-f]+))");
    std::smatch match;
    if (!std::regex_search(log, match, handle))
        return 0;
    return Window(std::stoul(match[1].str(), nullptr, 16));
}

std::string windowName(Display* display, Window window)
{
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return {};
    const std::string text = name;
    XFree(name);
    return text;
}

// What a window manager sends when the user clicks the close button.
void sendCloseRequest(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// The application process: the program itself reads no environment, so the data root is set here.
[[noreturn]] void runApplication(const std::string& dataRoot)
{
    setDataRoot(dataRoot);
    setMessageBoxHandler(loggingMessageBoxHandler());
    int status = 0;
    if (chdir(ZEMORA_STAGE_DIR "/bin/linux") != 0) {
        status = 3;
    } else {
        try {
            VelmorApplication app;
            app.run();
        } catch (const Ogre::Exception& e) {
            std::fprintf(stderr, "%s\n", e.getFullDescription().c_str());
            status = 2;
        }
    }
    std::fflush(nullptr);
    _exit(status);
}

TEST(ApplicationWindow, FirstStartThenCloseEndsWithOneSceneTeardown)
{
    test::TempFolder data;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        runApplication(data.str());

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // Waiting is bounded so a broken start fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const std::string log = data.str() + "Temp/Ogre.log";
    Window window = 0;
    int status = 0;
    bool exited = false;
    while (std::chrono::steady_clock::now() < deadline && !exited) {
        exited = waitpid(child, &status, WNOHANG) == child;
        const std::string text = readFile(log);
        window = windowFromLog(text);
        if (window && text.find("ZEMORA Version: ") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(exited) << "the application ended before its window opened, status " << status;
    ASSERT_NE(window, 0u) << "the application logged no window";
    ASSERT_EQ(windowName(display, window), "ZEMORA");

    // Let a few frames run, then close the window the way a window manager does.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sendCloseRequest(display, window);
    XCloseDisplay(display);

    while (!exited && std::chrono::steady_clock::now() < deadline) {
        exited = waitpid(child, &status, WNOHANG) == child;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!exited) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(exited) << "closing the window did not end the program";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    for (const char* folder : {"Settings", "Temp", "GPUMicroCodeCache"})
        EXPECT_TRUE(std::filesystem::is_directory(data.path() / folder)) << folder;
    const std::string settings = readFile(data.str() + "Settings/Settings.dat");
    EXPECT_NE(settings.find("<language_default language=\"en\" locale=\"GB\" />"), std::string::npos) << settings;

    const std::string ogreLog = readFile(log);
    EXPECT_EQ(countOccurrences(ogreLog, "ZEMORA Version: 2.1.2.220923\n"), 1u);
    EXPECT_EQ(countOccurrences(ogreLog, "Info: scene destroyed ("), 1u);
    EXPECT_EQ(countOccurrences(ogreLog, "Dangling pointer"), 0u);
    EXPECT_NE(ogreLog.find("Skipping unload..."), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(data.str() + "Temp/CEGUI.log"));

    // The first start measured the scope picture's cost and stored the chosen render level in the new file.
    EXPECT_NE(ogreLog.find("Info: scope picture at the render levels low, medium, high: "), std::string::npos);
    EXPECT_NE(ogreLog.find("Info: render level \""), std::string::npos);
    const std::string quality = readFile(data.str() + "Settings/Quality.dat");
    EXPECT_TRUE(std::regex_search(quality, std::regex("<materials level=\"[LMH]\"")));
}

} // namespace
} // namespace zemora
