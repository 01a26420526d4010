// The tuning record: a data asset file's text, its fields read, its
// references resolved against the shipped content and its rules checked.
#include "FuzzSetUp.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Errors.h"
#include "game/arena/BellanceData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    try {
        const std::string file = "content/System/BellanceData.json";
        const engine::Json document = engine::AssetStore::ParseDocument(file, fuzz::AsText(data, size));
        const std::unique_ptr<engine::DataAsset> asset = engine::AssetStore::DecodeDataAsset(document, file);
        // A record that passed its rules must serve every draw the game makes.
        if (const auto* tuning = dynamic_cast<const Korvo_Project::BellanceData*>(asset.get())) {
            if (!tuning->GetRandomBody()) fuzz::Broken("a record that passed its rules drew no body");
            tuning->GetRandomHair();
        }
    } catch (const engine::ContentError&) {
    }
    return 0;
}
