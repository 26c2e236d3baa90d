#pragma once
// Runs the staged zemora-shot with the given arguments, as a content author would, and keeps what it printed.
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace zemora::test {

struct ShotRun {
    int status = -1;
    std::string output;
};

inline ShotRun runShot(const std::string& args)
{
    const std::string command = ZEMORA_STAGE_DIR "/bin/linux/zemora-shot " + args + " 2>&1";
    ShotRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace zemora::test
