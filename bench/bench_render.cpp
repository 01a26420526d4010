// The renderer's CPU cost per frame: gathering and batching the stick-men,
// their weapons and blob shadows, and turning a thousand overhead panels of
// UI into quads, all up to the null backend (no GPU work is measured).
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "support/AllocationCounter.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// StickMan builds the joints in this order and finds each parent by its path, so a parent must
// stand before its children. The same strings name the bones in the body mesh and in SetBones.
// These 11 joints, the root and the weapon make 13 transforms per fighter.
const std::vector<std::string> kJoints = {
    "Hips",      "Hips/Spine",      "Hips/Spine/Head",          "Hips/Spine/ArmL",
    "Hips/Spine/ArmL/ForearmL", "Hips/Spine/ArmR", "Hips/Spine/ArmR/ForearmR", "Hips/LegL",
    "Hips/LegL/ShinL", "Hips/LegR",       "Hips/LegR/ShinR",
};

std::unique_ptr<engine::Mesh> BuildMesh(const engine::Json& document) {
    engine::DecodeContext context("bench", false);
    return engine::Mesh::FromJson(document, context);
}

// Two labels and two quads per panel, as the overhead panels draw them.
class PanelsUi final : public engine::UiDrawListSource {
public:
    // Builds all the commands once, so no label is formatted while frames are timed. Panels fill
    // rows of 25: panel 27 is in column 2 of row 1, so its corner lies at x = 20 + 2 * 20 = 60, y
    // = 40 + 22 = 62. Neighbours are 20 apart but 60 wide, so they overlap.
    explicit PanelsUi(int panels) : _frame(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 0xFF), {4, 4, 4, 4}) {
        engine::UiDrawCommand quad;
        for (int i = 0; i < panels; ++i) {
            const Vector2 at(static_cast<float>(20 + (i % 25) * 20), static_cast<float>(40 + (i / 25) * 22));
            quad.kind = engine::UiDrawCommand::Kind::Quad;
            SetBox(quad, at, at + Vector2(60, 8));
            // The stored commands point at this object's own sprite, so a PanelsUi must neither be
            // moved nor destroyed while its list is in use.
            quad.sprite = &_frame;
            quad.size = {120, 16};
            quad.color = {0.1f, 0.1f, 0.1f, 0.8f};
            _list.Add(quad);
            SetBox(quad, at, at + Vector2(45, 8));
            quad.sprite = nullptr;
            quad.color = {0.9f, 0.2f, 0.2f, 1.f};
            _list.Add(quad);
            // The copy inherits the fill's null sprite and its size; only what differs for a label
            // is set below.
            engine::UiDrawCommand text = quad;
            text.kind = engine::UiDrawCommand::Kind::Text;
            SetBox(text, at + Vector2(0, 9), at + Vector2(60, 20));
            // A deque keeps its existing elements in place as it grows at the end, so references
            // into earlier labels stay valid. A vector would move them when it reallocates.
            text.text = _texts.emplace_back("Bot " + std::to_string(i));
            text.fontSize = 11.f;
            text.color = engine::Color::White();
            _list.Add(text);
            SetBox(text, at + Vector2(-20, 0), at + Vector2(-2, 10));
            text.text = _texts.emplace_back("Lv." + std::to_string(1 + i % 12));
            _list.Add(text);
        }
    }
    // Copies four prepared commands per panel, so 1000 panels add 4000; the two float arguments
    // have no effect on the layout.
    void BuildUiDrawList(engine::UiDrawList& list, float, float) override {
        for (const engine::UiDrawCommand& command : _list.Commands()) list.Add(command);
    }

private:
    // The corners go round the edge, starting at low: (0, 0) and (60, 8) give (0, 0), (60, 0),
    // (60, 8), (0, 8).
    static void SetBox(engine::UiDrawCommand& command, Vector2 low, Vector2 high) {
        command.corners[0] = low;
        command.corners[1] = {high.x, low.y};
        command.corners[2] = high;
        command.corners[3] = {low.x, high.y};
    }

    engine::Sprite _frame;
    engine::UiDrawList _list;
    std::deque<std::string> _texts;
};

// A field of stick-men in view of one camera, rendered through the null backend.
class Arena {
public:
    Arena(int fighters, int panels) : _ui(panels) {
        engine::Json primitives = engine::Json::array();
        for (const std::string& joint : kJoints) {
            // One capsule per joint, bound to it by its path and shifted down by half its height.
            primitives.push_back({{"shape", "capsule"}, {"radius", 0.06}, {"height", 0.3}, {"segments", 6},
                                  {"position", {0, -0.15, 0}}, {"bone", joint}});
        }
        // Both meshes must exist before the first StickMan call, which hands their raw pointers to
        // the renderers.
        _body = BuildMesh({{"primitives", primitives}});
        _weapon = BuildMesh({{"primitives", {{{"shape", "box"}, {"size", {0.05, 0.6, 0.05}}}}}});

        GameObject* eye = GameObject::Create("Camera");
        eye->GetTransform().SetPositionAndRotation({0, 60, -60}, engine::Rotation::Euler(45, 0, 0));
        eye->AddComponent<engine::Camera>().SetOrthographicSize(50.f);
        for (int i = 0; i < fighters; ++i) {
            // Rows of 40, centred roughly on the origin. The integer division picks the row before
            // the cast: fighter 999 has column 39 and row 24, so x = 19 and z = 24 * 1.5 - 18 =
            // 18.
            _roots.push_back(StickMan(Vector3(static_cast<float>(i % 40) - 20.f, 0.f,
                                              static_cast<float>(i / 40) * 1.5f - 18.f)));
        }
        engine::RenderSystem::Get().SetBackend(&_backend);
        engine::UiDrawListSource::SetActive(panels > 0 ? &_ui : nullptr);
    }
    // The UI source and the backend were registered as pointers to members, so they are withdrawn
    // here, before those members are destroyed. Clearing the scene in the body also comes before
    // the meshes, which its renderers use, are freed.
    ~Arena() {
        engine::UiDrawListSource::SetActive(nullptr);
        engine::RenderSystem::Get().SetBackend(nullptr);
        engine::Scene::Active().Clear();
    }

    void Render() { engine::RenderSystem::Get().Render(); }
    // Every fighter steps: each of its transforms has to be placed again.
    void MoveEveryone(float step) {
        // Only the roots are written; every joint and weapon hangs below one, so its world
        // placement changes too.
        for (GameObject* root : _roots) {
            engine::Transform& t = root->GetTransform();
            t.SetLocalPosition(t.LocalPosition() + Vector3(0.f, 0.f, step));
        }
    }
    const engine::NullBackend& Backend() const { return _backend; }

private:
    GameObject* StickMan(Vector3 position) {
        GameObject* root = GameObject::Create("StickMan");
        root->GetTransform().SetPosition(position);
        for (const std::string& path : kJoints) {
            // "Hips/Spine/Head" splits at 10 into the parent "Hips/Spine" and the name "Head".
            // "Hips" has no slash, so it goes under the root; npos + 1 wraps to 0, and the substr
            // below then yields the whole name.
            const std::size_t slash = path.rfind('/');
            engine::Transform* parent =
                slash == std::string::npos ? &root->GetTransform() : root->GetTransform().Find(path.substr(0, slash));
            GameObject::Create(path.substr(slash + 1), parent)->GetTransform().SetLocalPosition({0, 0.3f, 0});
        }
        auto& body = root->AddComponent<engine::SkinnedMeshRenderer>();
        body.SetBones(kJoints);
        body.SetSharedMesh(_body.get());
        GameObject* weapon = GameObject::Create("Weapon", root->GetTransform().Find("Hips/Spine/ArmR/ForearmR"));
        auto& held = weapon->AddComponent<engine::MeshRenderer>();
        held.SetMesh(_weapon.get());
        held.SetShadowCasting(false);  // a held weapon casts none; the fighter's blob covers it
        return root;
    }

    std::unique_ptr<engine::Mesh> _body;
    std::unique_ptr<engine::Mesh> _weapon;
    std::vector<GameObject*> _roots;
    engine::NullBackend _backend;
    PanelsUi _ui;
};

void Report(benchmark::State& state, const Arena& arena, std::uint64_t allocations) {
    const engine::NullBackend::Counts& frame = arena.Backend().Frame();
    state.counters["drawCalls"] = frame.DrawCalls();
    state.counters["meshDraws"] = frame.meshDrawCalls;
    state.counters["uiDraws"] = frame.uiDrawCalls;
    state.counters["instances"] = frame.meshInstances;
    state.counters["shadows"] = frame.shadowInstances;
    state.counters["uiQuads"] = frame.uiQuads;
    // The total is spread over the iterations, with a floor of 1 so that a run without iterations
    // does not divide by zero.
    state.counters["allocsPerFrame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Stick-men standing still, with a panel each.
void BM_RenderFrame(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    Arena arena(fighters, fighters);
    for (int i = 0; i < 3; ++i) arena.Render();  // glyphs and batches made; steady from here
    bench::AllocationScope allocations;
    for (auto _ : state) arena.Render();
    // Count() is evaluated before Report's body runs, so what storing the counters allocates stays
    // out of the figure.
    Report(state, arena, allocations.Count());
}

// Every stick-man moved since the last frame, so all 13 of its transforms
// are placed anew when the renderer reads them.
void BM_RenderFrameEveryoneMoving(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    Arena arena(fighters, fighters);
    for (int i = 0; i < 3; ++i) arena.Render();
    bench::AllocationScope allocations;
    float step = 0.001f;
    for (auto _ : state) {
        arena.MoveEveryone(step);
        // Flipping the sign rocks the fighters between two positions, so they do not drift out of
        // view however many iterations run.
        step = -step;
        arena.Render();
    }
    Report(state, arena, allocations.Count());
}

// The scene alone, without the UI.
void BM_RenderSceneOnly(benchmark::State& state) {
    // Zero panels makes Arena leave the UI source unset.
    Arena arena(static_cast<int>(state.range(0)), 0);
    for (int i = 0; i < 3; ++i) arena.Render();
    bench::AllocationScope allocations;
    for (auto _ : state) arena.Render();
    Report(state, arena, allocations.Count());
}

BENCHMARK(BM_RenderFrame)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderFrameEveryoneMoving)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// Shares the sizes 10 and 1000 with BM_RenderFrame, so the difference between the two at one size
// shows the cost of the panels.
BENCHMARK(BM_RenderSceneOnly)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
