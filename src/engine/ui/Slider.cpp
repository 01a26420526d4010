/*
 * Reorders the bounds, clamps the value and then moves the fill element's right anchor, all in
 * Apply. The setters and Awake end by calling it, so a change needs no update each frame.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::DescribeFields(Fields<Slider>& fields) {
    fields.Add("minValue", &Slider::_minValue)
        .Add("maxValue", &Slider::_maxValue)
        .Add("value", &Slider::_value)
        .Add("fillRect", &Slider::_fillRect);
}

void Slider::Awake() {
    RectTransform::Require(GetGameObject());
    Apply();
}

float Slider::NormalizedValue() const {
    const float range = _maxValue - _minValue;
    return range > 0.f ? (_value - _minValue) / range : 0.f;
}

void Slider::SetMinValue(float minimum) {
    _minValue = minimum;
    // Raising the maximum first keeps Apply from swapping: on 0 to 1, a new minimum of 5 gives 5
    // to 5, not 1 to 5.
    _maxValue = std::max(_maxValue, minimum);
    Apply();
}

void Slider::SetMaxValue(float maximum) {
    _maxValue = maximum;
    _minValue = std::min(_minValue, maximum);
    Apply();
}

void Slider::SetValue(float value) {
    _value = value;
    Apply();
}

void Slider::Apply() {
    // Designer content may give the bounds in either order.
    if (_minValue > _maxValue) std::swap(_minValue, _maxValue);
    // Clamp would let NaN through, since its comparisons with both bounds are false.
    if (std::isnan(_value)) _value = _minValue;
    _value = std::clamp(_value, _minValue, _maxValue);
    if (RectTransform* fill = _fillRect.Get()) {
        fill->SetAnchorMax({NormalizedValue(), fill->AnchorMax().y});
    }
}

}  // namespace engine
