// Guards the lesson's channels before any wave is drawn from them: a period that is not a positive finite number
// would divide by zero or spread NaN into the poses, the tissue and the oximeter.
#pragma once

#include "content/PhysiologyChannels.h"

namespace zemora {

// The channels with every unusable period logged and that channel turned off (magnitude 0, period 1.0).
PhysiologyChannels checkChannels(const PhysiologyChannels& channels);

} // namespace zemora
