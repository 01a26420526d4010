#include "game/GameContent.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/assets/ContentRoot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Errors.h"

#include "game/arena/BellanceData.h"
#include "game/arena/Effect.h"
#include "game/arena/EffectController.h"
#include "game/arena/Field.h"
#include "game/arena/MainCamera.h"
#include "game/arena/Meat.h"
#include "game/arena/RandomBox.h"
#include "game/fighters/AI.h"
#include "game/fighters/Player.h"
#include "game/fighters/Weapon.h"
#include "game/foundation/ObjectUtility.h"
#include "game/screens/FadeView.h"
#include "game/screens/InGameView.h"
#include "game/screens/LoadingView.h"
#include "game/screens/LobbyView.h"
#include "game/screens/ResultRankView.h"
#include "game/screens/ResultRewardView.h"
#include "game/sound/GameSound.h"

namespace Korvo_Project {
namespace {

// A moment whose sound is gone would pass in silence, and nobody would know
// why; the sounds that are there but broken have been reported as they loaded.
void CheckSounds() {
    const engine::SoundBank& bank = engine::AudioSystem::Get().Bank();
    for (const std::string_view name : GameSound::ALL_SOUNDS) {
        if (bank.Find(name) >= 0) continue;
        const std::string path = std::string(engine::SoundBank::kFolder) + "/" + std::string(name);
        const auto file = engine::ContentRoot::FileFor(path);
        std::error_code error;
        if (file && std::filesystem::exists(*file, error)) continue;  // there, and reported as it loaded
        throw engine::ContentError("could not load sound \"" + path + "\": " + engine::ContentRoot::DisplayName(path) +
                                   ": no such file");
    }
}

}  // namespace

void GameContent::Check() {
    // Screens, in the order a player meets them.
    ObjectUtility::Load<LoadingView>("UI/LoadingView");
    ObjectUtility::Load<FadeView>("UI/FadeView");
    ObjectUtility::Load<LobbyView>("UI/LobbyView");
    ObjectUtility::Load<InGameView>("UI/InGameView");
    ObjectUtility::Load<ResultRankView>("UI/ResultRankView");
    ObjectUtility::Load<ResultRewardView>("UI/ResultRewardView");
    // The arena and its fighters; the tuning record brings the weapons and looks.
    ObjectUtility::Load<BellanceData>("System/BellanceData");
    ObjectUtility::Load<MainCamera>("InGame/MainCamera");
    ObjectUtility::Load<Field>("InGame/Field");
    ObjectUtility::Load<Player>("Character/Player");
    ObjectUtility::Load<AI>("Character/AI");
    ObjectUtility::Load<Meat>("InGame/Meat");
    ObjectUtility::Load<RandomBox>("InGame/RandomBox");
    ObjectUtility::Load<Weapon>("Weapon/Tank01");
    for (const std::string& path : EffectController::TemplatePaths()) ObjectUtility::Load<Effect>(path);
    CheckSounds();
}

}  // namespace Korvo_Project
