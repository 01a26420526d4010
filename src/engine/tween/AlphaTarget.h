#pragma once

namespace engine {

class Object;

// Something whose alpha a tween can animate (a UI image). The UI implements
// it; the tween system only sees this.
class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    // The scene object or component that owns the alpha: tweens on it die with it.
    virtual const Object& AlphaOwner() const = 0;
};

}  // namespace engine
