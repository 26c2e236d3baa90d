#include "sim/physiology/PhysiologyWeights.h"

namespace zemora {

PhysiologyWeights::PhysiologyWeights()
{
    const WeightVector zero{};
    store(mChannel, zero);
    store(mPrevious, zero);
    store(mWorking, zero);
}

void PhysiologyWeights::publish(const WeightVector& channel, const WeightVector& working)
{
    store(mPrevious, load(mChannel));
    store(mChannel, channel);
    store(mWorking, working);
}

WeightVector PhysiologyWeights::load(const Slots& slots)
{
    WeightVector values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = slots[i].load(std::memory_order_relaxed);
    return values;
}

void PhysiologyWeights::store(Slots& slots, const WeightVector& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        slots[i].store(values[i], std::memory_order_relaxed);
}

} // namespace zemora
