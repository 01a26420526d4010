/*
 * Turns trace events into a small match state: a start opens a match, the first ending fixes its
 * cause and time, and the result closes it and prints its line.
 */
#include "game/demo/MatchLog.h"

#include <nlohmann/json.hpp>

namespace Korvo_Project {

bool MatchLog::Follows(std::string_view event) const {
    return event == "state" || event == "match_start" || event == "timeout" || event == "player_dead" ||
           event == "result";
}

void MatchLog::OnTraceLine(std::string_view line) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    // With exceptions off, malformed text parses to a discarded value, which is no object, so such
    // lines are dropped here.
    if (!event.is_object()) return;
    const std::string name = event.value("ev", "");
    if (name == "state") {
        _inLobby = event.value("name", "") == "Lobby";
    } else if (name == "match_start") {
        _inMatch = true;
        _ending.clear();
        _bots = event.value("bots", 0);
    } else if (name == "timeout" || name == "player_dead") {
        // The first ending counts: after the player's death the bots play on.
        if (_ending.empty()) {
            _ending = name == "timeout" ? "time-out" : "player dead";
            _seconds = event.value("t", 0.0);
        }
    } else if (name == "result" && _inMatch) {
        // OnResult clears _inMatch, so a second result before the next match_start is not counted.
        OnResult(event.value("level", 0), event.value("kills", 0), event.value("rank", 0));
    }
}

void MatchLog::OnResult(int level, int kills, int rank) {
    _inMatch = false;
    ++_finished;
    // The player is ranked among the bots: with 9 bots the line reads "of 10".
    std::fprintf(_out, "match %d: %s, level %d, kills %d, rank %d of %d, %.1f s\n", _finished, _ending.c_str(), level,
                 kills, rank, _bots + 1, _seconds);
    std::fflush(_out);
}

}  // namespace Korvo_Project
