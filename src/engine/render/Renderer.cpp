#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::SetColor(const Color& color) {
    _color = color;
    _packedColor = PackColor(color.r, color.g, color.b, color.a);
}

void Renderer::OnEnable() {
    // Designer values are written straight into _color, so pack it here.
    SetColor(_color);
    RenderSystem::Get().Add(*this);
}

void Renderer::OnDisable() { RenderSystem::Get().Remove(*this); }

}  // namespace engine
