/*
 * Packs UI images into texture pages kept in memory and sends the backend just the rectangle of
 * each page that changed. A caller allocates a region, writes through Pixels, then calls
 * MarkChanged; SpriteImage does all three for a sprite and remembers the result. Nothing reaches a
 * texture until Upload, so that has to run after the last image is added and before drawing.
 * Changing the backend drops the pages, as their texture handles belong to the old one.
 */
#include "engine/render/UiAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Sprite.h"

namespace engine {
namespace {

constexpr int kGap = 1;  // transparent texels between blocks
constexpr int kWhiteSize = 4;

// Scales colour by alpha so that filtering does not bleed the colour of transparent texels into
// their neighbours. Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. At
// alpha 255 the colour comes through unchanged.
void Premultiply(const std::uint8_t* in, std::uint8_t* out) {
    const unsigned a = in[3];
    out[0] = static_cast<std::uint8_t>((in[0] * a + 127) / 255);
    out[1] = static_cast<std::uint8_t>((in[1] * a + 127) / 255);
    out[2] = static_cast<std::uint8_t>((in[2] * a + 127) / 255);
    out[3] = static_cast<std::uint8_t>(a);
}

}  // namespace

void UiAtlas::SetBackend(RenderBackend* backend) {
    _backend = backend;
    Clear();
}

void UiAtlas::Clear() {
    _pages.clear();
    _sprites.clear();
}

int UiAtlas::AddPage(int width, int height, bool shared) {
    Page page;
    page.width = width;
    page.height = height;
    page.shared = shared;
    page.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    page.texture = _backend ? _backend->CreateTexture(width, height) : 0;
    // The texture starts undefined: the first upload sends the whole page.
    page.changedMaxX = width - 1;
    page.changedMaxY = height - 1;
    if (shared) {
        // The white block sits in the bottom-left corner, where WhiteTexel looks for it. The first
        // shelf starts to its right and the next one above it, so no allocation can overwrite it.
        for (int y = 0; y < kWhiteSize; ++y) {
            std::memset(&page.pixels[static_cast<std::size_t>(y * width) * 4], 0xFF, kWhiteSize * 4);
        }
        page.shelves.push_back({0, kWhiteSize + kGap, kWhiteSize + kGap});
        page.nextShelfY = kWhiteSize + kGap;
    }
    _pages.push_back(std::move(page));
    return static_cast<int>(_pages.size()) - 1;
}

// Shelf packing: blocks stand side by side in rows, and a block joins the first row that suits its
// height. A block 10 high needs 11 with its gap and accepts shelves from 11 to 26 high; otherwise
// a new shelf is opened on top. On false, neither the page nor out has changed.
bool UiAtlas::TryShelf(Page& page, int width, int height, Region& out, int pageIndex) {
    const int w = width + kGap;
    const int h = height + kGap;
    for (Shelf& shelf : page.shelves) {
        // A shelf much taller than the block would waste most of its height.
        if (shelf.height >= h && shelf.height <= 2 * h + 4 && shelf.x + w <= page.width) {
            out = {pageIndex, shelf.x, shelf.y, width, height};
            shelf.x += w;
            return true;
        }
    }
    if (page.nextShelfY + h > page.height || w > page.width) return false;
    page.shelves.push_back({page.nextShelfY, h, w});
    out = {pageIndex, 0, page.nextShelfY, width, height};
    page.nextShelfY += h;
    return true;
}

UiAtlas::Region UiAtlas::Allocate(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A page made for one block has exactly the block's size, so it needs no gap, shelf or white
    // block.
    if (width > kLargestShared || height > kLargestShared) {
        return {AddPage(width, height, false), 0, 0, width, height};
    }
    Region region;
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        if (_pages[i].shared && TryShelf(_pages[i], width, height, region, static_cast<int>(i))) return region;
    }
    const int page = AddPage(kPageSize, kPageSize, true);
    // This cannot fail: the largest shared block takes 257 texels with its gap, which fits on an
    // empty 1024 page even beside the white block.
    TryShelf(_pages[static_cast<std::size_t>(page)], width, height, region, page);
    return region;
}

// The pointer goes into the page's own buffer, which keeps its size once made. Adding pages leaves
// it valid; Clear does not.
std::uint8_t* UiAtlas::Pixels(const Region& region) {
    Page& page = _pages[static_cast<std::size_t>(region.page)];
    return &page.pixels[(static_cast<std::size_t>(region.y) * static_cast<std::size_t>(page.width) +
                         static_cast<std::size_t>(region.x)) *
                        4];
}

void UiAtlas::MarkChanged(const Region& region) {
    Page& page = _pages[static_cast<std::size_t>(region.page)];
    // A maximum below the minimum means nothing has changed yet. Both ends are inclusive, and
    // later regions widen the box: x 0 to 9 joined with 50 to 59 sends 0 to 59, the untouched
    // texels between included.
    if (page.changedMaxX < page.changedMinX) {
        page.changedMinX = region.x;
        page.changedMinY = region.y;
        page.changedMaxX = region.x + region.width - 1;
        page.changedMaxY = region.y + region.height - 1;
        return;
    }
    page.changedMinX = std::min(page.changedMinX, region.x);
    page.changedMinY = std::min(page.changedMinY, region.y);
    page.changedMaxX = std::max(page.changedMaxX, region.x + region.width - 1);
    page.changedMaxY = std::max(page.changedMaxY, region.y + region.height - 1);
}

// Coordinates run along the outer edges of the region, not texel centres: x 256 with width 128 on
// a 1024 page gives 0.25 to 0.375.
UiAtlas::Image UiAtlas::ImageOf(const Region& region) const {
    const Page& page = _pages[static_cast<std::size_t>(region.page)];
    const Vector2 size(static_cast<float>(page.width), static_cast<float>(page.height));
    return {region.page, Vector2(static_cast<float>(region.x), static_cast<float>(region.y)) / size,
            Vector2(static_cast<float>(region.x + region.width), static_cast<float>(region.y + region.height)) / size};
}

// The cache is keyed by the sprite's address and the pixels are read on the first call alone. The
// returned reference survives later insertions, as unordered_map keeps its elements in place, but
// not Clear.
const UiAtlas::Image& UiAtlas::SpriteImage(const Sprite& sprite) {
    if (const auto it = _sprites.find(&sprite); it != _sprites.end()) return it->second;
    const int w = std::max(sprite.Width(), 1);
    const int h = std::max(sprite.Height(), 1);
    // One extra texel on every side repeats the edge, so the sprite's own
    // border is what filtering sees at its rim.
    const Region outer = Allocate(w + 2, h + 2);
    std::uint8_t* base = Pixels(outer);
    const int rowLength = RowLength(outer.page);
    const std::vector<std::uint8_t>& source = sprite.Pixels();
    const bool complete = source.size() >= static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    for (int y = 0; y < h + 2; ++y) {
        const int sy = std::clamp(y - 1, 0, h - 1);
        for (int x = 0; x < w + 2; ++x) {
            // Clamping produces the repeated edge: for a width of 4, x from 0 to 5 reads source
            // columns 0, 0, 1, 2, 3, 3.
            const int sx = std::clamp(x - 1, 0, w - 1);
            std::uint8_t* out = base + (static_cast<std::size_t>(y) * static_cast<std::size_t>(rowLength) +
                                        static_cast<std::size_t>(x)) * 4;
            if (complete) {
                Premultiply(&source[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(sx)) * 4],
                            out);
            } else {
                std::memset(out, 0xFF, 4);  // a sprite without pixels draws as its colour
            }
        }
    }
    MarkChanged(outer);
    // The image handed out leaves out the repeated rim, while the change mark above includes it.
    const Region inner{outer.page, outer.x + 1, outer.y + 1, w, h};
    return _sprites.emplace(&sprite, ImageOf(inner)).first->second;
}

int UiAtlas::SharedPage() {
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        if (_pages[i].shared) return static_cast<int>(i);
    }
    return AddPage(kPageSize, kPageSize, true);
}

// Meant for shared pages, the ones that have the block. The point is 2 texels in from each side,
// so linear filtering there blends white with white.
Vector2 UiAtlas::WhiteTexel(int page) const {
    const Page& p = _pages[static_cast<std::size_t>(page)];
    const float middle = static_cast<float>(kWhiteSize) * 0.5f;
    return {middle / static_cast<float>(p.width), middle / static_cast<float>(p.height)};
}

void UiAtlas::Upload() {
    if (!_backend) return;
    for (Page& page : _pages) {
        if (page.changedMaxX < page.changedMinX) continue;
        const int width = page.changedMaxX - page.changedMinX + 1;
        const int height = page.changedMaxY - page.changedMinY + 1;
        const std::size_t offset = (static_cast<std::size_t>(page.changedMinY) * static_cast<std::size_t>(page.width) +
                                    static_cast<std::size_t>(page.changedMinX)) *
                                   4;
        // The changed area may be narrower than the page, so the page width goes along as the
        // distance between rows.
        _backend->UpdateTexture(page.texture, page.changedMinX, page.changedMinY, width, height,
                                &page.pixels[offset], page.width);
        // Back to the empty box, which MarkChanged and the check above recognise by its maximum of
        // -1.
        page.changedMinX = page.changedMinY = 0;
        page.changedMaxX = page.changedMaxY = -1;
    }
}

}  // namespace engine
