// zemora-shot LESSON_FOLDER OUT.png [--area NAME | --entry NAME | --look EX,EY,EZ,TX,TY,TZ] [--size WxH]
//             [--level L|M|H]
// Loads a lesson the way the simulator does (in a window: run it under Xvfb on a headless machine), places the
// scope camera at an entry point or looking into an area, and writes the scope's view as a PNG picture.
#include "ShotDriver.h"
#include "ShotOptions.h"

#include "app/VelmorApplication.h"
#include "platform/MessageBox.h"

#include <Ogre.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

const char* const kUsage =
    "usage: zemora-shot LESSON_FOLDER OUT.png [--area NAME | --entry NAME | --look EX,EY,EZ,TX,TY,TZ] [--size WxH]\n"
    "                   [--level L|M|H]\n";

int failWith(const std::string& reason)
{
    std::fprintf(stderr, "zemora-shot: %s\n", reason.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    zemora::ShotOptions options;
    std::string error;
    if (!zemora::parseShotOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fputs(kUsage, stderr);
        return failWith(error);
    }
    std::error_code ec;
    const fs::path lesson = fs::absolute(options.lessonFolder, ec).lexically_normal();
    if (ec || !fs::is_regular_file(lesson / "tutorial.dat", ec))
        return failWith("no lesson in \"" + options.lessonFolder + "\" (it has no tutorial.dat)");
    options.output = fs::absolute(options.output, ec).string();

    // The simulator finds its media two levels above the folder it runs from, where this tool is installed.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || (fs::current_path(self.parent_path(), ec), ec))
        return failWith("cannot run from the installation folder");
    // A message box would wait for a click that never comes.
    zemora::setMessageBoxHandler(zemora::loggingMessageBoxHandler());

    int status = 1;
    std::string reason;
    try {
        zemora::VelmorApplication app;
        // Pictures show the full picture unless asked for a level, whatever level this machine's views run at.
        app.setRenderLevel(options.renderLevel);
        const fs::path course = lesson.has_parent_path() ? lesson.parent_path() : lesson;
        const int kind = lesson.string().find("/lab/") != std::string::npos ? 1 : 0;
        app.setLesson(kind, course.string(), lesson.string());
        zemora::ShotDriver driver(app, options);
        app.root()->addFrameListener(&driver);
        app.run();
        app.root()->removeFrameListener(&driver);
        status = driver.status();
        reason = driver.reason();
    } catch (const Ogre::Exception& e) {
        return failWith(e.getDescription());
    }
    if (status != 0)
        return failWith(reason);
    std::printf("%s\n", options.output.c_str());
    return 0;
}
