// zemora-lint PATH...: loads lesson folders, scopes, models and the configuration through the simulator's own
// loader and prints every problem as "file: message". Exit status 0 when clean, 1 when anything was reported,
// 2 when a path cannot be read.
#include <cstdio>

#include "DefinitionLint.h"
#include "platform/Log.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zemora-lint PATH...\n");
        return 2;
    }
    zemora::setDebugOutputEnabled(false);
    zemora::LintReport report;
    for (int i = 1; i < argc; ++i)
        zemora::lintPath(argv[i], report);
    for (const auto& [file, message] : report.problems)
        std::printf("%s: %s\n", file.c_str(), message.c_str());
    return zemora::lintExitStatus(report);
}
