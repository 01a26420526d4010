/*
 * Places spheres, capsules and boxes with ColliderShape::Place under a set of awkward matrices and
 * checks the results for exact equality. Placements builds the matrices, PlainlyPlaced works out
 * the expected WorldShape with direct glm formulas, and ExpectSameBits compares two vectors number
 * by number. One test checks just the sizes against the axis lengths; the other sends five shapes
 * through each matrix and compares centre, bounds and the fields of their kind. Because nothing is
 * rounded away, regrouping the float operations in these formulas can change what the tests
 * demand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/ColliderShape.h"

namespace {

using engine::ColliderShape;
using engine::Matrix4;
using engine::Vector3;
using engine::WorldShape;

// Matrices whose axes have lengths that round differently in float: turned,
// scaled unevenly and skewed, as a scaled parent under a turned child makes.
std::vector<Matrix4> Placements() {
    // Four scales times four angles give 16 matrices. The last rotation is applied inside the
    // uneven scale, so it mixes y and z axes of different lengths and they stop standing at right
    // angles; angle 0 keeps them straight.
    std::vector<Matrix4> placements;
    const Vector3 scales[] = {{1.f, 1.f, 1.f}, {0.3f, 2.7f, 1.1f}, {1e-3f, 5e3f, 0.77f}, {3.1f, 0.9f, 1.9f}};
    const float angles[] = {0.f, 0.37f, 1.91f, -2.6f};
    for (const Vector3& scale : scales) {
        for (const float angle : angles) {
            Matrix4 m = glm::translate(Matrix4(1.f), Vector3(4.5f, -1.25f, 17.f));
            m = glm::rotate(m, angle, glm::normalize(Vector3(0.2f, 1.f, -0.4f)));
            m = glm::scale(m, scale);
            m = glm::rotate(m, angle * 0.5f, Vector3(1.f, 0.f, 0.f));
            placements.push_back(m);
        }
    }
    return placements;
}

// The placed sizes follow the lengths of the matrix axes to the last bit:
// the trigger world's enters must not move with how those are computed.
TEST(ColliderShapeTest, PlacedSizesFollowTheLengthsOfTheMatrixAxesExactly) {
    for (const Matrix4& m : Placements()) {
        const float lengths[3] = {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])),
                                  glm::length(Vector3(m[2]))};
        ColliderShape sphere;
        sphere.radius = 0.35f;
        EXPECT_EQ(sphere.Place(m).radius, 0.35f * std::max(lengths[0], std::max(lengths[1], lengths[2])));

        ColliderShape capsule;
        capsule.kind = ColliderShape::Kind::Capsule;
        // Along z, only the x and y axes may widen the radius; a stretched z axis must lengthen
        // the capsule without making it thicker.
        capsule.axis = 2;
        capsule.radius = 0.4f;
        capsule.height = 5.f;
        EXPECT_EQ(capsule.Place(m).radius, 0.4f * std::max(lengths[0], lengths[1]));

        ColliderShape box;
        box.kind = ColliderShape::Kind::Box;
        box.size = Vector3(0.15f, 0.9f, 1.1f);
        const Vector3 half = box.Place(m).halfExtents;
        for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(half[axis], box.size[axis] * lengths[axis] * 0.5f);
    }
}

// The placing written the plain way, one glm expression per value: the
// trigger world's own placing takes shortcuts and must land on these bits.
WorldShape PlainlyPlaced(const ColliderShape& shape, const Matrix4& m) {
    // The fourth component is 1 so that the matrix's translation moves the centre too.
    const Vector3 center(m * engine::Vector4(shape.center, 1.f));
    const Vector3 lengths(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2])));
    switch (shape.kind) {
        case ColliderShape::Kind::Sphere:
            return WorldShape::Sphere(
                center, std::abs(shape.radius) * std::max(lengths.x, std::max(lengths.y, lengths.z)));
        case ColliderShape::Kind::Capsule: {
            const int axis = shape.axis;
            const float radius =
                std::abs(shape.radius) * std::max(lengths[(axis + 1) % 3], lengths[(axis + 2) % 3]);
            // The height includes both caps, so the radius comes off each half. Height 1.8 and
            // radius 0.4 at scale 1 leave 0.5; height 0.5 would give 0.25 - 0.4, which is clamped
            // to 0 and leaves a sphere.
            const float halfSegment = std::max(0.f, std::abs(shape.height) * lengths[axis] * 0.5f - radius);
            // An axis scaled to nothing has no direction, and dividing by its length would give
            // NaN, so the segment collapses to zero instead.
            const Vector3 along = lengths[axis] > 0.f ? Vector3(m[axis]) / lengths[axis] : Vector3(0.f);
            return WorldShape::Capsule(center, along * halfSegment, radius);
        }
        case ColliderShape::Kind::Box: {
            auto unitOr = [](const Vector3& v, const Vector3& fallback) {
                return glm::length(v) > 1e-12f ? v / glm::length(v) : fallback;
            };
            const Vector3 x = unitOr(Vector3(m[0]), Vector3(1, 0, 0));
            // The part of y that runs along x is taken out first, so a skewed matrix still yields
            // a box with right angles. The third axis then comes from the cross product, not from
            // the matrix's own z.
            const Vector3 y = unitOr(Vector3(m[1]) - x * glm::dot(Vector3(m[1]), x), Vector3(0, 1, 0));
            const Vector3 axes[3] = {x, y, glm::cross(x, y)};
            // The lengths are those of the full matrix axes, taken before the skew is removed:
            // size 0.9 on an axis of length 2.7 gives a half extent of 1.215.
            return WorldShape::Box(center, axes, glm::abs(shape.size) * lengths * 0.5f);
        }
    }
    return {};
}

void ExpectSameBits(const Vector3& a, const Vector3& b) {
    // Comparing the bit patterns is stricter than comparing floats: 0 and -0 count as different,
    // and a NaN equals an identical NaN.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a[i]), std::bit_cast<std::uint32_t>(b[i]));
}

TEST(ColliderShapeTest, EveryKindIsPlacedToTheBitAsThePlainFormulasPlaceIt) {
    // Slot 0 stays the default sphere, slots 1 to 3 hold one capsule per axis, and slot 4 is the
    // box.
    std::vector<ColliderShape> shapes(5);
    shapes[0].radius = -0.35f;  // a negative size counts as its length
    shapes[0].center = Vector3(0.1f, 1.2f, 0.35f);
    for (int axis = 0; axis < 3; ++axis) {
        ColliderShape& capsule = shapes[static_cast<std::size_t>(1 + axis)];
        capsule.kind = ColliderShape::Kind::Capsule;
        capsule.axis = axis;
        capsule.center = Vector3(0.f, 0.9f, -0.2f);
        capsule.radius = 0.4f;
        capsule.height = axis == 1 ? 0.5f : 1.8f;  // the y one too short for its caps
    }
    shapes[4].kind = ColliderShape::Kind::Box;
    shapes[4].center = Vector3(0.45f, 1.f, 0.7f);
    shapes[4].size = Vector3(0.15f, -0.15f, 1.1f);

    std::vector<Matrix4> placements = Placements();
    Matrix4 flattened(1.f);  // a box on an axis scaled to nothing falls back to the world's axes
    flattened[0] = engine::Vector4(0.f);
    flattened[3] = engine::Vector4(2.f, 0.f, -3.f, 1.f);
    placements.push_back(flattened);
    for (const Matrix4& m : placements) {
        for (const ColliderShape& shape : shapes) {
            const WorldShape placed = shape.Place(m);
            const WorldShape plain = PlainlyPlaced(shape, m);
            // This stops the test on a mismatch, since the kind decides which of the fields below
            // are worth comparing.
            ASSERT_EQ(placed.kind, plain.kind);
            ExpectSameBits(placed.center, plain.center);
            ExpectSameBits(placed.boundsMin, plain.boundsMin);
            ExpectSameBits(placed.boundsMax, plain.boundsMax);
            if (plain.kind == WorldShape::Kind::Box) {
                for (int axis = 0; axis < 3; ++axis) ExpectSameBits(placed.axes[axis], plain.axes[axis]);
                ExpectSameBits(placed.halfExtents, plain.halfExtents);
            } else {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(placed.radius),
                          std::bit_cast<std::uint32_t>(plain.radius));
                if (plain.kind == WorldShape::Kind::Capsule)
                    ExpectSameBits(placed.halfSegment, plain.halfSegment);
            }
        }
    }
}

}  // namespace
