// The physiology weights of this frame and the previous one, written once per frame by the main thread and read
// by the pose animation, the tissue caches (from the physics and deformer threads) and the material system.
// Each slot is atomic, so a reader on another thread never sees a torn float; it may see two consecutive frames
// mixed across slots, which moves a vertex by at most one frame's change.
#pragma once

#include <array>
#include <atomic>

namespace zemora {

// Heartbeat, breathing, swallowing and a fourth slot that only developer tools set.
using WeightVector = std::array<float, 4>;

class PhysiologyWeights {
public:
    PhysiologyWeights();

    // Moves this frame's channel weights to the previous slots and stores the new ones with their working weights.
    void publish(const WeightVector& channel, const WeightVector& working);

    // Each channel's weight scaled once by its magnitude.
    WeightVector channel() const { return load(mChannel); }
    // The channel weights of the frame before; the material system's global pose weights.
    WeightVector previous() const { return load(mPrevious); }
    // What the poses and the tissue caches apply (the magnitude squared, breathing shaped by swallowing).
    WeightVector working() const { return load(mWorking); }

private:
    using Slots = std::array<std::atomic<float>, 4>;
    static WeightVector load(const Slots& slots);
    static void store(Slots& slots, const WeightVector& values);

    Slots mChannel;
    Slots mPrevious;
    Slots mWorking;
};

} // namespace zemora
