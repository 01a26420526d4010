/*
 * Prepares the process once for the fuzz targets, with preferences held in memory instead of a
 * file, and ends it when a target reports a broken property.
 */
#include "FuzzSetUp.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/EngineSetup.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Errors.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PreferencesStorage.h"
#include "game/Game.h"

namespace fuzz {
namespace {

// Nothing a target does may reach the disk.
class MemoryStorage final : public engine::PreferencesStorage {
public:
    Stored Read(std::size_t) override {
        // Before the first write, and after KeepAside, there is no text and a default result is
        // returned.
        if (!_text) return {};
        return {State::Present, *_text, ""};
    }
    Outcome Write(std::string_view text) override {
        _text = std::string(text);
        return {true, ""};
    }
    Outcome KeepAside() override {
        _text.reset();
        return {true, "memory"};
    }
    std::string Location() const override { return "memory"; }

private:
    std::optional<std::string> _text;
};

}  // namespace

void SetUpOnce() {
    // A local static is initialised once, even with several threads, so later calls skip the whole
    // set-up.
    static const bool done = [] {
        engine::ErrorReport::SetQuiet(true);
        engine::ContentRoot::Set(KORVO_SOURCE_CONTENT_DIR);
        engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
        engine::EngineSetup::LoadProjectSettings();
        engine::Preferences::SetStorage(std::make_unique<MemoryStorage>());
        Korvo_Project::Game::RegisterTypes();
        return true;
    }();
    (void)done;
}

void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    // Aborting raises a signal that the fuzzer records as a crash, together with the input that
    // caused it.
    std::abort();
}

}  // namespace fuzz
