#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DecodeContext.h"
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box; empty until something is added to it.
struct Bounds {
    Vector3 min{0.f};
    Vector3 max{0.f};
    bool empty = true;

    void Add(const Vector3& point);
    void Add(const Bounds& other);
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Extents() const { return (max - min) * 0.5f; }
    // The box seen through `matrix`, boxed again.
    Bounds Transformed(const Matrix4& matrix) const;
};

// One corner of a flat-shaded triangle: every triangle has its own three
// vertices, so the normal is the face's.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    std::uint32_t color;  // RGBA8, red in the lowest byte
};

enum class MeshMaterial : std::uint8_t { Lit, Unlit };

// A designer-made model built from simple shapes, loaded by resource path
// (AssetStore::Load<Mesh>("Character/Body01")). Built once at load into
// flat-shaded triangles with per-vertex colour.
//
// File form:
//   { "material": "lit",                 // optional: "lit" (default) or "unlit" (effects)
//     "primitives": [
//       { "shape": "box", "size": [0.3, 0.5, 0.2] },
//       { "shape": "capsule", "radius": 0.06, "height": 0.45, "segments": 6,
//         "position": [0, -0.22, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//         "color": "#F2D3B1", "bone": "Hips/Spine/ArmL" } ] }
// Shapes, each centred on its origin with its axis along y:
//   box      "size" [x, y, z] full lengths (default [1, 1, 1])
//   sphere   "radius" (0.5), "segments" (12) around; half as many rings
//   cylinder "radius" (0.5), "height" (1), "segments" (12); capped
//   capsule  "radius" (0.5), "height" (2) end to end, at least twice the radius; "segments" (12)
//   cone     "radius" (0.5), "height" (1), "segments" (12); base down, tip up
//   disc     "radius" (0.5), "segments" (16); flat in x-z, facing up
// "segments" is a whole number from 3 to 64; a stick-man reads well at 6.
// "position", "rotation" (Euler degrees) and "scale" place the shape; "color"
// is "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] (default white).
// "bone" is a child path relative to the skinned renderer's object: the shape
// is then placed in that joint's space and follows it. Shapes without a bone
// follow the renderer's own object. A plain MeshRenderer ignores bones.
class Mesh {
public:
    // The triangles that follow one joint ("" for the renderer's object).
    struct Part {
        std::string bone;
        std::vector<MeshVertex> vertices;
        Bounds bounds;
    };

    // Throws a ContentError naming the file, the field and what was expected.
    static std::unique_ptr<Mesh> FromJson(const Json& document, DecodeContext& context);

    Mesh(std::string name, MeshMaterial material, std::vector<Part> parts);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // The file it came from, for error messages.
    const std::string& Name() const { return _name; }
    MeshMaterial Material() const { return _material; }
    // In the order their bones first appear in the file.
    const std::vector<Part>& Parts() const { return _parts; }
    // All parts together, each in its own space (as if every joint sat at the origin).
    const Bounds& LocalBounds() const { return _bounds; }
    std::size_t VertexCount() const;
    // Unique for the whole run, never reused: the renderer keys its batches by it.
    std::uint32_t Id() const { return _id; }

private:
    std::string _name;
    MeshMaterial _material;
    std::vector<Part> _parts;
    Bounds _bounds;
    std::uint32_t _id;
};

// Packs a colour into RGBA8 (red in the lowest byte), clamping to [0, 1].
std::uint32_t PackColor(float r, float g, float b, float a);

}  // namespace engine
