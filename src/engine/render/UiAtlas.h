#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Sprite;

// Texture pages shared by UI sprites and glyphs, so that a whole screen of
// panels, labels and icons is one texture and one draw call. Each page keeps
// its pixels on the CPU and sends only what changed. A block larger than
// kLargestShared gets a page of its own. Every shared page holds a white
// block, so flat quads batch with whatever is drawn around them.
class UiAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kLargestShared = 256;

    struct Region {
        int page = -1;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Where an image sits: its page and the texture coordinates of its corners.
    struct Image {
        int page = -1;
        Vector2 uvMin{0.f};
        Vector2 uvMax{0.f};
    };

    // Forgets every page and image; the old backend frees its own textures.
    void SetBackend(RenderBackend* backend);
    void Clear();

    // Room for a block, with a gap around it so filtering never reaches a neighbour.
    Region Allocate(int width, int height);
    // The region's bottom-left pixel; rows lie RowLength(page) pixels apart, bottom first.
    std::uint8_t* Pixels(const Region& region);
    int RowLength(int page) const { return _pages[static_cast<std::size_t>(page)].width; }
    void MarkChanged(const Region& region);
    Image ImageOf(const Region& region) const;

    // A sprite's image, uploaded on first use and kept.
    const Image& SpriteImage(const Sprite& sprite);

    // The first shared page, made now if there is none yet.
    int SharedPage();
    TextureHandle Texture(int page) const { return _pages[static_cast<std::size_t>(page)].texture; }
    bool IsShared(int page) const { return _pages[static_cast<std::size_t>(page)].shared; }
    // The middle of the page's white block.
    Vector2 WhiteTexel(int page) const;
    int PageCount() const { return static_cast<int>(_pages.size()); }

    // Sends every changed area to the backend.
    void Upload();

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        int width = 0, height = 0;
        bool shared = true;
        std::vector<std::uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        TextureHandle texture = 0;
        int changedMinX = 0, changedMinY = 0, changedMaxX = -1, changedMaxY = -1;
    };

    int AddPage(int width, int height, bool shared);
    bool TryShelf(Page& page, int width, int height, Region& out, int pageIndex);

    RenderBackend* _backend = nullptr;
    std::vector<Page> _pages;
    std::unordered_map<const Sprite*, Image> _sprites;
};

}  // namespace engine
