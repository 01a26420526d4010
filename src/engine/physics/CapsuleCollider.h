#pragma once

#include "engine/assets/FieldCodec.h"
#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with round caps along one local axis.
class CapsuleCollider final : public Collider {
public:
    enum class Direction : int { X = 0, Y = 1, Z = 2 };

    static void DescribeFields(Fields<CapsuleCollider>& fields);

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // End to end, caps included; a height under two radii makes a sphere.
    float Height() const { return _height; }
    void SetHeight(float height);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);

    ColliderShape Shape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.f;
    Direction _direction = Direction::Y;
};

// Designers write the axis as 0, 1 or 2 (x, y, z).
template <>
struct FieldCodec<CapsuleCollider::Direction> {
    static Resolver<CapsuleCollider::Direction> Decode(const Json& value, DecodeContext& context);
};

}  // namespace engine
