#include "ScreenFighters.h"

#include <stdexcept>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "game/arena/BellanceData.h"

namespace screens_test {

using Korvo_Project::StickMan;

StickMan& ScreenFighters::Add(const std::string& name, int level, bool isPlayer) {
    const auto* data = engine::AssetStore::Load<Korvo_Project::BellanceData>("System/BellanceData");
    const auto* rig = engine::AssetStore::Load<StickMan>("Character/StickMan");
    if (!data || !rig) throw std::runtime_error("the fighter content did not load");
    engine::GameObject* owner = engine::GameObject::Create(name);
    StickMan& stickMan = *engine::AssetStore::Instantiate(rig, &owner->GetTransform());
    stickMan.Init(owner->GetTransform(), *data, nullptr, nullptr, nullptr, nullptr, isPlayer);
    stickMan.GetGameObject().SetName(name);
    if (level > 1) stickMan.AddLevel(level - 1);
    stickMan.SetRank(static_cast<int>(_list.size()) + 1);
    _list.push_back(&stickMan);
    return stickMan;
}

void ScreenFighters::Fill(int count, int playerPosition) {
    static const char* const names[] = {"Rex", "Juno", "Bolt", "Mika", "Tank", "Nova", "Ziggy", "Kai"};
    int bots = 0;
    for (int i = 0; i < count; ++i) {
        const int level = count - i + 1;
        if (i == playerPosition) {
            Add("player", level, true);
            continue;
        }
        Add(std::string(names[bots % 8]) + std::to_string(bots / 8 + 1), level);
        ++bots;
    }
}

}  // namespace screens_test
