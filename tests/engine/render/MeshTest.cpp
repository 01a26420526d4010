/*
 * Checks that meshes built from JSON have the right geometry, colours, grouping and error
 * messages. Most tests go through `Build`, which decodes a JSON text without any file, and
 * `BuildError`, which turns a refusal into its message. Vertices come as a flat list, three to a
 * triangle with no index buffer, and the geometry checks walk it in steps of three. The last test
 * loads meshes through the asset store instead, to cover caching and the reporting of a broken
 * file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Errors.h"
#include "engine/render/Mesh.h"
#include "support/EngineFixture.h"

namespace {

using engine::Json;
using engine::Vector3;

std::unique_ptr<engine::Mesh> Build(const char* text) {
    // The path is only a label here, since the text comes from the argument; the error test
    // expects to find it in each message.
    engine::DecodeContext context("content/Test/Shape.json", false);
    return engine::Mesh::FromJson(Json::parse(text), context);
}

// Returns the message of a ContentError. A text that builds gives "no error", which holds none of
// the expected words, so the caller's checks fail and print it. Other exceptions pass through and
// fail the test.
std::string BuildError(const char* text) {
    try {
        Build(text);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "no error";
}

// Sum of area-weighted normals: zero for a closed surface, so a missing or
// doubled face shows up.
Vector3 NetArea(const engine::Mesh::Part& part) {
    // Half the cross product of two edges is a vector as long as the triangle's area, pointing
    // along its normal. Over a closed surface these cancel; a unit box lacking one side would
    // leave a sum of length 1.
    Vector3 sum(0.f);
    for (std::size_t i = 0; i < part.vertices.size(); i += 3) {
        const Vector3& a = part.vertices[i].position;
        sum += glm::cross(part.vertices[i + 1].position - a, part.vertices[i + 2].position - a) * 0.5f;
    }
    return sum;
}

TEST(MeshTest, EveryShapeIsClosedFacesOutwardAndHasItsSize) {
    struct Case {
        const char* json;
        // Half sizes: a box of 1 by 2 by 3 has extents 0.5, 1 and 1.5. A capsule's height includes
        // its round ends, so height 3 gives 1.5, and height 1 with radius 0.5 is as tall as it is
        // wide.
        Vector3 extents;
        // False for the disc, which is a single flat face: its areas cannot cancel, and it is
        // checked against straight up instead.
        bool closed;
    };
    const std::vector<Case> cases = {
        {R"({"primitives": [{"shape": "box", "size": [1, 2, 3]}]})", {0.5f, 1.f, 1.5f}, true},
        {R"({"primitives": [{"shape": "sphere", "radius": 2, "segments": 8}]})", {2.f, 2.f, 2.f}, true},
        {R"({"primitives": [{"shape": "cylinder", "radius": 1, "height": 4}]})", {1.f, 2.f, 1.f}, true},
        {R"({"primitives": [{"shape": "capsule", "radius": 0.5, "height": 3, "segments": 8}]})",
         {0.5f, 1.5f, 0.5f}, true},
        {R"({"primitives": [{"shape": "capsule", "radius": 0.5, "height": 1}]})", {0.5f, 0.5f, 0.5f}, true},
        {R"({"primitives": [{"shape": "cone", "radius": 1, "height": 2, "segments": 4}]})", {1.f, 1.f, 1.f}, true},
        {R"({"primitives": [{"shape": "disc", "radius": 1.5}]})", {1.5f, 0.f, 1.5f}, false},
    };
    // Segment counts are multiples of four so that corners lie on the axes.
    for (const Case& c : cases) {
        const auto mesh = Build(c.json);
        ASSERT_EQ(mesh->Parts().size(), 1u) << c.json;
        const engine::Mesh::Part& part = mesh->Parts()[0];
        ASSERT_GT(part.vertices.size(), 0u);
        EXPECT_EQ(part.vertices.size() % 3, 0u);
        for (std::size_t i = 0; i < part.vertices.size(); i += 3) {
            const Vector3 centroid =
                (part.vertices[i].position + part.vertices[i + 1].position + part.vertices[i + 2].position) / 3.f;
            const Vector3& normal = part.vertices[i].normal;
            EXPECT_NEAR(glm::length(normal), 1.f, 1e-4f);
            // The closed shapes are convex and lie around the origin, so the direction from the
            // origin to a triangle's centre points outward. The disc lies in the plane y = 0,
            // where that direction is at right angles to the normal and would tell nothing.
            const Vector3 outward = c.closed ? centroid : Vector3(0, 1, 0);
            ASSERT_GT(glm::dot(normal, outward), 0.f) << c.json << " triangle " << i / 3;
            // The normal is the face's, and the corners wind counter-clockwise around it.
            const Vector3 winding = glm::cross(part.vertices[i + 1].position - part.vertices[i].position,
                                               part.vertices[i + 2].position - part.vertices[i].position);
            ASSERT_GT(glm::dot(winding, normal), 0.f) << c.json;
        }
        if (c.closed) {
            // The triangle checks above cannot notice a face that is missing or doubled; this sum
            // can.
            EXPECT_LT(glm::length(NetArea(part)), 1e-3f) << c.json;
        }
        const Vector3 extents = mesh->LocalBounds().Extents();
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(extents[axis], c.extents[axis], 1e-3f) << c.json;
    }
}

TEST(MeshTest, PlacementMovesTurnsAndScalesEachShapeAndMirrorsStayOutward) {
    const auto mesh = Build(R"({"primitives": [
        {"shape": "box", "size": [1, 1, 3], "position": [10, 0, 0], "rotation": [0, 90, 0]},
        {"shape": "box", "scale": [-1, 1, 1], "position": [10, 5, 0]}]})");
    const engine::Bounds& bounds = mesh->LocalBounds();
    // Turned by 90 degrees about y, the side of length 3 reaches 1.5 either way from x = 10, which
    // gives 8.5 and 11.5. The top comes from the second box: 5 + 0.5 = 5.5.
    EXPECT_NEAR(bounds.min.x, 8.5f, 1e-4f);  // the long side now lies along x
    EXPECT_NEAR(bounds.max.x, 11.5f, 1e-4f);
    EXPECT_NEAR(bounds.max.z, 0.5f, 1e-4f);
    EXPECT_NEAR(bounds.max.y, 5.5f, 1e-4f);
    const auto& vertices = mesh->Parts()[0].vertices;
    // A box has 6 sides of 2 triangles, 36 vertices, so the mirrored second box starts at 36. A
    // scale of -1 on one axis reverses the winding, and the normals must still point away from
    // that box's centre at (10, 5, 0).
    for (std::size_t i = 36; i < vertices.size(); i += 3) {
        const Vector3 centroid = (vertices[i].position + vertices[i + 1].position + vertices[i + 2].position) / 3.f;
        EXPECT_GT(glm::dot(vertices[i].normal, centroid - Vector3(10, 5, 0)), 0.f);
    }
}

TEST(MeshTest, ShapesAreGroupedByBoneInTheOrderTheBonesFirstAppear) {
    const auto mesh = Build(R"({"material": "unlit", "primitives": [
        {"shape": "box", "bone": "Hips/Spine", "color": "#FF0000"},
        {"shape": "box"},
        {"shape": "sphere", "bone": "Hips/Spine", "color": [0, 0, 1, 0.5]}]})");
    ASSERT_EQ(mesh->Parts().size(), 2u);
    EXPECT_EQ(mesh->Parts()[0].bone, "Hips/Spine");
    EXPECT_EQ(mesh->Parts()[1].bone, "");
    EXPECT_EQ(mesh->Material(), engine::MeshMaterial::Unlit);
    const auto& spine = mesh->Parts()[0].vertices;
    // The red box and the blue sphere share one part although a shape without a bone stands
    // between them. The first vertex belongs to the box and the last to the sphere, so shapes keep
    // their order within a part.
    EXPECT_EQ(spine.front().color, engine::PackColor(1, 0, 0, 1));
    EXPECT_EQ(spine.back().color, engine::PackColor(0, 0, 1, 0.5f));
    // A shape that names no colour is opaque white.
    EXPECT_EQ(mesh->Parts()[1].vertices.front().color, 0xFFFFFFFFu);
    // The other part is a single box, hence 36.
    EXPECT_EQ(mesh->VertexCount(), spine.size() + 36u);
    EXPECT_NE(Build(R"({"primitives": [{"shape": "box"}]})")->Id(), mesh->Id());
}

TEST(MeshTest, PackedChannelsRoundHalfAwayFromZeroAndClampToABytesRange) {
    // Every byte's rounding edge, a few floats either side of it, against lround.
    for (int k = 0; k < 256; ++k) {
        // The edge between byte k and k + 1. At k = 255 it lies above the range, so the clamp is
        // covered too.
        float below = static_cast<float>(k) + 0.5f;
        float above = below;
        // The first step tests the edge itself, as both values start there; the other three move
        // one float further out on each side.
        for (int step = 0; step < 4; ++step) {
            for (const float scaled : {below, above}) {
                const float channel = scaled / 255.f;
                // Worked out from the same rounded `channel`, since dividing by 255 and
                // multiplying back need not return `scaled` exactly.
                const long expected = std::lround(std::clamp(channel, 0.f, 1.f) * 255.f);
                // With the other channels at zero the whole value equals the first byte, so the
                // first channel must sit in the lowest eight bits.
                ASSERT_EQ(engine::PackColor(channel, 0, 0, 0), static_cast<std::uint32_t>(expected & 0xFF))
                    << "channel " << channel;
            }
            below = std::nextafter(below, 0.f);
            above = std::nextafter(above, 512.f);
        }
    }
    struct Case {
        float channel;
        std::uint32_t byte;
    };
    const Case cases[] = {{-1.f, 0}, {0.f, 0}, {1.f, 255}, {2.f, 255}, {std::nanf(""), 0},
                          {std::numeric_limits<float>::infinity(), 255}};
    for (const Case& c : cases) {
        // Multiplying by 0x01010101 repeats the byte in all four places: 255 becomes 0xFFFFFFFF.
        EXPECT_EQ(engine::PackColor(c.channel, c.channel, c.channel, c.channel), c.byte * 0x01010101u) << c.channel;
    }
}

TEST(MeshTest, BadContentNamesTheFieldAndWhatWasExpected) {
    struct Case {
        const char* json;
        // Pieces that must all appear in the message, in any order: usually the field's path, with
        // the index of the primitive counted from 0, and words on what was expected.
        std::vector<const char*> mentions;
    };
    const std::vector<Case> cases = {
        {R"({"primitives": [{"shape": "pyramid"}]})", {"primitives[0].shape", "one of box, sphere", "pyramid"}},
        {R"({"primitives": [{"size": [1, 1, 1]}]})", {"primitives[0].shape", "\"shape\""}},
        {R"({"primitives": [{"shape": "box"}, {"shape": "box", "radius": 1}]})",
         {"primitives[1].radius", "not a key of a box", "size"}},
        {R"({"primitives": [{"shape": "sphere", "colour": "#FFFFFF"}]})", {"primitives[0].colour", "sphere"}},
        {R"({"primitives": [{"shape": "cylinder", "height": 0}]})", {"primitives[0].height", "positive number"}},
        {R"({"primitives": [{"shape": "box", "size": [1, -1, 1]}]})", {"primitives[0].size", "positive"}},
        {R"({"primitives": [{"shape": "sphere", "segments": 2}]})", {"primitives[0].segments", "3 to 64"}},
        {R"({"primitives": [{"shape": "cone", "segments": 6.5}]})", {"primitives[0].segments", "whole number"}},
        {R"({"primitives": [{"shape": "capsule", "radius": 1, "height": 1}]})",
         {"primitives[0].height", "twice its radius"}},
        {R"({"primitives": [{"shape": "box", "color": "red"}]})", {"primitives[0].color", "colour"}},
        {R"({"primitives": [{"shape": "box", "position": [1, 2]}]})", {"primitives[0].position", "3 numbers"}},
        {R"({"primitives": [{"shape": "box", "scale": [1, 0, 1]}]})", {"primitives[0].scale", "without zeros"}},
        {R"({"primitives": [{"shape": "box", "bone": 3}]})", {"primitives[0].bone", "child path"}},
        {R"({"primitives": [7]})", {"primitives[0]", "a primitive"}},
        {R"({"primitives": []})", {"primitives", "at least one primitive"}},
        {R"({"shapes": []})", {"shapes", "a key of a mesh"}},
        {R"({"material": "shiny", "primitives": [{"shape": "box"}]})", {"material", "\"lit\" or \"unlit\""}},
        {R"([1, 2])", {"a mesh"}},
    };
    // Each text holds one mistake. The capsule of radius 1 and height 1 is refused because its
    // ends alone need a height of 2; exactly twice the radius is allowed, as the shape test shows.
    for (const Case& c : cases) {
        const std::string error = BuildError(c.json);
        EXPECT_NE(error.find("content/Test/Shape.json"), std::string::npos) << error;
        for (const char* mention : c.mentions) EXPECT_NE(error.find(mention), std::string::npos) << error;
    }
}

class MeshAssetTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseContent(Fixture("render"));
    }
};

TEST_F(MeshAssetTest, MeshesLoadOnceByResourcePathAndBrokenOnesReportTheirFile) {
    const engine::Mesh* crate = engine::AssetStore::Load<engine::Mesh>("Render/Crate");
    ASSERT_NE(crate, nullptr);
    // The same pointer, not just an equal mesh: the second load must return the one already built.
    EXPECT_EQ(crate, engine::AssetStore::Load<engine::Mesh>("Render/Crate"));
    EXPECT_EQ(crate->Name(), "content/Render/Crate.json");
    EXPECT_NEAR(crate->LocalBounds().min.y, 0.f, 1e-5f);

    engine::ErrorReport::SetQuiet(true);
    EXPECT_EQ(engine::AssetStore::Load<engine::Mesh>("Render/BadCrate"), nullptr);
    // A broken mesh comes back as null and leaves exactly one report, instead of an exception
    // reaching the caller.
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1);
    const std::string& error = engine::ErrorReport::LastError();
    // The message gives the file first, then the field, here in the second primitive.
    EXPECT_NE(error.find("content/Render/BadCrate.json: field 'primitives[1].radius'"), std::string::npos) << error;
}

}  // namespace
