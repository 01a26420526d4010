#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    static void DescribeFields(Fields<BoxCollider>& fields);

    // Full edge lengths along the object's local axes.
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

    ColliderShape Shape() const override;

private:
    Vector3 _size{1.f};
};

}  // namespace engine
