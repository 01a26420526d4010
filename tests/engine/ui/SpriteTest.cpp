/*
 * Turns short JSON descriptions into sprites and reads single pixels back to check shape, colour,
 * alpha and row order. The handwritten descriptions go through Build, which passes them straight
 * to the loader; At then picks a pixel out of the RGBA bytes. Bad descriptions have to throw a
 * ContentError that says enough to find the mistake. The last test goes through the asset store
 * instead and loads the game's own sprite files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Errors.h"
#include "engine/render/Sprite.h"
#include "engine/ui/sprite/SpriteLoader.h"
#include "support/EngineFixture.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

// Pixels are stored row by row, four bytes each, so in a 64-wide sprite (9, 9) starts at byte (9 *
// 64 + 9) * 4 = 2340. Nothing is range-checked: x and y must lie inside the sprite.
Rgba At(const engine::Sprite& sprite, int x, int y) {
    const auto* p = &sprite.Pixels()[(static_cast<std::size_t>(y) * sprite.Width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::unique_ptr<engine::Sprite> Build(const char* json) {
    // This path is the one the error messages have to quote; the description itself comes from the
    // argument.
    engine::DecodeContext context("content/UI/Sprites/Test.json", false);
    return engine::SpriteLoader::Load(engine::Json::parse(json), context);
}

class SpriteTest : public testing_support::EngineFixture {};

TEST_F(SpriteTest, ACircleIsOpaqueInTheMiddleClearInTheCornersAndSoftAtItsEdge) {
    const auto circle = Build(R"({ "kind": "circle", "size": 64, "color": "#FF8000" })");
    ASSERT_EQ(circle->Width(), 64);
    ASSERT_EQ(circle->Height(), 64);
    EXPECT_EQ(At(*circle, 32, 32).a, 255);
    // Hex 80 is 128, so the colour's green byte comes through unscaled.
    EXPECT_EQ(At(*circle, 32, 32).g, 128);
    EXPECT_EQ(At(*circle, 0, 0).a, 0);
    EXPECT_EQ(At(*circle, 63, 63).a, 0);
    // The rim at 45 degrees falls inside a pixel: neither in nor out.
    const int rim = At(*circle, 9, 9).a;
    // With radius 32 about (32, 32) the rim crosses the diagonal at 32 - 32 * 0.707, about 9.4,
    // which is inside pixel 9.
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 255);
}

TEST_F(SpriteTest, TheGenericKindsFillTheirSpriteAsTheScreensExpect) {
    const auto panel = Build(R"({ "kind": "roundedRect", "size": [96, 64], "radius": 24 })");
    // The description gives no border: it follows from the radius, so that stretching leaves the
    // rounded corners alone.
    EXPECT_EQ(panel->Border(), engine::Vector4(24.f));
    EXPECT_EQ(At(*panel, 0, 0).a, 0);
    // Row 32 lies between the corner roundings, which end at 24 and begin again at 64 - 24 = 40,
    // so the panel reaches the very edge there. Column 48 does the same for the top row.
    EXPECT_EQ(At(*panel, 0, 32).a, 255);
    EXPECT_EQ(At(*panel, 48, 63).a, 255);

    const auto ring = Build(R"({ "kind": "ring", "size": 100, "thickness": 10 })");
    // The band runs from radius 40 to 50. Row 95 is about 45 from the centre and falls in it; row
    // 85 is about 35 away, in the hole.
    EXPECT_EQ(At(*ring, 50, 50).a, 0);
    EXPECT_EQ(At(*ring, 50, 95).a, 255);
    EXPECT_EQ(At(*ring, 50, 85).a, 0);

    const auto glow = Build(R"({ "kind": "glow", "size": 100 })");
    EXPECT_GT(At(*glow, 50, 50).a, 245);
    // Column 75 is half way from the centre to the edge, where about half the alpha should be
    // left.
    EXPECT_NEAR(At(*glow, 75, 50).a, 128, 8);
    EXPECT_LT(At(*glow, 50, 99).a, 5);
    EXPECT_EQ(At(*glow, 99, 99).a, 0);

    // Colours given as an array are fractions, not bytes: 0.5 * 255 = 127.5 is rounded up to 128.
    // Pixel (1, 2) is the last one of a 2 by 3 sprite.
    const auto flat = Build(R"({ "kind": "flat", "size": [2, 3], "color": [0, 0, 1, 0.5] })");
    EXPECT_EQ(At(*flat, 1, 2).b, 255);
    EXPECT_EQ(At(*flat, 1, 2).a, 128);
}

TEST_F(SpriteTest, APictureLaysItsShapesInOrderWithRowsFromTheBottomUp) {
    const auto picture = Build(R"({ "kind": "picture", "size": [40, 40], "shapes": [
        { "shape": "polygon", "points": [[0, 0], [20, 0], [0, 20]], "color": "#FF0000" },
        { "shape": "roundedRect", "min": [30, 30], "max": [40, 40], "color": "#00FF00" },
        { "shape": "line", "from": [0, 38], "to": [40, 38], "thickness": 2, "color": "#0000FF" } ] })");
    // The triangle sits in the bottom-left corner: the first rows of pixels.
    EXPECT_EQ(At(*picture, 2, 2).r, 255);
    EXPECT_EQ(At(*picture, 2, 2).a, 255);
    // A line of thickness 2 along y = 38 covers 37 to 39, so row 37 is its lower half.
    EXPECT_EQ(At(*picture, 2, 37).a, 255);
    EXPECT_EQ(At(*picture, 2, 37).b, 255);
    // The triangle's long side is x + y = 20, and this pixel lies well beyond it, where nothing
    // was drawn.
    EXPECT_EQ(At(*picture, 18, 18).a, 0);
    // The line was drawn after the square and covers it.
    EXPECT_EQ(At(*picture, 35, 38).b, 255);
    EXPECT_EQ(At(*picture, 35, 38).g, 0);
    // Row 33 is inside the square but below the line, so the square's green still shows.
    EXPECT_EQ(At(*picture, 35, 33).g, 255);
}

TEST_F(SpriteTest, BadDescriptionsNameTheFieldAndWhatWasExpected) {
    struct Case {
        const char* json;
        std::vector<std::string> mentions;
    };
    // The mentions are fragments, so the wording around them may change. A border of 5 fails on an
    // 8x8 sprite because two of them need 10. In the case with an empty first shape the second is
    // bad as well, and the error has to name the first.
    const std::vector<Case> cases = {
        {R"([1, 2])", {"an object describing a sprite"}},
        {R"({ "size": 8 })", {"field 'kind'", "missing"}},
        {R"({ "kind": "star", "size": 8 })", {"field 'kind'", "a sprite kind", "\"star\""}},
        {R"({ "kind": "circle" })", {"field 'size'", "missing"}},
        {R"({ "kind": "circle", "size": [8] })", {"field 'size'", "[width, height]"}},
        {R"({ "kind": "circle", "size": 5000 })", {"field 'size'", "1 to 2048"}},
        {R"({ "kind": "circle", "size": 8, "radius": 2 })",
         {"field 'radius'", "not a key of a circle sprite"}},
        {R"({ "kind": "ring", "size": 8 })", {"field 'thickness'", "missing"}},
        {R"({ "kind": "roundedRect", "size": 8, "radius": -1 })", {"field 'radius'", "at least 0"}},
        {R"({ "kind": "circle", "size": 8, "color": "red" })", {"field 'color'", "a colour"}},
        {R"({ "kind": "flat", "size": 8, "border": 5 })", {"field 'border'", "fits inside", "8x8"}},
        {R"({ "kind": "picture", "size": 8, "shapes": [{ "shape": "blob" }] })",
         {"field 'shapes[0].shape'", "circle, ring, roundedRect, line or polygon"}},
        {R"({ "kind": "picture", "size": 8, "shapes": [{}, { "shape": "polygon", "points": [[0, 0], [1, 1]] }] })",
         {"field 'shapes[0].shape'", "missing"}},
        {R"({ "kind": "picture", "size": 8, "shapes": [{ "shape": "polygon", "points": [[0, 0], [1, 1]] }] })",
         {"field 'shapes[0].points'", "at least 3"}},
        {R"({ "kind": "picture", "size": 8, "shapes": [{ "shape": "line", "from": [0, 0], "to": [1], "thickness": 1 }] })",
         {"field 'shapes[0].to'", "2 numbers"}},
        {R"({ "kind": "picture", "size": 8, "shapes": [{ "shape": "circle", "center": [0, 0], "radius": 1, "feather": 0 }] })",
         {"field 'shapes[0].feather'", "at least 0.01"}},
    };
    for (const Case& c : cases) {
        try {
            Build(c.json);
            // Reached when Build accepts the text. The failure is recorded and the loop goes on,
            // so one run shows all the descriptions that were wrongly accepted.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const engine::ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("content/UI/Sprites/Test.json"), std::string::npos) << message;
            for (const std::string& mention : c.mentions) {
                EXPECT_NE(message.find(mention), std::string::npos) << c.json << "\n -> " << message;
            }
        }
    }
}

// Huge coordinates once reached the painter's float-to-int conversions, which
// are undefined out of range (the sanitized build reports them). Where the
// distance to such a shape is no longer a number, what it covers is left open.
TEST_F(SpriteTest, ShapesFarBeyondTheSpriteAreClippedNotConverted) {
    // No alpha byte can be -1, so the marker cannot be mistaken for an expected value.
    constexpr int ANY = -1;
    struct Case {
        const char* shape;
        int alphaAtCentre;
    };
    // The largest float is about 3.4e38, so doubling or squaring 3e38 gives infinity, and infinity
    // minus infinity is NaN. The ring's centre is about 4.2e38 from the sprite, beyond its outer
    // radius of 3e38, hence the 0.
    const Case cases[] = {
        {R"({ "shape": "circle", "center": [1e30, -1e30], "radius": 1 })", 0},
        {R"({ "shape": "circle", "center": [8, 8], "radius": 3e38 })", 255},
        {R"({ "shape": "ring", "center": [-3e38, 3e38], "radius": 3e38, "thickness": 3e38 })", 0},
        {R"({ "shape": "line", "from": [-3e38, -3e38], "to": [3e38, 3e38], "thickness": 3e38 })", ANY},
        {R"({ "shape": "roundedRect", "min": [-3e38, -3e38], "max": [3e38, 3e38], "radius": 3e38 })", 255},
        {R"({ "shape": "polygon", "points": [[-3e38, -3e38], [3e38, -3e38], [0, 3e38]] })", ANY},
    };
    for (const Case& c : cases) {
        const std::string json = std::string(R"({ "kind": "picture", "size": 16, "shapes": [)") + c.shape + "] }";
        const std::unique_ptr<engine::Sprite> sprite = Build(json.c_str());
        ASSERT_NE(sprite, nullptr) << c.shape;
        const Rgba centre = At(*sprite, 8, 8);
        if (c.alphaAtCentre == 0) {
            EXPECT_EQ(centre.a, 0) << c.shape;
        } else if (c.alphaAtCentre != ANY) {
            // How strongly the shape covers the centre is left free; some alpha is enough here.
            EXPECT_GT(centre.a, 0) << c.shape;
        }
    }
}

TEST_F(SpriteTest, TheGameSpritesLoadByResourcePath) {
    const std::filesystem::path folder = engine::ContentRoot::Get() / "UI" / "Sprites";
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Resource paths carry no extension, so the stem is used. Whatever lies in this folder has
        // to load as a sprite.
        const std::string path = "UI/Sprites/" + entry.path().stem().string();
        const engine::Sprite* sprite = engine::AssetStore::Load<engine::Sprite>(path);
        ASSERT_NE(sprite, nullptr) << path;
        int opaque = 0;
        // Starting at 3 and stepping by 4 visits the alpha bytes alone.
        for (std::size_t i = 3; i < sprite->Pixels().size(); i += 4)
            opaque = std::max<int>(opaque, sprite->Pixels()[i]);
        EXPECT_GT(opaque, 250) << path;
        ++loaded;
    }
    // Without a lower limit an empty folder would pass, since the loop would check nothing.
    EXPECT_GE(loaded, 4);
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 0);
    // Two loads of one path have to give the same object, so sprites can be compared by pointer.
    EXPECT_EQ(engine::AssetStore::Load<engine::Sprite>("UI/Sprites/RoundedPanel"),
              engine::AssetStore::Load<engine::Sprite>("UI/Sprites/RoundedPanel"));
}

}  // namespace
