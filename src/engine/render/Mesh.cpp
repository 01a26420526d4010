/*
 * Turns a mesh's JSON document into flat-shaded, coloured triangles grouped by bone, and measures
 * their boxes. Mesh::FromJson checks the top-level keys and hands each primitive to ReadPrimitive,
 * which reads the values through PrimitiveReader, has MeshShapes emit bare corners into a scratch
 * list, and lets AppendTriangles place, orient and shade them into the part for that bone. The
 * Mesh constructor then computes the boxes and takes an id. Errors go through DecodeContext, which
 * holds the current field, so a field is set before the check that may fail on it. Code after a
 * Fail call relies on that call not returning.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

#include "engine/assets/FieldCodec.h"
#include "engine/render/MeshShapes.h"

namespace engine {
namespace {

enum class Shape { Box, Sphere, Cylinder, Capsule, Cone, Disc };

// The flags steer both which keys CheckKeys accepts and which values GenerateShape reads, so a row
// has to agree with what its shape's generator needs.
struct ShapeInfo {
    const char* name;
    Shape shape;
    bool hasRadius;
    bool hasHeight;
    float height;  // default
    int segments;  // default, 0 when the shape has none
};

// ReadShape returns references into this table. A new shape needs a row and the array count here,
// a case in GenerateShape, and its name in ReadShape's two messages.
constexpr std::array<ShapeInfo, 6> kShapes{{
    {"box", Shape::Box, false, false, 0.f, 0},
    {"sphere", Shape::Sphere, true, false, 0.f, 12},
    {"cylinder", Shape::Cylinder, true, true, 1.f, 12},
    {"capsule", Shape::Capsule, true, true, 2.f, 12},
    {"cone", Shape::Cone, true, true, 1.f, 12},
    {"disc", Shape::Disc, true, false, 0.f, 16},
}};

constexpr float kDefaultRadius = 0.5f;
// The message in Segments spells these limits out as text, so it has to change with them.
constexpr int kMinSegments = 3;
constexpr int kMaxSegments = 64;

// Atomic, so meshes built on different threads still get different ids; the first mesh gets 1.
std::atomic<std::uint32_t> g_nextMeshId{1};

// Lists the accepted keys for CheckKeys' message, so the conditions must mirror the ones there. A
// disc gives "shape, radius, segments, position, rotation, scale, color, bone".
std::string KeysOf(const ShapeInfo& info) {
    std::string keys = "shape, ";
    if (info.shape == Shape::Box) keys += "size, ";
    if (info.hasRadius) keys += "radius, ";
    if (info.hasHeight) keys += "height, ";
    if (info.segments > 0) keys += "segments, ";
    return keys + "position, rotation, scale, color, bone";
}

// For example 0.5 scales to 127.5 and becomes 128, while 1 scales to 255, and 255.5 truncates back
// to 255. The NaN test has to come before the casts, because converting NaN to an integer is
// undefined.
std::uint8_t ToByte(float channel) {
    // Rounds half away from zero, as lround does, without its library call
    // (every fading burst packs its colour each frame): a float below 256
    // plus one half is exact in double, so truncation rounds it correctly.
    const float scaled = std::clamp(channel, 0.f, 1.f) * 255.f;
    if (!(scaled >= 0.f)) return 0;  // NaN, which clamp lets through
    return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5));
}

// Reads one primitive's keys, failing on anything the shape does not take so
// that a misspelt key never silently does nothing.
class PrimitiveReader {
public:
    PrimitiveReader(const Json& json, DecodeContext& context, const std::string& field)
        : _json(json), _context(context), _field(field) {}

    const ShapeInfo& ReadShape() {
        const auto shape = _json.find("shape");
        Focus("shape");
        if (shape == _json.end()) _context.Fail("a \"shape\": box, sphere, cylinder, capsule, cone or disc");
        for (const ShapeInfo& info : kShapes) {
            if (shape->is_string() && shape->get<std::string>() == info.name) return info;
        }
        _context.Fail("one of box, sphere, cylinder, capsule, cone or disc", *shape);
    }

    // Goes by the key alone, before the shape's values are read, so a "radius" on a box is
    // reported even when its value would be valid.
    void CheckKeys(const ShapeInfo& info) {
        for (const auto& [key, value] : _json.items()) {
            const bool common = key == "shape" || key == "position" || key == "rotation" || key == "scale" ||
                                key == "color" || key == "bone";
            const bool taken = common || (key == "size" && info.shape == Shape::Box) ||
                               (key == "radius" && info.hasRadius) || (key == "height" && info.hasHeight) ||
                               (key == "segments" && info.segments > 0);
            if (!taken) Fail(key, "not a key of a " + std::string(info.name) + " (it takes " + KeysOf(info) + ")");
        }
    }

    float Positive(const char* key, float fallback) {
        const auto value = _json.find(key);
        if (value == _json.end()) return fallback;
        Focus(key);
        // The comparison is made on the float, so a number too small for a float counts as zero
        // and is refused. The type test comes first because get<float> throws on a string.
        if (!value->is_number() || !(value->get<float>() > 0.f)) _context.Fail("a positive number", *value);
        return value->get<float>();
    }

    int Segments(int fallback) {
        const auto value = _json.find("segments");
        if (value == _json.end()) return fallback;
        Focus("segments");
        // Asks for an integer in the JSON itself: 12 passes, 12.0 does not.
        if (!value->is_number_integer() || value->get<int>() < kMinSegments || value->get<int>() > kMaxSegments) {
            _context.Fail("a whole number from 3 to 64", *value);
        }
        return value->get<int>();
    }

    Vector3 Size() {
        const auto value = _json.find("size");
        if (value == _json.end()) return Vector3(1.f);
        Focus("size");
        Vector3 size;
        // Fills the vector as an array of three floats, which relies on x, y and z lying next to
        // each other.
        ReadNumbers(*value, _context, &size.x, 3);
        if (!(size.x > 0.f && size.y > 0.f && size.z > 0.f)) _context.Fail("three positive lengths", *value);
        return size;
    }

    Vector3 Vector(const char* key, Vector3 fallback) {
        const auto value = _json.find(key);
        if (value == _json.end()) return fallback;
        Focus(key);
        Vector3 v;
        ReadNumbers(*value, _context, &v.x, 3);
        return v;
    }

    std::uint32_t Color() {
        const auto value = _json.find("color");
        if (value == _json.end()) return 0xFFFFFFFFu;
        Focus("color");
        // Qualified because inside this class the method Color hides the type of the same name.
        const engine::Color c = DecodeColor(*value, _context);
        return PackColor(c.r, c.g, c.b, c.a);
    }

    std::string Bone() {
        const auto value = _json.find("bone");
        if (value == _json.end()) return {};
        Focus("bone");
        if (!value->is_string()) _context.Fail("a child path of the joint the shape follows", *value);
        return value->get<std::string>();
    }

    void Focus(std::string_view key) { _context.SetField(_field + "." + std::string(key)); }
    [[noreturn]] void Fail(std::string_view key, std::string_view expected) {
        Focus(key);
        _context.Fail(expected);
    }

private:
    // Held by reference, field name included, so all three must outlive the reader; ReadPrimitive
    // keeps it only for the length of one call.
    const Json& _json;
    DecodeContext& _context;
    const std::string& _field;
};

// A parameter the shape lacks stays 0 and is not read.
void GenerateShape(const ShapeInfo& info, PrimitiveReader& reader, std::vector<Vector3>& out) {
    const float radius = info.hasRadius ? reader.Positive("radius", kDefaultRadius) : 0.f;
    const float height = info.hasHeight ? reader.Positive("height", info.height) : 0.f;
    const int segments = info.segments > 0 ? reader.Segments(info.segments) : 0;
    switch (info.shape) {
        case Shape::Box: MeshShapes::Box(reader.Size(), out); break;
        case Shape::Sphere: MeshShapes::Sphere(radius, segments, out); break;
        case Shape::Cylinder: MeshShapes::Cylinder(radius, height, segments, out); break;
        case Shape::Capsule:
            // With radius 0.5 the height must be at least 1; exactly 1 gives a sphere.
            // MeshShapes::Capsule clamps a negative straight part to 0, so a height of 0.8 would
            // otherwise silently come out as 1.
            if (height < 2.f * radius) reader.Fail("height", "expected a capsule height of at least twice its radius");
            MeshShapes::Capsule(radius, height, segments, out);
            break;
        case Shape::Cone: MeshShapes::Cone(radius, height, segments, out); break;
        case Shape::Disc: MeshShapes::Disc(radius, segments, out); break;
    }
}

// Places the shape's triangles, turns each one outward and gives it its face normal.
void AppendTriangles(const std::vector<Vector3>& corners, const Matrix4& placement, bool flatUp, std::uint32_t color,
                     std::vector<MeshVertex>& out) {
    // The placed origin of the shape. The solids are convex and centred on it, so the direction
    // from here to a triangle's middle points outward.
    const Vector3 centre = Vector3(placement[3]);
    // A disc's triangles lie in one plane with its centre, so that direction cannot tell their
    // sides apart; the placed +y is used instead. The inverse transpose keeps it perpendicular to
    // the disc under uneven scale, and exists because ReadPrimitive refuses zero scales. Only its
    // sign against the normal matters, so it isn't normalised.
    const Vector3 up = glm::transpose(glm::inverse(glm::mat3(placement))) * Vector3(0.f, 1.f, 0.f);
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        Vector3 a = Vector3(placement * Vector4(corners[i], 1.f));
        Vector3 b = Vector3(placement * Vector4(corners[i + 1], 1.f));
        Vector3 c = Vector3(placement * Vector4(corners[i + 2], 1.f));
        Vector3 normal = glm::cross(b - a, c - a);
        const float length = glm::length(normal);
        // The length is twice the triangle's area; dividing by zero here would put NaN into the
        // normal.
        if (length < 1e-10f) continue;  // a collapsed sliver at a pole or a flat band
        normal /= length;
        const Vector3 outward = flatUp ? up : (a + b + c) / 3.f - centre;
        // Tested after placement, so a mirroring negative scale is corrected too. Swapping two
        // corners reverses the winding, and the normal is negated to match.
        if (glm::dot(normal, outward) < 0.f) {
            std::swap(b, c);
            normal = -normal;
        }
        out.push_back({a, normal, color});
        out.push_back({b, normal, color});
        out.push_back({c, normal, color});
    }
}

MeshMaterial ReadMaterial(const Json& document, DecodeContext& context) {
    const auto material = document.find("material");
    if (material == document.end()) return MeshMaterial::Lit;
    context.SetField("material");
    // A value that is not a string compares unequal to both names and so reaches the failure
    // below.
    if (*material == "lit") return MeshMaterial::Lit;
    if (*material == "unlit") return MeshMaterial::Unlit;
    context.Fail("\"lit\" or \"unlit\"", *material);
}

// Appending keeps the parts in order of first appearance. The reference holds only until the next
// part is added, since the vector may then move its elements.
Mesh::Part& PartFor(const std::string& bone, std::vector<Mesh::Part>& parts) {
    for (Mesh::Part& part : parts) {
        if (part.bone == bone) return part;
    }
    parts.push_back({bone, {}, {}});
    return parts.back();
}

void ReadPrimitive(const Json& json, DecodeContext& context, const std::string& field, std::vector<Mesh::Part>& parts,
                   std::vector<Vector3>& scratch) {
    context.SetField(field);
    if (!json.is_object()) context.Fail("a primitive: an object with a \"shape\"", json);
    PrimitiveReader reader(json, context, field);
    const ShapeInfo& info = reader.ReadShape();
    reader.CheckKeys(info);
    // The list is shared by all primitives to reuse its memory; without clearing, the previous
    // shape's triangles would be added again.
    scratch.clear();
    GenerateShape(info, reader, scratch);
    const Vector3 position = reader.Vector("position", Vector3(0.f));
    const Vector3 rotation = reader.Vector("rotation", Vector3(0.f));
    const Vector3 scale = reader.Vector("scale", Vector3(1.f));
    if (scale.x == 0.f || scale.y == 0.f || scale.z == 0.f) reader.Fail("scale", "expected a scale without zeros");
    const std::uint32_t color = reader.Color();
    // Applies right to left: scale, rotation, then translation. Unrotated, a corner at x 0.5 with
    // scale 2 and position 3 lands at 4.
    const Matrix4 placement = glm::translate(Matrix4(1.f), position) *
                              glm::mat4_cast(Rotation::Euler(rotation)) * glm::scale(Matrix4(1.f), scale);
    AppendTriangles(scratch, placement, info.shape == Shape::Disc, color, PartFor(reader.Bone(), parts).vertices);
}

}  // namespace

void Bounds::Add(const Vector3& point) {
    // The first point replaces both corners; otherwise the default zeros would stretch the box to
    // the origin.
    if (empty) {
        min = max = point;
        empty = false;
        return;
    }
    min = glm::min(min, point);
    max = glm::max(max, point);
}

void Bounds::Add(const Bounds& other) {
    if (other.empty) return;
    Add(other.min);
    Add(other.max);
}

// Expects an affine matrix, as w is dropped. A quarter turn about z takes half-sizes (1, 2, 3) to
// (2, 1, 3). At other angles the result encloses the turned box but can be larger than its
// contents need.
Bounds Bounds::Transformed(const Matrix4& matrix) const {
    if (empty) return *this;
    // The box of a transformed box: centre moves, extents gather |m| per axis.
    const Vector3 centre = Vector3(matrix * Vector4(Center(), 1.f));
    const Vector3 e = Extents();
    const glm::mat3 m(matrix);
    const Vector3 extents = glm::abs(m[0]) * e.x + glm::abs(m[1]) * e.y + glm::abs(m[2]) * e.z;
    Bounds out;
    out.Add(centre - extents);
    out.Add(centre + extents);
    return out;
}

// Each byte is widened before its shift, so alpha never lands in a signed int's top bit. Opaque
// red packs to 0xFF0000FF.
std::uint32_t PackColor(float r, float g, float b, float a) {
    return static_cast<std::uint32_t>(ToByte(r)) | static_cast<std::uint32_t>(ToByte(g)) << 8 |
           static_cast<std::uint32_t>(ToByte(b)) << 16 | static_cast<std::uint32_t>(ToByte(a)) << 24;
}

std::unique_ptr<Mesh> Mesh::FromJson(const Json& document, DecodeContext& context) {
    if (!document.is_object()) context.Fail("a mesh: an object with a list of \"primitives\"", document);
    for (const auto& [key, value] : document.items()) {
        if (key != "primitives" && key != "material") {
            context.SetField(key);
            context.Fail("a key of a mesh (\"primitives\" or \"material\")");
        }
    }
    const MeshMaterial material = ReadMaterial(document, context);
    context.SetField("primitives");
    const auto primitives = document.find("primitives");
    if (primitives == document.end() || !primitives->is_array() || primitives->empty()) {
        // A missing list is reported as a null value, because the end iterator must not be
        // dereferenced.
        context.Fail("a list of at least one primitive", primitives == document.end() ? Json() : *primitives);
    }
    std::vector<Part> parts;
    std::vector<Vector3> scratch;
    for (std::size_t i = 0; i < primitives->size(); ++i) {
        ReadPrimitive((*primitives)[i], context, "primitives[" + std::to_string(i) + "]", parts, scratch);
    }
    context.SetField("");
    return std::make_unique<Mesh>(context.File(), material, std::move(parts));
}

Mesh::Mesh(std::string name, MeshMaterial material, std::vector<Part> parts)
    : _name(std::move(name)), _material(material), _parts(std::move(parts)), _id(g_nextMeshId++) {
    for (Part& part : _parts) {
        // Adds to whatever box the part arrives with. A part without vertices keeps an empty box,
        // which the total then skips.
        for (const MeshVertex& vertex : part.vertices) part.bounds.Add(vertex.position);
        _bounds.Add(part.bounds);
    }
}

std::size_t Mesh::VertexCount() const {
    std::size_t count = 0;
    for (const Part& part : _parts) count += part.vertices.size();
    return count;
}

}  // namespace engine
