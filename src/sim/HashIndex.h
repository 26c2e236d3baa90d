// An open-addressing map from a small key to an int index. Clearing is O(1) (a generation stamp), so the
// expression graph can be rebuilt for every optimisation without touching its storage again.
#pragma once

#include <cstdint>
#include <vector>

namespace zemora {

template <class Key, class Hash>
class HashIndex {
public:
    HashIndex() { mSlots.resize(64); }

    void clear()
    {
        mCount = 0;
        if (++mGeneration == 0) {
            for (Slot& s : mSlots)
                s.generation = 0;
            mGeneration = 1;
        }
    }

    // The stored index of the key, or -1.
    int find(const Key& key) const
    {
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t i = Hash()(key) & mask;; i = (i + 1) & mask) {
            const Slot& s = mSlots[i];
            if (s.generation != mGeneration)
                return -1;
            if (s.key == key)
                return s.value;
        }
    }

    void insert(const Key& key, int value)
    {
        if ((mCount + 1) * 2 > mSlots.size())
            grow();
        place(key, value);
        ++mCount;
    }

private:
    struct Slot {
        Key key{};
        int value = -1;
        std::uint32_t generation = 0;
    };

    void place(const Key& key, int value)
    {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t i = Hash()(key) & mask;
        while (mSlots[i].generation == mGeneration)
            i = (i + 1) & mask;
        mSlots[i] = Slot{key, value, mGeneration};
    }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(mSlots);
        mSlots.resize(old.size() * 2);
        for (const Slot& s : old)
            if (s.generation == mGeneration)
                place(s.key, s.value);
    }

    std::vector<Slot> mSlots;
    std::size_t mCount = 0;
    std::uint32_t mGeneration = 1;
};

} // namespace zemora
