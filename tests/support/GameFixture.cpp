/*
 * Registers the game's types once the engine fixture is set up.
 */
#include "support/GameFixture.h"

#include "game/Game.h"

namespace testing_support {

void GameFixture::SetUp() {
    EngineFixture::SetUp();
    Korvo_Project::Game::RegisterTypes();
}

}  // namespace testing_support
