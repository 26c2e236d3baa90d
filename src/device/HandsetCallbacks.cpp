/*
 * Prints progress messages bare and fatal ones with their code as four digits, or dashes for code
 * 0; other severities print nothing.
 */
#include "device/HandsetCallbacks.h"

#include <cstdio>

namespace zemora {

void DefaultCallbacks::errorLog(int severity, int code, const std::string& message)
{
    if (severity == -1)
        std::fprintf(stderr, "%s\n", message.c_str());
    else if (severity == 1 && code == 0)
        std::fprintf(stderr, "%1d (----) %s\n", severity, message.c_str());
    else if (severity == 1)
        std::fprintf(stderr, "%1d (%04d) %s\n", severity, code, message.c_str());
}

} // namespace zemora
