/*
 * Reads a TrueType file with stb_truetype and turns its glyphs into atlas images as labels ask for
 * them. Open validates and keeps the file's bytes, FaceFor picks or creates the face for a size,
 * and the header's GlyphOf and Kerning answer from that face's caches, falling back to LoadGlyph
 * and LoadKerning here. Cached glyphs hold atlas coordinates, so ForgetGlyphs has to accompany a
 * clearing of the atlas. Faces and the references handed out from them last until Close, which
 * Open also calls.
 */
#include "engine/render/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Errors.h"

namespace engine {
namespace {

// The rasteriser trusts the table directory; a file whose tables run past
// its end would make it read out of bounds.
bool TablesFitInFile(const std::vector<unsigned char>& data, int fontStart) {
    // TrueType numbers are big-endian: bytes 0x01 0x02 read as 258. Neither reader checks its
    // position, so the size tests below must come before each use.
    const auto read16 = [&](std::size_t at) { return (std::size_t{data[at]} << 8) | data[at + 1]; };
    const auto read32 = [&](std::size_t at) { return (read16(at) << 16) | read16(at + 2); };
    if (fontStart < 0) return false;
    const std::size_t start = static_cast<std::size_t>(fontStart);
    if (start + 12 > data.size()) return false;
    const std::size_t tables = read16(start + 4);
    // The header takes 12 bytes and each table record 16, so a font with 10 tables needs 172 bytes
    // from its start before the records may be read.
    if (start + 12 + tables * 16 > data.size()) return false;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = start + 12 + i * 16;
        const std::size_t offset = read32(record + 8);
        const std::size_t length = read32(record + 12);
        // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids the
        // overflow that offset + length could have where std::size_t has 32 bits.
        if (offset > data.size() || length > data.size() - offset) return false;
    }
    return true;
}

// Line metrics round away from the baseline, so a line's box always holds its ink.
float WholePixelsUp(float pixels) {
    // The tolerance absorbs rounding error: 12.00005 stays 12 instead of becoming 13, while 12.3
    // does become 13.
    return std::ceil(pixels - 1e-4f);
}

// The inked pixels of a coverage bitmap: columns, and rows counted top-down.
struct Crop {
    int left, right, top, bottom;
    bool empty() const { return right < left; }
};

Crop InkedArea(const std::vector<unsigned char>& coverage, int width, int height) {
    // The edges start outside the bitmap on the wrong sides, so the first inked pixel replaces all
    // four. With no ink, right stays at -1, below left, which is what empty() tests.
    Crop crop{width, -1, height, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (coverage[static_cast<std::size_t>(y * width + x)] == 0) continue;
            crop.left = std::min(crop.left, x);
            crop.right = std::max(crop.right, x);
            crop.top = std::min(crop.top, y);
            crop.bottom = std::max(crop.bottom, y);
        }
    }
    return crop;
}

}  // namespace

Font::Font() = default;

Font::~Font() = default;

std::optional<std::filesystem::path> Font::FindSystemFont() {
    static const char* const kCandidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
    };
    std::error_code error;
    for (const char* candidate : kCandidates) {
        if (std::filesystem::is_regular_file(candidate, error)) return std::filesystem::path(candidate);
    }
    // Some systems keep it deeper in the font tree.
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        auto it = std::filesystem::recursive_directory_iterator(root, error);
        // A root that is not there sets the error code instead of throwing, and the search moves
        // on to the next one.
        if (error) continue;
        for (const auto& entry : it) {
            if (entry.path().filename() == "DejaVuSans.ttf") return entry.path();
        }
    }
    return std::nullopt;
}

bool Font::Open(const std::filesystem::path& file) {
    // Closing first means that a failed Open leaves the font closed, not still on the previous
    // file.
    Close();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ErrorReport::Error("could not open the font " + file.string() + ": the file cannot be read");
        return false;
    }
    // The rasteriser keeps pointing into these bytes for as long as the font is open.
    _data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Telling a font from a collection reads the first 16 bytes.
    const int fontStart = _data.size() < 16 ? -1 : stbtt_GetFontOffsetForIndex(_data.data(), 0);
    auto info = std::make_unique<stbtt_fontinfo>();
    if (!TablesFitInFile(_data, fontStart) || stbtt_InitFont(info.get(), _data.data(), fontStart) == 0) {
        _data.clear();
        ErrorReport::Error("could not open the font " + file.string() + ": not a TrueType font");
        return false;
    }
    _info = std::move(info);
    // IsOpen tests this path, so it is set after everything else has succeeded.
    _file = file;
    return true;
}

void Font::Close() {
    for (auto& face : _faces) face.reset();
    _info.reset();
    _data.clear();
    _file.clear();
}

// Metrics and kerning do not depend on the atlas and are kept. Clearing the ready bits is enough
// for ASCII, since LoadGlyph overwrites those entries, but references to the other glyphs dangle
// after this.
void Font::ForgetGlyphs() {
    for (auto& face : _faces) {
        if (!face) continue;
        face->asciiReady.reset();
        face->others.clear();
    }
}

Font::Face* Font::FaceFor(float pixelSize, float& scale) {
    if (!IsOpen()) return nullptr;
    std::size_t bucket = 0;
    // A label of 18 gets the 20 pixel face and scale 0.9. Past the largest size the last face is
    // scaled up: 200 gives 128 and 1.5625. The small tolerance lets 24.005 still use the 24 pixel
    // face.
    while (bucket + 1 < kPixelSizes.size() && static_cast<float>(kPixelSizes[bucket]) < pixelSize - 0.01f)
        ++bucket;
    std::unique_ptr<Face>& face = _faces[bucket];
    if (!face) {
        face = std::make_unique<Face>();
        face->pixelSize = kPixelSizes[bucket];
        face->scale = stbtt_ScaleForMappingEmToPixels(_info.get(), static_cast<float>(face->pixelSize));
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(_info.get(), &ascent, &descent, &lineGap);
        face->ascent = WholePixelsUp(static_cast<float>(ascent) * face->scale);
        face->descent = WholePixelsUp(static_cast<float>(descent) * face->scale);
        face->lineSkip = WholePixelsUp(static_cast<float>(ascent - descent + lineGap) * face->scale);
        // The array starts as zeros, which would read as pairs already measured to have no
        // kerning.
        face->asciiKerning.fill(kKerningUnknown);
    }
    scale = pixelSize / static_cast<float>(face->pixelSize);
    return face.get();
}

const Font::Glyph& Font::LoadGlyph(Face& face, char32_t codepoint, UiAtlas& atlas) {
    if (codepoint < 128) {
        Rasterise(face, codepoint, face.ascii[codepoint], atlas);
        face.asciiReady.set(codepoint);
        return face.ascii[codepoint];
    }
    // GlyphOf sends each codepoint from 128 up through here, so repeats are answered by this
    // lookup. An unordered_map keeps references to its elements valid as it grows, so glyphs
    // returned earlier survive the insertion below.
    if (const auto it = face.others.find(codepoint); it != face.others.end()) return it->second;
    Glyph& glyph = face.others[codepoint];
    Rasterise(face, codepoint, glyph, atlas);
    return glyph;
}

void Font::Rasterise(Face& face, char32_t codepoint, Glyph& glyph, UiAtlas& atlas) {
    // The reset gives page -1, so the early returns below leave a glyph that draws nothing but
    // still advances the pen.
    glyph = Glyph{};
    // A codepoint the font lacks draws its missing-glyph box.
    const int index = stbtt_FindGlyphIndex(_info.get(), static_cast<int>(codepoint));
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(_info.get(), index, &advance, &leftBearing);
    glyph.advance = std::round(static_cast<float>(advance) * face.scale);
    int left = 0, top = 0, right = 0, bottom = 0;  // pixels from the pen, y down
    stbtt_GetGlyphBitmapBox(_info.get(), index, face.scale, face.scale, &left, &top, &right, &bottom);
    const int boxWidth = right - left;
    const int boxHeight = bottom - top;
    if (boxWidth <= 0 || boxHeight <= 0) return;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(boxWidth * boxHeight));
    stbtt_MakeGlyphBitmap(_info.get(), coverage.data(), boxWidth, boxHeight, boxWidth, face.scale, face.scale,
                          index);
    // Trimming blank margins saves atlas space; the crop's offsets are added back into the glyph's
    // placement below.
    const Crop crop = InkedArea(coverage, boxWidth, boxHeight);
    if (crop.empty()) return;
    // Coverage goes in as premultiplied white, so the label's colour tints it.
    const int width = crop.right - crop.left + 1;
    const int height = crop.bottom - crop.top + 1;
    const UiAtlas::Region region = atlas.Allocate(width, height);
    std::uint8_t* base = atlas.Pixels(region);
    const int rowLength = atlas.RowLength(region.page);
    for (int row = 0; row < height; ++row) {
        // The bitmap runs top-down, the atlas bottom-up.
        const unsigned char* in = coverage.data() + (crop.bottom - row) * boxWidth + crop.left;
        // The row length counts pixels, and a pixel takes four bytes.
        std::uint8_t* out = base + static_cast<std::size_t>(row) * static_cast<std::size_t>(rowLength) * 4;
        for (int x = 0; x < width; ++x) std::memset(out + x * 4, in[x], 4);
    }
    atlas.MarkChanged(region);
    const UiAtlas::Image image = atlas.ImageOf(region);
    glyph.x0 = static_cast<float>(left + crop.left);
    glyph.x1 = glyph.x0 + static_cast<float>(width);
    // stb_truetype measures y downwards from the baseline and Glyph upwards, hence the sign. A box
    // top of -9 with one blank row trimmed gives y1 = 8, and a height of 8 then puts y0 on the
    // baseline.
    glyph.y1 = -static_cast<float>(top + crop.top);
    glyph.y0 = glyph.y1 - static_cast<float>(height);
    glyph.uvMin = image.uvMin;
    glyph.uvMax = image.uvMax;
    glyph.page = region.page;
}

int Font::KerningPixels(const Face& face, char32_t left, char32_t right) const {
    const int units =
        stbtt_GetCodepointKernAdvance(_info.get(), static_cast<int>(left), static_cast<int>(right));
    float pixels = static_cast<float>(units) * face.scale;
    // Small sizes get a lighter touch, or tight pairs run into each other
    // once the pen is back on whole pixels.
    constexpr int kFullKerningFrom = 25;
    // At 16 pixels a kerning of -2 shrinks to -1.28, which rounds to -1.
    if (face.pixelSize < kFullKerningFrom) pixels *= static_cast<float>(face.pixelSize) / kFullKerningFrom;
    return static_cast<int>(std::floor(pixels + 0.5f));
}

float Font::LoadKerning(Face& face, char32_t left, char32_t right) {
    const bool printable = left >= 32 && left < 128 && right >= 32 && right < 128;
    if (!printable) return static_cast<float>(KerningPixels(face, left, right));
    // The table has 96 entries for each left character: 'A' (65) before 'V' (86) is 33 * 96 + 54 =
    // 3222.
    std::int8_t& cached = face.asciiKerning[(left - 32) * 96 + (right - 32)];
    if (cached == kKerningUnknown)
        cached = static_cast<std::int8_t>(std::clamp(KerningPixels(face, left, right), -126, 126));
    return static_cast<float>(cached);
}

}  // namespace engine
