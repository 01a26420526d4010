#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/core/Component.h"
#include "game/flow/GameStateMachine.h"

namespace bench {

// A running match of the shipped content, headless, on the match state alone
// as the game scene runs it. The game's types must be registered first.
class HeadlessMatch {
public:
    static constexpr float kFrame = 1.f / 60.f;

    // bots < 0 keeps the shipped bot count; crowds get lives to spare, so that
    // the frame measured is one of a full arena rather than of a dying one.
    // A grown arena keeps the shipped fighters per square metre: its floor,
    // walls and spawn corners scale with the square root of the crowd.
    HeadlessMatch(int bots, float playTime, bool growArena = false);
    ~HeadlessMatch();
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    void Frame();

private:
    // Runs the match state on a scene object of its own, as the game scene does.
    class Owner : public engine::Component {};

    static constexpr int kShippedFighters = 16;
    // Every run plays the same match, so that two builds are timed on the
    // same fights; KORVO_BENCH_SEED picks another one.
    static constexpr std::uint64_t kDefaultSeed = 1;
    static std::uint64_t Seed();
    // The shipped content with the arena's root scaled across the floor, in
    // a folder of its own: floor, walls and the spawn corners grow together.
    static std::filesystem::path GrownContent(int bots);

    Owner* _owner = nullptr;
    Korvo_Project::GameStateMachine _machine;
    std::filesystem::path _grownContent;
};

}  // namespace bench
