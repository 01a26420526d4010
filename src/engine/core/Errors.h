#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Bad designer content: a missing file, a malformed record, a broken rule.
// The message names the file, the field and what was expected.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when an operation is handed no object where it needs one (a template
// that failed to load, for instance). The operation stops there.
class NullArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Errors that reach a callback boundary (an update, a routine step, a trigger,
// a click) are printed once on stderr and counted; the frame goes on, as in
// any game engine. Headless runs look at the count to fail loudly.
//
// Broken content is different: a ContentError that reaches a boundary means
// the game was half built, and running it on would touch what is missing. The
// first one stops the game: no callback of it runs any more, and the app
// shows the message (a window) or ends with it (headless).
class ErrorReport {
public:
    static void Error(std::string_view message);
    static void Warning(std::string_view message);
    // Reports and records the failure that stops the game; later ones are
    // reported and counted only.
    static void ContentFailure(std::string_view message);
    static bool HasContentFailure();
    static const std::string& ContentFailureMessage();
    // An exception caught at a boundary named `where`: a content failure for
    // a ContentError, an error otherwise.
    static void Caught(std::string_view where, const std::exception& e);
    static int ErrorCount();
    static int WarningCount();
    static const std::string& LastError();
    // Forgets the counts and any content failure (tests start afresh).
    static void ResetCount();
    // Tests silence stderr while they provoke errors on purpose.
    static void SetQuiet(bool quiet);
};

// Runs fn, turning any exception into a reported error; does nothing once
// broken content has stopped the game.
template <class Fn>
void Guarded(std::string_view where, Fn&& fn) {
    if (ErrorReport::HasContentFailure()) return;
    try {
        fn();
    } catch (const std::exception& e) {
        ErrorReport::Caught(where, e);
    }
}

}  // namespace engine
