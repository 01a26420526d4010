#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "game/foundation/MathUtility.h"

namespace Korvo_Project {

// Distinct items (compared by identity) with non-negative integer weights;
// a draw gives an item with probability weight / total. Items keep the order
// they were added in, which is the order of their stretches of [0, total).
template <class T>
class WeightedRandomPicker {
public:
    // Does nothing for a negative weight or an item already stored.
    void Add(T item, int weight) {
        if (weight < 0 || Find(item) != _dict.end()) return;
        _dict.emplace_back(item, weight);
        _sumOfWeights += weight;
    }

    // Does nothing for a negative weight or an item not stored.
    void ModifyWeight(T item, int weight) {
        const auto it = Find(item);
        if (weight < 0 || it == _dict.end()) return;
        _sumOfWeights = _sumOfWeights - it->second + weight;
        it->second = weight;
    }

    void Remove(T item) {
        const auto it = Find(item);
        if (it == _dict.end()) return;
        _sumOfWeights -= it->second;
        _dict.erase(it);
    }

    void Clear() {
        _dict.clear();
        _sumOfWeights = 0;
    }

    // An item drawn by weight, or no object when the picker is empty.
    T RandomPick() const { return RandomPick(MathUtility::GetRandomRange(0, _sumOfWeights)); }

    // The item whose stretch holds rand; positions below 0 count as 0 and
    // positions at or past the total as the last one. With a total of 0 the
    // position is -1, so the first item is returned.
    T RandomPick(int rand) const {
        int r = rand >= 0 ? rand : 0;
        if (r >= _sumOfWeights) r = _sumOfWeights - 1;
        int runningSum = 0;
        for (const auto& [item, weight] : _dict) {
            runningSum += weight;
            if (r < runningSum) return item;
        }
        return T{};
    }

    int SumOfWeights() const { return _sumOfWeights; }
    std::size_t Count() const { return _dict.size(); }

private:
    using Entry = std::pair<T, int>;
    typename std::vector<Entry>::iterator Find(const T& item) {
        return std::find_if(_dict.begin(), _dict.end(), [&item](const Entry& e) { return e.first == item; });
    }

    std::vector<Entry> _dict;
    int _sumOfWeights = 0;
};

}  // namespace Korvo_Project
