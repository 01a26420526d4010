// Sprite descriptions: a sprite file's text, read and painted into pixels.
// Huge coordinates once made the painter convert floats out of int range.
#include "FuzzSetUp.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/DecodeContext.h"
#include "engine/core/Errors.h"
#include "engine/render/Sprite.h"
#include "engine/ui/sprite/SpriteLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    try {
        const std::string file = "content/UI/Sprites/Fuzz.json";
        const engine::Json document = engine::AssetStore::ParseDocument(file, fuzz::AsText(data, size));
        engine::DecodeContext context(file, false);
        engine::SpriteLoader::Load(document, context);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
