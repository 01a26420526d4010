#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "game/foundation/Trace.h"

namespace Korvo_Project {

// Follows the event trace and writes one line per finished match: how it
// ended, the player's level, kills and rank, and the match's game seconds.
// The demo runner asks it how many matches are done and whether the game is
// back in the lobby after the last one.
class MatchLog final : public Trace::Listener {
public:
    explicit MatchLog(std::FILE* out) : _out(out) {}

    // The states, match starts, endings and results; nothing else of the
    // trace is built for it.
    bool Follows(std::string_view event) const override;
    void OnTraceLine(std::string_view line) override;

    int FinishedMatches() const { return _finished; }
    bool InMatch() const { return _inMatch; }
    // The lobby was entered after the last finished match.
    bool BackInLobby() const { return _inLobby && _finished > 0; }

private:
    void OnResult(int level, int kills, int rank);

    std::FILE* _out;
    bool _inMatch = false;
    bool _inLobby = false;
    int _finished = 0;
    int _bots = 0;
    std::string _ending;
    double _seconds = 0.0;
};

}  // namespace Korvo_Project
