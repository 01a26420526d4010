// Resource paths: whatever a piece of content names, the file it leads to is
// inside the content folder, and loading it stays there too.
#include <filesystem>
#include <string>

#include "FuzzSetUp.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    const std::string path(fuzz::AsText(data, size));
    const auto file = engine::ContentRoot::FileFor(path);
    // A valid path may still be refused, where a link leads out of the folder.
    if (file && !engine::ContentRoot::IsValidResourcePath(path))
        fuzz::Broken("a refused resource path led to a file");
    if (file) {
        static const std::filesystem::path root =
            std::filesystem::weakly_canonical(engine::ContentRoot::Get());
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(*file);
        const auto [inRoot, inFile] =
            std::mismatch(root.begin(), root.end(), canonical.begin(), canonical.end());
        if (inRoot != root.end()) fuzz::Broken("a resource path led out of the content folder");
        try {
            engine::AssetStore::LoadOrThrow<engine::TextAsset>(path);
        } catch (const engine::ContentError&) {
        }
    }
    return 0;
}
