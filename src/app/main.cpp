// The simulator's entry: runs from its own folder so that "../../media/" and "../../tutorials/" resolve, reads
// no command line and no environment.
#include "app/VelmorApplication.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"

#include <OgreException.h>

#include <filesystem>
#include <system_error>

namespace {

void enterProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        std::filesystem::current_path(program.parent_path(), ec);
    if (ec)
        zemora::logFormat("Error: cannot enter the program's folder: %s", ec.message().c_str());
}

} // namespace

int main()
{
    enterProgramFolder();
    try {
        zemora::VelmorApplication app;
        app.run();
    } catch (const Ogre::Exception& e) {
        zemora::showMessageBox("An exception has occurred!", e.getFullDescription());
        return 1;
    }
    return 0;
}
