#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The named physics layers and which pairs of them may touch. Content fills
// the table (System/PhysicsLayers); layer 0 is "Default" until then.
class Layers {
public:
    static constexpr int kMaxLayers = 32;

    // The index of a named layer, or -1 when the table has no such name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static bool CanCollide(int a, int b) {
        return a >= 0 && b >= 0 && a < kMaxLayers && b < kMaxLayers && (Matrix()[a] >> b) & 1u;
    }

    // Bit b set: `layer` may touch layer b.
    static std::uint32_t CollisionMask(int layer) { return layer >= 0 && layer < kMaxLayers ? Matrix()[layer] : 0u; }

    static void SetName(int layer, std::string name);
    static void SetCollision(int a, int b, bool collide);
    // Back to one "Default" layer that touches itself.
    static void Reset();

private:
    static std::array<std::string, kMaxLayers>& Names();
    static std::array<std::uint32_t, kMaxLayers>& Matrix();
};

}  // namespace engine
