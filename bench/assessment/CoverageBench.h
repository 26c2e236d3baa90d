#pragma once

namespace zemora {

// Prints the segment inspection figures; false (and a line on stderr) when the demo airway cannot be read.
bool printCoverageFigures();

} // namespace zemora
