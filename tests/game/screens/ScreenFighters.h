#pragma once

#include <string>
#include <vector>

#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"

namespace screens_test {

// Fighters for the ranking screens, named and levelled as a match would
// leave them, in the order they are added (rank 1 first): the real player
// controller, and bare stick-men for the bots.
class ScreenFighters {
public:
    Korvo_Project::StickMan& AddBot(const std::string& name, int level);
    Korvo_Project::Player& AddPlayer(int level);
    // `count` fighters with falling levels; the player at `playerPosition` (0-based).
    void Fill(int count, int playerPosition);

    const std::vector<Korvo_Project::StickMan*>& List() const { return _list; }
    Korvo_Project::StickMan& At(std::size_t position) const { return *_list.at(position); }
    Korvo_Project::Player& ThePlayer() const { return *_player; }

private:
    void Rank(Korvo_Project::StickMan& stickMan, int level);

    std::vector<Korvo_Project::StickMan*> _list;
    Korvo_Project::Player* _player = nullptr;
};

}  // namespace screens_test
