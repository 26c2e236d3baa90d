#pragma once
// What a click on a toolbar icon does: the entry point, patient position, deep breath and snapshot go through the
// event queue (so they are recorded); the volume steps at once.
#include <string>

namespace zemora {

class VelmorFrameListener;

void performToolAction(VelmorFrameListener& listener, const std::string& name);

} // namespace zemora
