#pragma once

#include "support/EngineFixture.h"

namespace testing_support {

// Game tests: the engine fixture plus the game's types, with the real content.
class GameFixture : public EngineFixture {
protected:
    void SetUp() override;
};

}  // namespace testing_support
