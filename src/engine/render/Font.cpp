#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Errors.h"

namespace engine {
namespace {

bool InitialiseTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() == 0) return true;
    ErrorReport::Error(std::string("could not start the font rasteriser: ") + TTF_GetError());
    return false;
}

// The inked pixels of a rendered glyph: columns, and rows counted top-down.
struct Crop {
    int left, right, top, bottom;
    bool empty() const { return right < left; }
};

Crop InkedArea(const SDL_Surface& surface) {
    Crop crop{surface.w, -1, surface.h, -1};
    const auto* pixels = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        for (int x = 0; x < surface.w; ++x) {
            if (pixels[y * surface.pitch + x * 4 + 3] == 0) continue;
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

Font::~Font() { CloseFaces(); }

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
        if (error) continue;
        for (const auto& entry : it) {
            if (entry.path().filename() == "DejaVuSans.ttf") return entry.path();
        }
    }
    return std::nullopt;
}

bool Font::Open(const std::filesystem::path& file) {
    CloseFaces();
    _file.clear();
    if (!InitialiseTtf()) return false;
    TTF_Font* probe = TTF_OpenFont(file.c_str(), kPixelSizes[0]);
    if (!probe) {
        ErrorReport::Error("could not open the font " + file.string() + ": " + TTF_GetError());
        return false;
    }
    TTF_CloseFont(probe);
    _file = file;
    return true;
}

void Font::CloseFaces() {
    for (auto& face : _faces) {
        if (face && face->ttf) TTF_CloseFont(face->ttf);
        face.reset();
    }
}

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
    while (bucket + 1 < kPixelSizes.size() && static_cast<float>(kPixelSizes[bucket]) < pixelSize - 0.01f) ++bucket;
    std::unique_ptr<Face>& face = _faces[bucket];
    if (!face) {
        face = std::make_unique<Face>();
        face->pixelSize = kPixelSizes[bucket];
        face->ttf = TTF_OpenFont(_file.c_str(), face->pixelSize);
        if (face->ttf) {
            face->ascent = static_cast<float>(TTF_FontAscent(face->ttf));
            face->descent = static_cast<float>(TTF_FontDescent(face->ttf));
            face->lineSkip = static_cast<float>(TTF_FontLineSkip(face->ttf));
        }
        face->asciiKerning.fill(kKerningUnknown);
    }
    if (!face->ttf) return nullptr;
    scale = pixelSize / static_cast<float>(face->pixelSize);
    return face.get();
}

const Font::Glyph& Font::LoadGlyph(Face& face, char32_t codepoint, UiAtlas& atlas) {
    if (codepoint < 128) {
        Rasterise(face, codepoint, face.ascii[codepoint], atlas);
        face.asciiReady.set(codepoint);
        return face.ascii[codepoint];
    }
    if (const auto it = face.others.find(codepoint); it != face.others.end()) return it->second;
    Glyph& glyph = face.others[codepoint];
    Rasterise(face, codepoint, glyph, atlas);
    return glyph;
}

void Font::Rasterise(Face& face, char32_t codepoint, Glyph& glyph, UiAtlas& atlas) {
    glyph = Glyph{};
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face.ttf, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return;
    glyph.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face.ttf, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return;
    const Crop crop = InkedArea(*surface);
    if (!crop.empty()) {
        // Coverage goes in as premultiplied white, so the label's colour tints it.
        const int width = crop.right - crop.left + 1;
        const int height = crop.bottom - crop.top + 1;
        const UiAtlas::Region region = atlas.Allocate(width, height);
        std::uint8_t* base = atlas.Pixels(region);
        const int rowLength = atlas.RowLength(region.page);
        const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
        for (int row = 0; row < height; ++row) {
            // The surface runs top-down, the atlas bottom-up.
            const std::uint8_t* in = pixels + (crop.bottom - row) * surface->pitch + crop.left * 4;
            std::uint8_t* out = base + static_cast<std::size_t>(row) * static_cast<std::size_t>(rowLength) * 4;
            for (int x = 0; x < width; ++x) std::memset(out + x * 4, in[x * 4 + 3], 4);
        }
        atlas.MarkChanged(region);
        const UiAtlas::Image image = atlas.ImageOf(region);
        // The surface's top row is the ascent line; its first column sits at
        // the pen, or at the glyph's left edge when that reaches back past it.
        const float originX = static_cast<float>(std::min(0, minX));
        glyph.x0 = originX + static_cast<float>(crop.left);
        glyph.x1 = glyph.x0 + static_cast<float>(width);
        glyph.y1 = face.ascent - static_cast<float>(crop.top);
        glyph.y0 = glyph.y1 - static_cast<float>(height);
        glyph.uvMin = image.uvMin;
        glyph.uvMax = image.uvMax;
        glyph.page = region.page;
    }
    SDL_FreeSurface(surface);
}

float Font::LoadKerning(Face& face, char32_t left, char32_t right) {
    const bool printable = left >= 32 && left < 128 && right >= 32 && right < 128;
    if (!printable) return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face.ttf, left, right));
    std::int8_t& cached = face.asciiKerning[(left - 32) * 96 + (right - 32)];
    if (cached == kKerningUnknown) {
        cached = static_cast<std::int8_t>(
            std::clamp(TTF_GetFontKerningSizeGlyphs32(face.ttf, left, right), -126, 126));
    }
    return static_cast<float>(cached);
}

}  // namespace engine
