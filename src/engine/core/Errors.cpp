#include "engine/core/Errors.h"

#include <cstdio>

namespace engine {
namespace {
int g_errorCount = 0;
int g_warningCount = 0;
std::string g_lastError;
bool g_quiet = false;
}  // namespace

void ErrorReport::Error(std::string_view message) {
    ++g_errorCount;
    g_lastError = std::string(message);
    if (!g_quiet) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(message.size()), message.data());
}

void ErrorReport::Warning(std::string_view message) {
    ++g_warningCount;
    if (!g_quiet) std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(message.size()), message.data());
}

int ErrorReport::ErrorCount() { return g_errorCount; }
int ErrorReport::WarningCount() { return g_warningCount; }
const std::string& ErrorReport::LastError() { return g_lastError; }
void ErrorReport::ResetCount() {
    g_errorCount = 0;
    g_warningCount = 0;
    g_lastError.clear();
}
void ErrorReport::SetQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace engine
