#pragma once

#include <array>
#include <bitset>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/UiAtlas.h"

struct stbtt_fontinfo;

namespace engine {

// One typeface rasterised at a few pixel sizes into the UI atlas. A label
// uses the smallest size at or above its own and scales down a little, which
// stays crisp at phone sizes; glyphs are rasterised on first use and kept.
// A size is the face's em in pixels; line metrics, advances and kerning are
// whole pixels, so glyphs sit on the pixel grid at their face's size.
class Font {
public:
    // Placement relative to the pen on the baseline, in the face's pixels, y up.
    struct Glyph {
        float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
        Vector2 uvMin{0.f}, uvMax{0.f};
        float advance = 0.f;
        int page = -1;  // -1: nothing to draw (a space)
    };
    struct Face {
        int pixelSize = 0;
        float scale = 0.f;                                  // font units to the face's pixels
        float ascent = 0.f, descent = 0.f, lineSkip = 0.f;  // descent is negative
        std::array<Glyph, 128> ascii{};
        std::bitset<128> asciiReady;
        std::unordered_map<char32_t, Glyph> others;
        std::array<std::int8_t, 96 * 96> asciiKerning{};  // printable pairs; kKerningUnknown until asked
    };
    static constexpr std::array<int, 11> kPixelSizes{12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVu Sans from the system's font folders, if installed.
    static std::optional<std::filesystem::path> FindSystemFont();

    // Reports an error naming the file and returns false when it cannot be read.
    bool Open(const std::filesystem::path& file);
    bool IsOpen() const { return !_file.empty(); }
    const std::filesystem::path& File() const { return _file; }

    // The face to lay out a label of `pixelSize` with, and the scale from it.
    Face* FaceFor(float pixelSize, float& scale);
    const Glyph& GlyphOf(Face& face, char32_t codepoint, UiAtlas& atlas) {
        if (codepoint < 128 && face.asciiReady[codepoint]) return face.ascii[codepoint];
        return LoadGlyph(face, codepoint, atlas);
    }
    float Kerning(Face& face, char32_t left, char32_t right) {
        if (left >= 32 && left < 128 && right >= 32 && right < 128) {
            const std::int8_t cached = face.asciiKerning[(left - 32) * 96 + (right - 32)];
            if (cached != kKerningUnknown) return static_cast<float>(cached);
        }
        return LoadKerning(face, left, right);
    }
    // Glyphs live in the atlas: forget them whenever it is cleared.
    void ForgetGlyphs();

private:
    static constexpr std::int8_t kKerningUnknown = 127;

    const Glyph& LoadGlyph(Face& face, char32_t codepoint, UiAtlas& atlas);
    float LoadKerning(Face& face, char32_t left, char32_t right);
    void Rasterise(Face& face, char32_t codepoint, Glyph& glyph, UiAtlas& atlas);
    int KerningPixels(const Face& face, char32_t left, char32_t right) const;
    void Close();

    std::filesystem::path _file;
    std::vector<unsigned char> _data;  // the whole font file: the rasteriser reads from it
    std::unique_ptr<stbtt_fontinfo> _info;
    std::array<std::unique_ptr<Face>, kPixelSizes.size()> _faces;
};

}  // namespace engine
