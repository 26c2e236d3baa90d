#pragma once
// The lesson catalogue as a report names it: the courses and lessons of both kinds in the order the menus list
// them, with their display names and the tutorial id from each lesson's "tutorial.dat".
#include "records/SessionCatalogue.h"

#include <string>

namespace zemora {

SessionCatalogue readSessionCatalogue(const std::string& labRoot, const std::string& freestyleRoot);

} // namespace zemora
