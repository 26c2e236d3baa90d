// The benchmarks of the real application run the staged program from its own folder with a fresh data root, so a
// developer's settings, database and recordings never colour the figures, and a message box only logs. The window
// is the tests' 1280 x 800 one, not the full screen a first start asks for, so figures compare across displays.
#pragma once

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"

#include "../../tests/support/QualityFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace zemora::bench {

// The data root made for the run (the caller removes it), or empty when the program cannot be entered.
inline std::string enterStagedProgram(const char* name)
{
    std::string pattern = std::string("/tmp/zemora-bench-") + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return {};
    }
    setDataRoot(pattern);
    test::writeQualityFile(getSettingsFolder());
    setDebugOutputEnabled(false);
    setMessageBoxHandler(loggingMessageBoxHandler());
    if (chdir(ZEMORA_STAGE_DIR "/bin/linux") != 0) {
        std::perror("chdir to the staged program folder");
        return {};
    }
    return pattern;
}

} // namespace zemora::bench
