// Checks definition files the way the simulator reads them and collects every problem as (file, message): the
// loader's own log lines, references to things that do not exist, and values outside their sensible range.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zemora {

struct LintReport {
    std::vector<std::pair<std::string, std::string>> problems;  // (file, message)
    bool unreadablePath = false;

    void add(const std::string& file, const std::string& message) { problems.emplace_back(file, message); }
};

// A lesson folder, a folder tree of lessons and definitions, or one scope, model, configuration, lesson or
// attribution file. Scopes and models are looked up in the "media" folder of the installation the path lies in.
void lintPath(const std::string& path, LintReport& report);

// 0 when clean, 1 when anything was reported, 2 when a path could not be read.
int lintExitStatus(const LintReport& report);

}  // namespace zemora
