// A small stage for the fighters while the game scene is still being built:
// a camera at the game's angle over a walled floor, the player's fighter and
// fifteen bots wandering it in lobby mode.
//
//   fighters_preview SCREENSHOT [--frames N] [--named] [--zoom SIZE]
//
// --named gives the bots names and shows the overhead panels, as in a match
// (nobody is registered, so the swings stay harmless); --zoom sets the
// camera's orthographic size for a closer look at the swings.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtx/norm.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/AI.h"
#include "game/fighters/Player.h"
#include "game/foundation/MathUtility.h"
#include "game/foundation/ObjectUtility.h"

namespace {

using engine::Vector3;
using Korvo_Project::AI;
using Korvo_Project::BellanceData;
using Korvo_Project::MathUtility;
using Korvo_Project::ObjectUtility;
using Korvo_Project::Player;

constexpr float kHalfWidth = 4.6f;
constexpr float kHalfDepth = 9.f;
constexpr int kBots = 15;
const char* const kNames[kBots] = {"Milo", "Ruby", "Otto", "Zara", "Finn", "Ivy",  "Hugo", "Nell",
                                   "Axel", "Luna", "Bram", "Cleo", "Dex",  "Elsa", "Gus"};

bool gNamed = false;
float gCameraSize = 9.5f;

// Meshes built here live for the whole run, like the asset store's.
const engine::Mesh& MeshFrom(const char* json) {
    static std::vector<std::unique_ptr<engine::Mesh>> meshes;
    engine::DecodeContext context("preview", false);
    meshes.push_back(engine::Mesh::FromJson(engine::Json::parse(json), context));
    return *meshes.back();
}

engine::GameObject& Prop(const char* name, const engine::Mesh& mesh, Vector3 position) {
    engine::GameObject* prop = engine::GameObject::Create(name);
    prop->GetTransform().SetPosition(position);
    auto& look = prop->AddComponent<engine::MeshRenderer>();
    look.SetMesh(&mesh);
    look.SetShadowCasting(false);
    return *prop;
}

// Keeps the player's fighter in the middle of the picture, as the game's
// camera rig does (the player ignores walls, so it may wander off the floor).
class FollowTarget final : public engine::Component {
public:
    void Follow(engine::Transform& target) { _target = &target; }
    void Update() override {
        if (engine::Transform* target = _target.Get())
            GetTransform().SetPosition(target->Position() + OFFSET);
    }

    // The match camera's angle: 45 degrees down, from behind the arena's south side.
    static constexpr Vector3 OFFSET{0.f, 30.f, -30.f};

private:
    engine::Ref<engine::Transform> _target;
};

FollowTarget& BuildCamera() {
    engine::GameObject* rig = engine::GameObject::Create("Main Camera");
    rig->GetTransform().SetPosition(FollowTarget::OFFSET);
    rig->GetTransform().SetRotation(engine::Rotation::Euler(45.f, 0.f, 0.f));
    auto& camera = rig->AddComponent<engine::Camera>();
    camera.SetOrthographicSize(gCameraSize);
    camera.SetClearColor({0.11f, 0.137f, 0.176f, 1.f});
    return rig->AddComponent<FollowTarget>();
}

void BuildArena() {
    Prop("Floor", MeshFrom(R"({"primitives": [
        {"shape": "box", "size": [40, 0.4, 40], "position": [0, -0.2, 0], "color": "#2B3440"},
        {"shape": "box", "size": [9.2, 0.02, 18], "position": [0, -0.009, 0], "color": "#3B7D6F"},
        {"shape": "box", "size": [4.6, 0.02, 9], "position": [-2.3, -0.006, -4.5], "color": "#4A8F7F"},
        {"shape": "box", "size": [4.6, 0.02, 9], "position": [2.3, -0.006, 4.5], "color": "#4A8F7F"}]})"),
         {0.f, 0.f, 0.f});
    const engine::Mesh& longWall = MeshFrom(
        R"({"primitives": [{"shape": "box", "size": [10, 0.6, 0.4], "position": [0, 0.3, 0], "color": "#C9B38A"}]})");
    const engine::Mesh& sideWall = MeshFrom(
        R"({"primitives": [{"shape": "box", "size": [0.4, 0.6, 18.8], "position": [0, 0.3, 0], "color": "#B39C74"}]})");
    const int wallLayer = engine::Layers::NameToLayer("Wall");
    const struct {
        const engine::Mesh* mesh;
        Vector3 position, size;
    } walls[] = {
        {&longWall, {0.f, 0.f, kHalfDepth + 0.2f}, {10.f, 2.f, 0.4f}},
        {&longWall, {0.f, 0.f, -kHalfDepth - 0.2f}, {10.f, 2.f, 0.4f}},
        {&sideWall, {kHalfWidth + 0.2f, 0.f, 0.f}, {0.4f, 2.f, 18.8f}},
        {&sideWall, {-kHalfWidth - 0.2f, 0.f, 0.f}, {0.4f, 2.f, 18.8f}},
    };
    for (const auto& wall : walls) {
        engine::GameObject& object = Prop("Wall", *wall.mesh, wall.position);
        object.SetLayer(wallLayer);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetCenter({0.f, 1.f, 0.f});
        box.SetSize(wall.size);
    }
}

// Spread out like the arena's spawn points: a few draws to keep apart.
Vector3 SpawnPoint(std::vector<Vector3>& taken) {
    Vector3 best;
    for (int draw = 0; draw < 8; ++draw) {
        const float x = MathUtility::GetRandomRange(-kHalfWidth + 1.f, kHalfWidth - 1.f);
        const float z = MathUtility::GetRandomRange(-kHalfDepth + 1.f, kHalfDepth - 1.f);
        best = {x, 0.f, z};
        bool clear = glm::distance2(best, Vector3(0.f)) > 4.f;
        for (const Vector3& other : taken) clear = clear && glm::distance2(best, other) > 4.f;
        if (clear) break;
    }
    taken.push_back(best);
    return best;
}

void ShowPanel(engine::Component& controller) {
    controller.GetTransform().Find("Panel")->GetGameObject().SetActive(true);
}

void BuildFighters(FollowTarget& camera) {
    const BellanceData* data = ObjectUtility::Load<BellanceData>("System/BellanceData");
    if (!data) return;
    Player* player = ObjectUtility::LoadAndInstantiate<Player>("Character/Player", nullptr);
    player->Init(*data, nullptr, nullptr, nullptr, nullptr);
    player->SetLobby();
    camera.Follow(player->GetTransform());
    if (gNamed) ShowPanel(*player);

    std::vector<Vector3> taken;
    for (int i = 0; i < kBots; ++i) {
        AI* bot = ObjectUtility::LoadAndInstantiate<AI>("Character/AI", nullptr);
        bot->Init(*data, gNamed ? kNames[i] : "", SpawnPoint(taken), nullptr, nullptr, nullptr);
        bot->SetLobby();
        if (gNamed) ShowPanel(*bot);
    }
}

void BuildStage() {
    FollowTarget& camera = BuildCamera();
    BuildArena();
    BuildFighters(camera);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCREENSHOT [--frames N] [--named] [--zoom SIZE]\n", argv[0]);
        return 2;
    }
    engine::AppOptions options;
    options.screenshot = argv[1];
    options.frames = 90;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--named") == 0) gNamed = true;
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) options.frames = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--zoom") == 0 && i + 1 < argc)
            gCameraSize = static_cast<float>(std::atof(argv[++i]));
    }
    options.content = KORVO_SOURCE_CONTENT_DIR;
    options.seed = 7;
    Korvo_Project::Game::RegisterTypes();
    engine::SceneManager::Register(0, BuildStage);
    engine::App app(std::move(options));
    return app.Run();
}
