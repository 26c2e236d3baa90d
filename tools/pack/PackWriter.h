#pragma once
// Builds a scrambled pack from a folder: every file and sub-folder is zipped (deflated, names relative to the
// folder, "/" separators, sorted so the same folder gives the same pack), then every byte is scrambled.
#include <string>

namespace zemora {

// Returns "" on success, otherwise what went wrong (an empty folder is refused: zziplib cannot open an archive
// without entries). The pack is written beside its final name and renamed into
// place, so a failure never leaves a half-written pack behind.
std::string writePack(const std::string& folder, const std::string& pack);

} // namespace zemora
