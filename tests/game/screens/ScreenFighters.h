#pragma once

#include <string>
#include <vector>

#include "game/fighters/StickMan.h"

namespace screens_test {

// Stick-men for the ranking screens, named and levelled as a match would
// leave them, in the order they are added (rank 1 first).
class ScreenFighters {
public:
    Korvo_Project::StickMan& Add(const std::string& name, int level, bool isPlayer = false);
    // `count` fighters with falling levels; the player ("player") at `playerPosition` (0-based).
    void Fill(int count, int playerPosition);

    const std::vector<Korvo_Project::StickMan*>& List() const { return _list; }
    Korvo_Project::StickMan& At(std::size_t position) const { return *_list.at(position); }

private:
    std::vector<Korvo_Project::StickMan*> _list;
};

}  // namespace screens_test
