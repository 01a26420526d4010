/*
 * Stands in for the preferences storage with a plain struct that the test and the storage object
 * share. The test can fill in text or set the failure flags before a call, and look at the result
 * afterwards, even once the storage itself is gone.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PreferencesStorage.h"

namespace testing_support {

// Preferences kept in memory, as a browser's localStorage keeps them: tests
// get a store of their own, and can make the storage refuse its work.
class MemoryPreferencesStorage final : public engine::PreferencesStorage {
public:
    struct Contents {
        // No value means nothing was ever stored, which differs from a stored empty string.
        std::optional<std::string> text;
        std::vector<std::string> keptAside;
        bool unreadable = false;
        bool refuseWrites = false;
        bool refuseKeepAside = false;
        // Counts successful writes only; a refused one returns before the increment.
        int writes = 0;
    };

    explicit MemoryPreferencesStorage(std::shared_ptr<Contents> contents) : _shared(std::move(contents)) {}

    Stored Read(std::size_t maxBytes) override {
        if (!_contents.text) return {};
        if (_contents.unreadable || _contents.text->size() > maxBytes)
            return {State::Unreadable, "", "unreadable"};
        return {State::Present, *_contents.text, ""};
    }
    Outcome Write(std::string_view text) override {
        if (_contents.refuseWrites) return {false, "full"};
        _contents.text = std::string(text);
        ++_contents.writes;
        return {true, ""};
    }
    Outcome KeepAside() override {
        if (_contents.refuseKeepAside || !_contents.text) return {false, "refused"};
        _contents.keptAside.push_back(*_contents.text);
        _contents.text.reset();
        // With the bad text moved away, the next Read reports an empty store instead of an
        // unreadable one.
        _contents.unreadable = false;
        return {true, "kept-" + std::to_string(_contents.keptAside.size())};
    }
    std::string Location() const override { return "memory"; }

private:
    std::shared_ptr<Contents> _shared;
    // Must stay declared after _shared, because members initialise in that order; the pointer
    // passed in must not be null.
    Contents& _contents = *_shared;
};

}  // namespace testing_support
