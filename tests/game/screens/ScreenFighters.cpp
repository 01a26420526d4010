/*
 * Builds the ranked fighters the screen tests show. Bots and the player both end in Rank(), which
 * sets the level and gives the next free rank, so the order of the calls is the ranking. Missing
 * content throws, which fails the test at once.
 */
#include "ScreenFighters.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/arena/BellanceData.h"
#include "game/foundation/ObjectUtility.h"

namespace screens_test {

using Korvo_Project::ObjectUtility;
using Korvo_Project::StickMan;

namespace {

const Korvo_Project::BellanceData& Data() {
    const auto* data = ObjectUtility::Load<Korvo_Project::BellanceData>("System/BellanceData");
    if (!data) throw std::runtime_error("the tuning data did not load");
    return *data;
}

}  // namespace

void ScreenFighters::Rank(StickMan& stickMan, int level) {
    // Adds only the difference, counting on a new fighter to start at level 1.
    if (level > 1) stickMan.AddLevel(level - 1);
    // Taken before the push, so the first fighter gets rank 1.
    stickMan.SetRank(static_cast<int>(_list.size()) + 1);
    _list.push_back(&stickMan);
}

StickMan& ScreenFighters::AddBot(const std::string& name, int level) {
    const auto* rig = ObjectUtility::Load<StickMan>("Character/StickMan");
    if (!rig) throw std::runtime_error("the stick-man template did not load");
    engine::GameObject* owner = engine::GameObject::Create(name);
    StickMan& stickMan = *ObjectUtility::Instantiate(rig, &owner->GetTransform());
    stickMan.Init(owner->GetTransform(), Data(), nullptr, nullptr, nullptr, nullptr, false);
    stickMan.GetGameObject().SetName(name);
    Rank(stickMan, level);
    return stickMan;
}

Korvo_Project::Player& ScreenFighters::AddPlayer(int level) {
    _player = ObjectUtility::LoadAndInstantiate<Korvo_Project::Player>("Character/Player", nullptr);
    _player->Init(Data(), nullptr, nullptr, nullptr, nullptr);
    Rank(*_player->StickMan(), level);
    return *_player;
}

void ScreenFighters::Fill(int count, int playerPosition) {
    static const char* const names[] = {"Rex", "Juno", "Bolt", "Mika", "Tank", "Nova", "Ziggy", "Kai"};
    int bots = 0;
    for (int i = 0; i < count; ++i) {
        // Levels fall by one per place and end at 2: four fighters get 5, 4, 3 and 2.
        const int level = count - i + 1;
        if (i == playerPosition) {
            AddPlayer(level);
            continue;
        }
        // After eight bots the names repeat with a number: the ninth is "Rex2".
        AddBot(std::string(names[bots % 8]) + (bots < 8 ? "" : std::to_string(bots / 8 + 1)), level);
        ++bots;
    }
}

}  // namespace screens_test
