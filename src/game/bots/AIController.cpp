/*
 * Creates a match's bots, names them, reports their deaths and brings them back. Init loads and
 * shuffles the names, then creates each bot, initializes it with a death handler and registers its
 * colliders before starting the respawn routine. The handler throws meat and shows an effect but
 * leaves the bot in the pool, where Co_Spawn later finds it dead and reuses it. Release needs the
 * component that was given to Init, because the respawn routine runs there.
 */
#include "game/bots/AIController.h"

#include <nlohmann/json.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonLimits.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/AI.h"
#include "game/fighters/CollisionManager.h"
#include "game/fighters/FighterTrace.h"
#include "game/fighters/StickMan.h"
#include "game/foundation/ObjectUtility.h"
#include "game/foundation/Trace.h"

namespace Korvo_Project {
namespace {

void TraceRespawn(AI& ai) {
    if (!Trace::Enabled("respawn")) return;
    const StickMan& fighter = *ai.StickMan();
    const engine::Vector3 position = ai.GetTransform().Position();
    Trace::Event("respawn")
        .Add("fighter", fighter.GetGameObject().Name())
        .Add("x", position.x)
        .Add("z", position.z)
        .Add("level", fighter.Level());
}

}  // namespace

// On false, items may be untouched or hold the records read before the bad one. A record that
// isn't an object fails the whole text, while one lacking a usable name is passed over.
bool AIController::ParseNameData(const std::string& text, std::vector<NameData>& items) {
    // Read as the bare array it is: text spliced into a wrapper record could
    // close the list early and bring members of its own.
    const nlohmann::json records = nlohmann::json::parse(text, nullptr, false);
    // With exceptions turned off in the call above, broken JSON arrives as a discarded value
    // instead of a throw.
    if (records.is_discarded() || !records.is_array()) return false;
    items.clear();
    for (const nlohmann::json& element : records) {
        if (!element.is_object()) return false;
        const auto name = element.find("name");
        if (name == element.end() || !name->is_string() || name->get<std::string>().empty()) continue;
        const auto id = element.find("id");
        // A missing id, or one that doesn't fit 32 bits, becomes 0 and the name is still kept:
        // {"name": "Fox"} gives id 0 and "Fox".
        const bool hasId = id != element.end() && engine::FitsInt32(*id);
        items.push_back({hasId ? id->get<int>() : 0, name->get<std::string>()});
    }
    return true;
}

void AIController::LoadNameData() {
    _fileNames.clear();
    _fallbackNames = 0;
    std::vector<NameData> items;
    // Names are not worth stopping the game for: without them the bots are numbered.
    try {
        const engine::TextAsset* file = ObjectUtility::Load<engine::TextAsset>(NAME_DATA_PATH);
        if (!ParseNameData(file->Text(), items)) {
            engine::ErrorReport::Error(std::string(NAME_DATA_PATH) +
                                       ": not a JSON array of {\"id\", \"name\"} records; the bots are numbered");
        }
    } catch (const engine::ContentError& e) {
        engine::ErrorReport::Error(std::string(e.what()) + "; the bots are numbered");
    }
    Shuffle(items);
    _nameDatas.clear();
    for (NameData& item : items) {
        // The copy has to come first, since the next line moves the string out of the item.
        _fileNames.push_back(item.name);
        _nameDatas.push_back(std::move(item.name));
    }
}

// Takes names from the front of the queue. With two names in the file and five bots, both names
// are used, the pair is shuffled and used again, and the fifth bot gets one of them a third time.
std::string AIController::NextName() {
    if (_nameDatas.empty() && !_fileNames.empty()) {
        // More bots than names: a fresh shuffle of the file names again.
        std::vector<std::string> names = _fileNames;
        Shuffle(names);
        _nameDatas.assign(names.begin(), names.end());
    }
    // Reached only when the file gave no names at all. The counter goes up before use, so the
    // first bot is "Bot 1".
    if (_nameDatas.empty()) return "Bot " + std::to_string(++_fallbackNames);
    std::string name = std::move(_nameDatas.front());
    _nameDatas.pop_front();
    return name;
}

void AIController::Init(const BellanceData& data, engine::Component& ownerMono, SpawnPointProvider getRandomSpawnPoint,
                        DeadSpawnMeat onDeadSpawnMeat, SpawnEffect spawnEffect) {
    LoadNameData();
    _getRandomSpawnPoint = std::move(getRandomSpawnPoint);
    _aiPool.clear();
    _aiPool.reserve(static_cast<std::size_t>(std::max(0, data.AISpawnSize)));
    for (int i = 0; i < data.AISpawnSize; ++i) {
        AI* ai = ObjectUtility::LoadAndInstantiate<AI>("Character/AI", &ownerMono.GetTransform());
        const engine::Vector3 spawnPoint = _getRandomSpawnPoint();
        const std::string name = NextName();
        // DeathHandler reads the bot's fighter before ai->Init runs, so the fighter must already
        // exist on the freshly created object.
        ai->Init(data, name, spawnPoint, DeathHandler(*ai, ownerMono, onDeadSpawnMeat, spawnEffect), nullptr,
                 spawnEffect);
        // Contacts are resolved by looking up a fighter from its collider, as Meat does with the
        // eat collider; an unregistered bot would not be found.
        CollisionManager::Instance().RegistAllStickManCollider(*ai->StickMan());
        _aiPool.push_back(ai);
    }
    // The routine keeps a pointer to the tuning data, which must therefore stay alive until
    // Release.
    _aiSpawnCo = ownerMono.StartRoutine(Co_Spawn(&data));
}

std::function<void()> AIController::DeathHandler(AI& ai, engine::Component& ownerMono,
                                                 const DeadSpawnMeat& onDeadSpawnMeat,
                                                 const SpawnEffect& spawnEffect) const {
    engine::Transform* transform = &ai.GetTransform();
    engine::Component* owner = &ownerMono;
    const StickMan* fighter = ai.StickMan();
    // The pointers stay valid across respawns because the same objects are reused. The two
    // callbacks are copied in, and an empty one is skipped.
    return [transform, owner, fighter, onDeadSpawnMeat, spawnEffect] {
        TraceDeath(*fighter);
        if (onDeadSpawnMeat) onDeadSpawnMeat(*owner, *transform);
        // The effect is sized at twice the bot's width scale, so a bot at 1.5 asks for 3.
        if (spawnEffect) spawnEffect(EEffectType::Death, transform->Position(), transform->LocalScale().x * 2.f);
    };
}

engine::Routine AIController::Co_Spawn(const BellanceData* data) {
    for (;;) {
        co_await engine::WaitForSeconds(0.5f);
        for (AI* ai : _aiPool) {
            if (!ai->StickMan()->IsDaed()) continue;
            ai->Respawn(*data, _getRandomSpawnPoint());
            TraceRespawn(*ai);
            // One bot per pass, the first dead one in pool order rather than the one dead longest.
            // Three bots that die together return over three passes, half a second apart.
            break;
        }
    }
}

void AIController::SetPause(bool isPause) {
    for (AI* ai : _aiPool) ai->StickMan()->SetPause(isPause);
}

void AIController::Release(engine::Component& ownerMono) {
    // Stopped first, because the routine walks the pool whose bots are destroyed below.
    ownerMono.StopRoutine(_aiSpawnCo);
    _aiSpawnCo = {};
    for (AI* ai : _aiPool) {
        ai->Release();
        engine::Destroy(&ai->GetGameObject());
    }
    _aiPool.clear();
}

}  // namespace Korvo_Project
