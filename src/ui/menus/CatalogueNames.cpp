/*
 * Turns a folder path into a display name. Trailing slashes and the directories before the last
 * element go first, then a leading number with its underscore, and then underscores become blanks.
 */
#include "ui/menus/CatalogueNames.h"

#include <algorithm>
#include <cctype>

namespace zemora {

std::string catalogueDisplayName(const std::string& folder)
{
    std::string name = folder;
    while (!name.empty() && name.back() == '/')
        name.pop_back();
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])))
        ++digits;
    // The number is only removed when something follows its underscore, so "01_" stays and is
    // shown as "01 ".
    if (digits > 0 && digits + 1 < name.size() && name[digits] == '_')
        name.erase(0, digits + 1);
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

} // namespace zemora
