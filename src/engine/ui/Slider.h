#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class Fields;
class RectTransform;

// A bar that shows a value between a minimum and a maximum (a life bar).
// The value is kept within them; the fill element's right anchor follows it,
// so a fill anchored from 0 to 1 across the bar is as wide as the value.
class Slider final : public Component {
public:
    static void DescribeFields(Fields<Slider>& fields);

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    float Value() const { return _value; }
    // 0 at the minimum, 1 at the maximum (0 when they are equal).
    float NormalizedValue() const;
    // A minimum above the maximum (or the other way round) moves the other
    // bound along with it.
    void SetMinValue(float minimum);
    void SetMaxValue(float maximum);
    void SetValue(float value);
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* fill) {
        _fillRect = fill;
        Apply();
    }

    void Awake() override;

private:
    void Apply();

    float _minValue = 0.f;
    float _maxValue = 1.f;
    float _value = 1.f;
    Ref<RectTransform> _fillRect;
};

}  // namespace engine
