#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Random.h"
#include "engine/time/Routine.h"
#include "game/arena/EEffectType.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace Korvo_Project {

class AI;
class BellanceData;

// The bots of one match: named from the shuffled name file, all created at
// once, registered for contacts, and brought back one per half second after
// they die. Its routine runs on the scene component the match hands in.
class AIController {
public:
    struct NameData {
        int id = 0;
        std::string name;
    };

    using SpawnPointProvider = std::function<engine::Vector3()>;
    using DeadSpawnMeat = std::function<void(engine::Component& owner, engine::Transform& transform)>;

    static constexpr const char* NAME_DATA_PATH = "TextData/NameData";

    void Init(const BellanceData& data, engine::Component& ownerMono, SpawnPointProvider getRandomSpawnPoint,
              DeadSpawnMeat onDeadSpawnMeat, SpawnEffect spawnEffect);
    void SetPause(bool isPause);
    void Release(engine::Component& ownerMono);

    const std::vector<AI*>& AIPool() const { return _aiPool; }

    // On a generator of its own, so the number of names never shifts the shared stream.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        engine::Random::FreshGenerator().Shuffle(list);
    }

    // The names of a name file's text; false when it is not an array of
    // {"id", "name"} records. Records without a name are skipped.
    static bool ParseNameData(const std::string& text, std::vector<NameData>& items);

private:
    void LoadNameData();
    std::string NextName();
    std::function<void()> DeathHandler(AI& ai, engine::Component& ownerMono, const DeadSpawnMeat& onDeadSpawnMeat,
                                       const SpawnEffect& spawnEffect) const;
    engine::Routine Co_Spawn(const BellanceData* data);

    std::deque<std::string> _nameDatas;
    // The names as read, for refilling the queue when a file holds fewer
    // names than there are bots.
    std::vector<std::string> _fileNames;
    int _fallbackNames = 0;
    std::vector<AI*> _aiPool;
    engine::RoutineHandle _aiSpawnCo;
    SpawnPointProvider _getRandomSpawnPoint;
};

}  // namespace Korvo_Project
