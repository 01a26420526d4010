#pragma once

#include <cstdint>

namespace engine {

// Something whose look follows from its age alone, such as a burst that
// grows and fades. While it plays it sits in one dense list that the tween
// stage walks once a frame, after the tweens, telling each its age: one
// entry instead of a tween per property, with nothing made or killed per
// showing. Ages follow the tweens' clock: started outside the tween stage,
// it first ages in this frame's stage; started inside it, on the next frame.
class AgeDriven {
public:
    AgeDriven() = default;
    virtual ~AgeDriven();  // leaves the list
    AgeDriven(const AgeDriven&) = delete;
    AgeDriven& operator=(const AgeDriven&) = delete;

    // Age 0 now, playing; a second start begins again at 0.
    void StartAgeing();
    void StopAgeing();
    bool IsAgeing() const { return _ageIndex != kNotAgeing; }

protected:
    // Seconds since the start, summed from the frames' delta times exactly as
    // a tween sums them. May call StopAgeing.
    virtual void ShowAge(double age) = 0;
    // Asks the cache for what ShowAge writes, a few entries ahead of it:
    // the playing list is dense, the things it shows lie all over the heap.
    virtual void PrefetchLook() const {}

private:
    static constexpr std::uint32_t kNotAgeing = 0xffffffffu;
    std::uint32_t _ageIndex = kNotAgeing;

    friend class AgeingList;
};

}  // namespace engine
