/*
 * Implements CollisionWorld's one non-virtual query on top of entityCount and isReady.
 */
#include "sim/CollisionWorld.h"

namespace zemora {

bool CollisionWorld::allReady() const
{
    if (entityCount() == 0)
        return false;
    for (int e = 0; e < entityCount(); ++e)
        if (!isReady(e))
            return false;
    return true;
}

} // namespace zemora
