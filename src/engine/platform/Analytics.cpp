/*
 * Builds one JSON start-up record in memory and appends it to a log file when asked. Initialise
 * queues the record, Flush writes and empties the queue, and both share the flag and list below
 * with Reset. A failed Flush keeps the queue for a later try.
 */
#include "engine/platform/Analytics.h"

#include <chrono>
#include <fstream>

#include "engine/core/Errors.h"
#include "engine/core/Version.h"
#include "engine/platform/Preferences.h"

namespace engine {
namespace {

bool g_initialised = false;
std::vector<std::string> g_pending;

}  // namespace

void Analytics::Initialise() {
    if (g_initialised) return;
    g_initialised = true;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    g_pending.push_back(std::string("{\"event\":\"start\",\"version\":\"") + KORVO_VERSION +
                        "\",\"unixTime\":" + std::to_string(seconds) + "}");
}

bool Analytics::IsInitialised() { return g_initialised; }

const std::vector<std::string>& Analytics::PendingRecords() { return g_pending; }

std::filesystem::path Analytics::FilePath() { return Preferences::Directory() / "analytics.log"; }

bool Analytics::Flush() {
    if (g_pending.empty()) return true;
    // A directory failure needs no check of its own, since the stream then fails to open.
    std::error_code ignored;
    std::filesystem::create_directories(Preferences::Directory(), ignored);
    std::ofstream out(FilePath(), std::ios::app);
    for (const std::string& record : g_pending) out << record << '\n';
    // Pushes buffered text out so that the check below also sees write errors.
    out.flush();
    if (!out) {
        ErrorReport::Warning("could not write analytics records to " + FilePath().string());
        return false;
    }
    g_pending.clear();
    return true;
}

void Analytics::Reset() {
    g_initialised = false;
    g_pending.clear();
}

}  // namespace engine
