// Path handling of definition files: the symbolic prefixes and how a (folder, file) pair becomes a path.
#pragma once

#include <string>
#include <utility>

namespace zemora {

// Rewrites a leading "tutorials:", "lab:" or "freestyle:" into its folder; true when one was found.
bool expandPathPrefix(std::string& path);

// A prefixed file name stands alone; otherwise folder (prefix-expanded) and file are joined with "/".
std::string resolveDefinitionPath(const std::string& folder, const std::string& file);

// Resolves the pair and splits the result into its parent folder and final component, so names inside a file
// are taken relative to that file's own folder.
std::pair<std::string, std::string> rebaseDefinitionPath(const std::string& folder, const std::string& file);

}  // namespace zemora
