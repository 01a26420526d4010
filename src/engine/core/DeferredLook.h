#pragma once

namespace engine {

// A look that follows from its age alone (a burst growing and fading) and is
// worked out only when someone needs it, instead of being written into its
// transform and renderer every frame: a transform or renderer that has one
// asks it to catch up before any of its driven values is read, drawn or
// built upon by a child. A frame nobody looks at costs the look nothing.
class DeferredLook {
public:
    // Writes the look of now into what it drives; cheap when it already has.
    virtual void CatchUp() = 0;

protected:
    ~DeferredLook() = default;
};

}  // namespace engine
