// The template reader: a template file's text, compiled against the game's
// component types and the shipped content it may embed or name, then cloned
// into the scene (every Awake and OnEnable runs) and destroyed again.
#include "FuzzSetUp.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Errors.h"
#include "engine/core/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    try {
        const engine::Json document =
            engine::AssetStore::ParseDocument("content/Fuzz/Input.json", fuzz::AsText(data, size));
        const engine::Template compiled("Fuzz/Input", document);
        engine::Destroy(&compiled.Instantiate(nullptr));
        engine::Scene::Active().FreeDestroyed();
    } catch (const engine::ContentError&) {
        // Refused with a message: what broken content should get.
    }
    return 0;
}
