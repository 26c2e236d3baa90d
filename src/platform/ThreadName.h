#pragma once
#include <string>

namespace zemora {

// The main thread's one name: it builds, renders, loads lessons, runs the GUI and shuts down.
constexpr const char* kMainThreadName = "Render Thread";

// The kernel keeps at most 15 bytes of a thread name; longer names are cut at a character boundary.
std::string shortenThreadName(const std::string& name);
void setCurrentThreadName(const std::string& name);
std::string currentThreadName();

} // namespace zemora
