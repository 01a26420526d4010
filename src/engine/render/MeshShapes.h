#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine::MeshShapes {

// The triangles of each shape, three corners each, centred on the origin with
// the axis along y. Winding is left to the caller, which turns every triangle
// to face outward (all shapes are convex), so generators only need the corners.
void Box(const Vector3& size, std::vector<Vector3>& out);
void Sphere(float radius, int segments, std::vector<Vector3>& out);
void Cylinder(float radius, float height, int segments, std::vector<Vector3>& out);
void Capsule(float radius, float height, int segments, std::vector<Vector3>& out);
void Cone(float radius, float height, int segments, std::vector<Vector3>& out);
void Disc(float radius, int segments, std::vector<Vector3>& out);

}  // namespace engine::MeshShapes
