/*
 * Loads the installed DejaVu Sans and checks how Font refuses broken files, measures lines, places
 * glyphs and kerns. A test opens the font, gets a face for a pixel size and asks for glyphs
 * through that face, with the atlas passed along to hold their images. The expected numbers belong
 * to this typeface, so they hold for no other font.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/render/Font.h"
#include "engine/render/UiAtlas.h"
#include "support/EngineFixture.h"

namespace {

class FontTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const auto system = engine::Font::FindSystemFont();
        ASSERT_TRUE(system) << "DejaVuSans.ttf is not installed";
        _system = *system;
    }
    // The font must be open. The face belongs to _font, and the scale that FaceFor also hands back
    // is dropped. EXPECT is used because ASSERT can't stand in a function that returns a value.
    engine::Font::Face& FaceOf(float pixelSize) {
        float scale = 0.f;
        engine::Font::Face* face = _font.FaceFor(pixelSize, scale);
        EXPECT_NE(face, nullptr);
        return *face;
    }

    std::filesystem::path _system;
    engine::Font _font;
    engine::UiAtlas _atlas;
};

TEST_F(FontTest, FilesThatAreNoFontAreRefusedWithTheirName) {
    std::ifstream in(_system, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Writes the first length bytes of the real font under a new name, so length must not exceed
    // the font's size.
    const auto write = [&](const char* name, std::size_t length) {
        const auto path = TempDir() / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(length));
        return path;
    };
    // Cut inside the table directory, and just after it: every table then lies past the end.
    const std::filesystem::path bad[] = {TempDir() / "missing.ttf", write("empty.ttf", 0),
                                         write("header.ttf", 10), write("directory.ttf", 100),
                                         write("tables.ttf", 12 + 20 * 16)};
    // A good font is open before the first bad one, so the IsOpen check also shows that a failed
    // Open lets go of the earlier font. The cuts follow the format's 12-byte header and 16-byte
    // table records: 100 bytes end in the middle of the sixth record, 332 right after the
    // twentieth.
    ASSERT_TRUE(_font.Open(_system));
    engine::ErrorReport::SetQuiet(true);
    for (const auto& path : bad) {
        // Cleared for each file, so that the count of one means one report per refusal.
        engine::ErrorReport::ResetCount();
        EXPECT_FALSE(_font.Open(path)) << path;
        EXPECT_FALSE(_font.IsOpen()) << path;
        EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1) << path;
        EXPECT_NE(engine::ErrorReport::LastError().find(path.string()), std::string::npos);
    }
    float scale = 0.f;
    EXPECT_EQ(_font.FaceFor(20.f, scale), nullptr);
}

TEST_F(FontTest, LineMetricsAreWholePixelsThatHoldTheInk) {
    ASSERT_TRUE(_font.Open(_system));
    struct Case {
        int pixelSize;
        float ascent, descent, lineSkip;
    };
    // The face's em is the pixel size; ascent and descent round away from the baseline.
    for (const Case c :
         {Case{12, 12.f, -2.f, 14.f}, Case{32, 30.f, -7.f, 38.f}, Case{128, 119.f, -30.f, 149.f}}) {
        const engine::Font::Face& face = FaceOf(static_cast<float>(c.pixelSize));
        EXPECT_EQ(face.pixelSize, c.pixelSize);
        EXPECT_EQ(face.ascent, c.ascent) << c.pixelSize;
        EXPECT_EQ(face.descent, c.descent) << c.pixelSize;
        // The skip is a value of its own and not always ascent minus descent: at size 32 those
        // make 37, but lines are 38 apart.
        EXPECT_EQ(face.lineSkip, c.lineSkip) << c.pixelSize;
    }
}

TEST_F(FontTest, GlyphsSitOnTheBaselineAtThePenAndKerningPullsPairsTogether) {
    ASSERT_TRUE(_font.Open(_system));
    engine::Font::Face& face = FaceOf(32.f);
    // Glyph boxes are measured from the pen on the baseline, with y upward.
    const engine::Font::Glyph& capital = _font.GlyphOf(face, U'H', _atlas);
    EXPECT_EQ(capital.y0, 0.f) << "a capital rests on the baseline";
    EXPECT_NEAR(capital.y1, 23.f, 1.f);
    EXPECT_GT(capital.x0, 0.f);
    EXPECT_LT(capital.x1, capital.advance);
    EXPECT_EQ(capital.advance, 24.f);
    EXPECT_LT(_font.GlyphOf(face, U'g', _atlas).y0, -5.f) << "a descender reaches below it";
    // Page -1 marks a glyph without an image; it still moves the pen by its advance.
    EXPECT_EQ(_font.GlyphOf(face, U' ', _atlas).page, -1) << "a space has nothing to draw";
    EXPECT_GT(_font.GlyphOf(face, U' ', _atlas).advance, 0.f);
    const engine::Font::Glyph& missing = _font.GlyphOf(face, U'\U0001F600', _atlas);
    EXPECT_GE(missing.page, 0) << "a codepoint the font lacks draws a box";

    EXPECT_LT(_font.Kerning(face, U'A', U'V'), 0.f);
    EXPECT_EQ(_font.Kerning(face, U'A', U'V'), _font.Kerning(face, U'A', U'V')) << "cached the same";
    EXPECT_EQ(_font.Kerning(face, U'H', U'H'), 0.f);
    // Small sizes kern less than their share of a big one.
    EXPECT_GT(_font.Kerning(FaceOf(12.f), U'A', U'V') * 128.f / 12.f,
              _font.Kerning(FaceOf(128.f), U'A', U'V'));
}

}  // namespace
