#pragma once

#include <string>

#include "engine/platform/PreferencesStorage.h"

namespace engine {

// The preferences as one entry of the browser's localStorage, named like the
// file would be (FOLDER/preferences.json). localStorage writes synchronously,
// so a tab closed right after a save loses nothing. A damaged entry is copied
// to FOLDER/preferences.damaged.json (then -2, -3, ...) and removed. Where a
// browser refuses the page its storage, nothing is saved; Node.js has no
// localStorage, and there the entries last as long as the process.
class LocalPreferencesStorage final : public PreferencesStorage {
public:
    explicit LocalPreferencesStorage(std::string folder);

    Stored Read(std::size_t maxBytes) override;
    Outcome Write(std::string_view text) override;
    Outcome KeepAside() override;
    std::string Location() const override;

private:
    std::string _folder;
    std::string _key;
};

}  // namespace engine
