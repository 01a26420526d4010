#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>

namespace engine::MeshShapes {
namespace {

constexpr float kPi = 3.14159265358979f;

// A point of a profile curve in the x-y half plane: distance from the axis and height.
struct ProfilePoint {
    float radius;
    float y;
};

void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, std::vector<Vector3>& out) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, std::vector<Vector3>& out) {
    Triangle(a, b, c, out);
    Triangle(a, c, d, out);
}

Vector3 AroundAxis(const ProfilePoint& p, float angle) {
    return {p.radius * std::cos(angle), p.y, p.radius * std::sin(angle)};
}

// Sweeps the profile once around the y axis. Each band between two profile
// points is a ring of planar quads; where a profile point sits on the axis the
// quad collapses into a triangle.
void Revolve(const std::vector<ProfilePoint>& profile, int segments, std::vector<Vector3>& out) {
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint& low = profile[i];
        const ProfilePoint& high = profile[i + 1];
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = 2.f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
            const Vector3 p00 = AroundAxis(low, a0), p01 = AroundAxis(low, a1);
            const Vector3 p10 = AroundAxis(high, a0), p11 = AroundAxis(high, a1);
            if (low.radius <= 0.f) {
                Triangle(p00, p11, p10, out);
            } else if (high.radius <= 0.f) {
                Triangle(p00, p01, p10, out);
            } else {
                Quad(p00, p01, p11, p10, out);
            }
        }
    }
}

// An arc of the profile about a centre at height centreY; angle 0 is the
// bottom pole and pi the top one. A capsule joins two quarter arcs whose
// centres sit apart, and its straight middle appears between them.
void AddArc(float radius, float fromAngle, float toAngle, int steps, float centreY,
            std::vector<ProfilePoint>& profile) {
    for (int i = 0; i <= steps; ++i) {
        const float angle = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
        profile.push_back({radius * std::sin(angle), centreY - radius * std::cos(angle)});
    }
}

}  // namespace

void Box(const Vector3& size, std::vector<Vector3>& out) {
    const Vector3 h = size * 0.5f;
    const Vector3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                          {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    Quad(c[0], c[1], c[2], c[3], out);  // -z
    Quad(c[4], c[5], c[6], c[7], out);  // +z
    Quad(c[0], c[4], c[7], c[3], out);  // -x
    Quad(c[1], c[5], c[6], c[2], out);  // +x
    Quad(c[0], c[1], c[5], c[4], out);  // -y
    Quad(c[3], c[2], c[6], c[7], out);  // +y
}

void Sphere(float radius, int segments, std::vector<Vector3>& out) {
    std::vector<ProfilePoint> profile;
    AddArc(radius, 0.f, kPi, std::max(2, segments / 2), 0.f, profile);
    Revolve(profile, segments, out);
}

void Cylinder(float radius, float height, int segments, std::vector<Vector3>& out) {
    const float h = height * 0.5f;
    Revolve({{0.f, -h}, {radius, -h}, {radius, h}, {0.f, h}}, segments, out);
}

void Capsule(float radius, float height, int segments, std::vector<Vector3>& out) {
    const float straight = std::max(0.f, height * 0.5f - radius);
    const int steps = std::max(2, segments / 4);
    std::vector<ProfilePoint> profile;
    AddArc(radius, 0.f, kPi * 0.5f, steps, -straight, profile);
    AddArc(radius, kPi * 0.5f, kPi, steps, straight, profile);
    Revolve(profile, segments, out);
}

void Cone(float radius, float height, int segments, std::vector<Vector3>& out) {
    const float h = height * 0.5f;
    Revolve({{0.f, -h}, {radius, -h}, {0.f, h}}, segments, out);
}

void Disc(float radius, int segments, std::vector<Vector3>& out) { Revolve({{0.f, 0.f}, {radius, 0.f}}, segments, out); }

}  // namespace engine::MeshShapes
