// Shows one of the match screens over a few made-up fighters, so that its
// look can be checked in a window and caught in a screenshot:
//   korvo_screen_preview --screen hud|rank|rank-low --frames 120 --screenshot shot.png
#include <CLI/CLI.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/Game.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"
#include "game/foundation/ObjectUtility.h"
#include "game/screens/InGameView.h"
#include "game/screens/ResultRankView.h"

namespace {

using namespace Korvo_Project;

// Pointers to the fighters placed in the scene, best rank first. player stays null if the fighters
// could not be built that far.
struct Roster {
    Player* player = nullptr;
    std::vector<StickMan*> ranked;
};

void BuildCamera() {
    engine::GameObject* object = engine::GameObject::Create("Camera");
    object->GetTransform().SetPositionAndRotation({0.f, 18.f, -13.f}, engine::Rotation::Euler(54.f, 0.f, 0.f));
    engine::Camera& camera = object->AddComponent<engine::Camera>();
    camera.SetOrthographicSize(7.f);
    camera.SetClearColor({0.36f, 0.55f, 0.47f, 1.f});
}

// Builds a bare fighter with no AI behind it: a plain object holds the position and the stick man
// hangs below it as a child. Returns null if the prefab cannot be loaded.
StickMan* BuildBot(const BellanceData& data, const std::string& name, engine::Vector3 position) {
    const auto* rig = ObjectUtility::Load<StickMan>("Character/StickMan");
    if (!rig) return nullptr;
    engine::GameObject* owner = engine::GameObject::Create(name);
    owner->GetTransform().SetPosition(position);
    StickMan* stickMan = ObjectUtility::Instantiate(rig, &owner->GetTransform());
    stickMan->Init(owner->GetTransform(), data, nullptr, nullptr, nullptr, nullptr, false);
    stickMan->GetGameObject().SetName(name);
    return stickMan;
}

// `count` fighters with falling levels, the player at `playerPosition` in
// the arena's centre and the bots in a loose ring around it.
Roster BuildFighters(int count, int playerPosition, int killCount) {
    static const char* const names[] = {"Rex", "Juno", "Bolt", "Mika", "Tank", "Nova", "Ziggy", "Kai", "Lumo"};
    Roster roster;
    const auto* data = ObjectUtility::Load<BellanceData>("System/BellanceData");
    if (!data) return roster;
    // Counts bots apart from fighters, so the player's slot uses up no name. With the player at 5,
    // fighter 6 takes names[5], "Nova".
    int bots = 0;
    for (int i = 0; i < count; ++i) {
        // Splits a full turn evenly. Of nine fighters, number 0 stands at (0, 0, 4) and number 3,
        // at about 2.09 radians, near (3.46, 0, -2).
        const float angle = 6.2832f * static_cast<float>(i) / static_cast<float>(count);
        StickMan* stickMan = nullptr;
        if (i == playerPosition) {
            roster.player = ObjectUtility::LoadAndInstantiate<Player>("Character/Player", nullptr);
            roster.player->Init(*data, nullptr, nullptr, nullptr, nullptr);
            roster.player->SetKillCount(killCount);
            stickMan = roster.player->StickMan();
        } else {
            stickMan = BuildBot(*data, names[bots++ % 9], {4.f * std::sin(angle), 0.f, 4.f * std::cos(angle)});
        }
        // Stops at the first fighter that fails and hands back those already built, so ranked may
        // be shorter than count.
        if (!stickMan) return roster;
        // Levels fall as ranks rise: of nine fighters, the first gains 9 levels and rank 1, the
        // last 1 level and rank 9.
        stickMan->AddLevel(count - i);
        stickMan->SetRank(i + 1);
        // Tripling the angle turns neighbours 120 degrees apart when there are nine, so the
        // fighters show three different facings.
        stickMan->SetRotation({std::sin(angle * 3.f), std::cos(angle * 3.f)});
        roster.ranked.push_back(stickMan);
    }
    return roster;
}

void BuildHud() {
    // Index 5 puts the player sixth of nine; the kill count matches the one given to the view
    // below.
    const Roster roster = BuildFighters(9, 5, 4);
    auto* view = ObjectUtility::LoadAndInstantiate<InGameView>("UI/InGameView", nullptr);
    view->SetLeftTime(83.6f);
    view->SetKillText(4);
    view->SetRankCardPanel(roster.ranked);
    // A thumb on the stick, pushed up and to the right.
    engine::Input::QueuePointer({engine::PointerEvent::Phase::Down, 0, {170.f, 250.f}});
    // Uses the same pointer number as the press and is queued after it, so the two form one drag
    // of 45 across and 40 in y.
    engine::Input::QueuePointer({engine::PointerEvent::Phase::Move, 0, {215.f, 290.f}});
}

// Shows the result screen with the player at a zero-based place, so 0 is first and 7 is eighth.
void BuildRank(int playerPosition, int killCount) {
    const Roster roster = BuildFighters(9, playerPosition, killCount);
    // Show takes the player by reference, so there must be one; without it only the fighters built
    // so far remain on the stage.
    if (!roster.player) return;
    auto* view = ObjectUtility::LoadAndInstantiate<ResultRankView>("UI/ResultRankView", nullptr);
    view->Show(nullptr, *roster.player, roster.ranked);
}

void BuildPreview(const std::string& screen) {
    // The game runs at 60 frames a second, so a frame count is a time.
    engine::Time::SetTargetFrameRate(60);
    BuildCamera();
    // The names here must match the list that --screen accepts, as an unknown one would leave just
    // the camera.
    if (screen == "hud") BuildHud();
    if (screen == "rank") BuildRank(0, 7);
    if (screen == "rank-low") BuildRank(7, 1);
}

}  // namespace

int main(int argc, char** argv) {
    // The parser writes straight into these fields, so their initial values act as the defaults
    // and parsing has to finish before options is moved into the app.
    engine::AppOptions options;
    std::string screen = "hud";
    CLI::App cli("Shows one match screen over made-up fighters.", "korvo_screen_preview");
    cli.add_option("--screen", screen, "hud, rank (the player first) or rank-low (the player eighth)")
        ->check(CLI::IsMember({"hud", "rank", "rank-low"}));
    cli.add_option("--frames", options.frames, "quit after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", options.screenshot, "write a PNG of the last frame to FILE");
    cli.add_option("--content", options.content, "the content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--width", options.width, "window width in pixels");
    cli.add_option("--height", options.height, "window height in pixels");
    cli.add_flag("--headless", options.headless, "draw offscreen at 1/60 s a frame");
    // Returns from main by itself on a bad argument or --help, before anything of the game is set
    // up.
    CLI11_PARSE(cli, argc, argv);
    // A fixed seed keeps the random choices alike from run to run, so screenshots can be compared.
    options.seed = 7;

    Game::RegisterTypes();
    // Captures screen by value, so the callback keeps its own copy whenever the scene is built.
    // Types and scene are registered before the app runs.
    engine::SceneManager::Register(0, [screen] { BuildPreview(screen); });
    engine::App app(std::move(options));
    return app.Run();
}
