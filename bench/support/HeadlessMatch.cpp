/*
 * Stages one match for timing. The constructor resets the engine, points it at the shipped or an
 * enlarged content folder, edits the tuning record and starts the state machine in the InGame
 * state; each Frame call then advances that state and the engine by one fixed step. The order in
 * the constructor matters: settings and the record come from the content root, and the state is
 * built after the record is edited.
 */
#include "support/HeadlessMatch.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "game/arena/BellanceData.h"
#include "game/flow/InGame.h"
#include "game/foundation/ObjectUtility.h"

namespace bench {

HeadlessMatch::HeadlessMatch(int bots, float playTime, bool growArena) {
    engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
    engine::Engine::Get().Reset();
    engine::Random::Seed(Seed());
    // Drops what an earlier match in this process loaded, perhaps from another content folder.
    engine::AssetStore::Clear();
    if (growArena) _grownContent = GrownContent(bots);
    engine::ContentRoot::Set(growArena ? _grownContent : std::filesystem::path(KORVO_SOURCE_CONTENT_DIR));
    engine::EngineSetup::LoadProjectSettings();
    auto* data = Korvo_Project::ObjectUtility::Load<Korvo_Project::BellanceData>("System/BellanceData");
    if (bots >= 0) {
        data->AISpawnSize = bots;
        data->DefaultLifeCount = 1 << 30;
    }
    data->PlayTimeSec = playTime;
    _owner = &engine::GameObject::Create("GameFlowManager")->AddComponent<Owner>();
    std::map<Korvo_Project::EGameState, std::unique_ptr<Korvo_Project::GameState>> states;
    states.emplace(Korvo_Project::EGameState::InGame, std::make_unique<Korvo_Project::InGame>(*_owner));
    _machine.InitWith(std::move(states), Korvo_Project::EGameState::InGame);
}

HeadlessMatch::~HeadlessMatch() {
    engine::Engine::Get().Reset();
    // Only a grown arena sets _grownContent, so the project's own content folder is never the one
    // removed.
    if (!_grownContent.empty()) std::filesystem::remove_all(_grownContent);
}

void HeadlessMatch::Frame() {
    _machine.Update();
    engine::Engine::Get().Frame(kFrame);
}

std::uint64_t HeadlessMatch::Seed() {
    const char* chosen = std::getenv("KORVO_BENCH_SEED");
    return chosen ? std::strtoull(chosen, nullptr, 10) : kDefaultSeed;
}

std::filesystem::path HeadlessMatch::GrownContent(int bots) {
    const auto root = std::filesystem::temp_directory_path() / fmt::format("korvo-crowd-{}-{}", ::getpid(), bots);
    // The copy below fails on files that already exist, so a folder left under this name goes
    // first.
    std::filesystem::remove_all(root);
    std::filesystem::copy(KORVO_SOURCE_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
    const std::filesystem::path fieldFile = root / "InGame" / "Field.json";
    nlohmann::json field = nlohmann::json::parse(std::ifstream(fieldFile));
    const float fighters = static_cast<float>(std::max(bots, 0) + 1);
    // With 63 bots there are 64 fighters and 64 / 16 = 4, so the side scale is 2 and the floor
    // area 4 times as large. At 15 bots or fewer the scale is 1.
    const float side = std::sqrt(std::max(1.f, fighters / static_cast<float>(kShippedFighters)));
    field["scale"] = {side, 1.f, side};
    std::ofstream(fieldFile) << field.dump(2);
    return root;
}

}  // namespace bench
