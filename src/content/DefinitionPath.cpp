#include "content/DefinitionPath.h"

namespace zemora {

namespace {

struct PathPrefix {
    const char* prefix;
    const char* replacement;
};

const PathPrefix kPrefixes[] = {
    {"tutorials:", "../../tutorials"},
    {"lab:", "../../tutorials/lab"},
    {"freestyle:", "../../tutorials/freestyle"},
};

}  // namespace

bool expandPathPrefix(std::string& path)
{
    for (const PathPrefix& p : kPrefixes) {
        const std::string prefix = p.prefix;
        if (path.compare(0, prefix.size(), prefix) == 0) {
            path = p.replacement + path.substr(prefix.size());
            return true;
        }
    }
    return false;
}

std::string resolveDefinitionPath(const std::string& folder, const std::string& file)
{
    std::string name = file;
    if (expandPathPrefix(name))
        return name;
    std::string base = folder;
    expandPathPrefix(base);
    if (base.empty())
        return name;
    if (name.empty())
        return base;
    return base + "/" + name;
}

std::pair<std::string, std::string> rebaseDefinitionPath(const std::string& folder, const std::string& file)
{
    const std::string path = resolveDefinitionPath(folder, file);
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {"", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace zemora
