#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/ColliderShape.h"

namespace {

using engine::ColliderShape;
using engine::Matrix4;
using engine::Vector3;

// Matrices whose axes have lengths that round differently in float: turned,
// scaled unevenly and skewed, as a scaled parent under a turned child makes.
std::vector<Matrix4> Placements() {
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

}  // namespace
