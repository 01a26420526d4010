#pragma once

#include <memory>

#include "engine/assets/DecodeContext.h"
#include "engine/render/Sprite.h"

namespace engine {

// Makes UI sprites from their content description (content/UI/Sprites/...).
// Sizes and coordinates are in the sprite's pixels, origin at the
// bottom-left, y up; colours as everywhere in content.
//
//   { "kind": "flat",        "size": [4, 4], "color": "#FFFFFF" }
//   { "kind": "roundedRect", "size": [96, 96], "radius": 32, "border": 32 }
//   { "kind": "circle",      "size": 128 }
//   { "kind": "ring",        "size": 256, "thickness": 16 }
//   { "kind": "glow",        "size": 256, "color": "#FFE08080" }
//   { "kind": "picture",     "size": [256, 256], "shapes": [
//       { "shape": "circle", "center": [128, 200], "radius": 30, "color": "#000000" },
//       { "shape": "ring", "center": [128, 128], "radius": 60, "thickness": 8 },
//       { "shape": "roundedRect", "min": [20, 20], "max": [236, 60], "radius": 10 },
//       { "shape": "line", "from": [128, 170], "to": [128, 90], "thickness": 12 },
//       { "shape": "polygon", "points": [[0, 0], [40, 0], [20, 30]] } ] }
//
// "border" (a number, or [left, bottom, right, top]) is the nine-slice
// border; a rounded rectangle's defaults to its radius. Every kind but
// "picture" takes a "color" (white by default); every shape takes "color"
// and "feather" (the soft edge width, 1 by default). A circle, ring or glow
// fills the sprite's square; a glow fades from its centre to its edge.
class SpriteLoader {
public:
    static std::unique_ptr<Sprite> Load(const Json& document, DecodeContext& context);
    // Teaches the asset store to load sprites by resource path.
    static void Register();

    static constexpr int kMaxSize = 2048;
};

}  // namespace engine
