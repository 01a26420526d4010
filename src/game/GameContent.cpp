/*
 * Loads the game's screens, tuning record, arena objects, fighters and effects by path and drops
 * the results, since only the loading itself matters here. The calls run one after another and the
 * first failure ends the check, so their order decides which of several broken assets is reported.
 * A path newly loaded elsewhere in the game should be added here too.
 */
#include "game/GameContent.h"

#include <string>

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

namespace Korvo_Project {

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
    // The paths come from the table that also sizes the effect pools, so a kind added there is
    // checked without a change here.
    for (const std::string& path : EffectController::TemplatePaths()) ObjectUtility::Load<Effect>(path);
}

}  // namespace Korvo_Project
