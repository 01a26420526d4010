/*
 * Keeps the error state of the whole process: two counts, the last error and the first content
 * failure. Caught sorts exceptions by type, and a content failure also passes through Error, so it
 * is counted and printed like the rest. Guarded reads the failure flag to decide whether callbacks
 * still run.
 */
#include "engine/core/Errors.h"

#include <cstdio>

namespace engine {
namespace {
int g_errorCount = 0;
int g_warningCount = 0;
std::string g_lastError;
std::string g_contentFailure;
// A flag of its own, so that a failure with an empty message still counts as one.
bool g_contentFailed = false;
bool g_quiet = false;
}  // namespace

void ErrorReport::Error(std::string_view message) {
    ++g_errorCount;
    g_lastError = std::string(message);
    // A string_view need not end in a zero, so the length is passed along. Quiet mutes the
    // printing, not the counting.
    if (!g_quiet) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(message.size()), message.data());
}

void ErrorReport::Warning(std::string_view message) {
    ++g_warningCount;
    if (!g_quiet) std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(message.size()), message.data());
}

void ErrorReport::ContentFailure(std::string_view message) {
    Error(message);
    if (g_contentFailed) return;
    g_contentFailed = true;
    g_contentFailure = std::string(message);
}

bool ErrorReport::HasContentFailure() { return g_contentFailed; }
const std::string& ErrorReport::ContentFailureMessage() { return g_contentFailure; }

void ErrorReport::Caught(std::string_view where, const std::exception& e) {
    if (dynamic_cast<const ContentError*>(&e)) {
        // The content error names the file and the field; where it surfaced adds nothing for a designer.
        ContentFailure(e.what());
    } else {
        Error(std::string(where) + ": " + e.what());
    }
}

int ErrorReport::ErrorCount() { return g_errorCount; }
int ErrorReport::WarningCount() { return g_warningCount; }
const std::string& ErrorReport::LastError() { return g_lastError; }
// Leaves the quiet setting as it is.
void ErrorReport::ResetCount() {
    g_errorCount = 0;
    g_warningCount = 0;
    g_lastError.clear();
    g_contentFailed = false;
    g_contentFailure.clear();
}
void ErrorReport::SetQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace engine
