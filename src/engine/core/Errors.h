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
class ErrorReport {
public:
    static void Error(std::string_view message);
    static void Warning(std::string_view message);
    static int ErrorCount();
    static int WarningCount();
    static const std::string& LastError();
    static void ResetCount();
    // Tests silence stderr while they provoke errors on purpose.
    static void SetQuiet(bool quiet);
};

// Runs fn, turning any exception into a reported error.
template <class Fn>
void Guarded(std::string_view where, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ErrorReport::Error(std::string(where) + ": " + e.what());
    }
}

}  // namespace engine
