#pragma once

#include "engine/core/Component.h"
#include "engine/tween/AlphaTarget.h"

namespace engine {

template <class T>
class Fields;

// Fades and locks a whole branch of the UI. Its alpha multiplies down the
// tree into every graphic below; when it is not interactable, no button
// below it takes clicks. It never changes which images catch taps: a panel
// faded to nothing still swallows taps on its raycast images.
class UiGroup final : public Component, public AlphaTarget {
public:
    static void DescribeFields(Fields<UiGroup>& fields);

    float Alpha() const override { return _alpha; }
    void SetAlpha(float alpha) override { _alpha = alpha; }
    const Object& AlphaOwner() const override { return *this; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    void Awake() override;

private:
    float _alpha = 1.f;
    bool _interactable = true;
};

}  // namespace engine
