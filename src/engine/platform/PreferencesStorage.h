#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Where the preferences' text is kept between runs: a file on a desktop, an
// entry of the browser's localStorage on the web. A storage moves whole texts
// and knows nothing of what they mean; the store (Preferences) reads them,
// decides what is damaged and what the player is told.
class PreferencesStorage {
public:
    enum class State { Absent, Present, Unreadable };
    struct Stored {
        State state = State::Absent;
        std::string text;     // when Present
        std::string problem;  // when Unreadable: why
    };
    struct Outcome {
        bool done = false;
        // Where a kept-aside copy went; or why the operation failed.
        std::string detail;
    };

    virtual ~PreferencesStorage() = default;

    // What is stored now. More than maxBytes reads as Unreadable.
    virtual Stored Read(std::size_t maxBytes) = 0;
    // Replaces what is stored as a whole: an interruption at any moment
    // leaves either the old text or the new one.
    virtual Outcome Write(std::string_view text) = 0;
    // Moves what is stored, readable or not, out of the way under a name that
    // says it is a damaged copy, never over an earlier one; later writes then
    // start afresh.
    virtual Outcome KeepAside() = 0;
    // Where the text is, for messages.
    virtual std::string Location() const = 0;
};

}  // namespace engine
