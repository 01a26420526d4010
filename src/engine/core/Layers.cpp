/*
 * Keeps the layer names and the collision table, one 32-bit row per layer, in statics built on
 * first use and shared by all callers. The setters ignore a layer out of range, and Reset restores
 * the same state the first use builds.
 */
#include "engine/core/Layers.h"

namespace engine {

std::array<std::string, Layers::kMaxLayers>& Layers::Names() {
    static std::array<std::string, kMaxLayers> names = [] {
        std::array<std::string, kMaxLayers> n{};
        n[0] = "Default";
        return n;
    }();
    return names;
}

std::array<std::uint32_t, Layers::kMaxLayers>& Layers::Matrix() {
    static std::array<std::uint32_t, kMaxLayers> matrix = [] {
        std::array<std::uint32_t, kMaxLayers> m{};
        m[0] = 1u;
        return m;
    }();
    return matrix;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kMaxLayers; ++i) {
        if (Names()[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kMaxLayers ? Names()[layer] : none;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kMaxLayers) Names()[layer] = std::move(name);
}

void Layers::SetCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
    if (collide) {
        // Both rows change together to keep the table symmetric: layers 1 and 3 set bit 3 in row 1
        // and bit 1 in row 3.
        Matrix()[a] |= 1u << b;
        Matrix()[b] |= 1u << a;
    } else {
        Matrix()[a] &= ~(1u << b);
        Matrix()[b] &= ~(1u << a);
    }
}

void Layers::Reset() {
    Names() = {};
    Names()[0] = "Default";
    Matrix() = {};
    Matrix()[0] = 1u;
}

}  // namespace engine
