#pragma once

#include <string>

namespace Korvo_Project {

// The one value the game keeps between runs: the best score, the highest
// level the player's fighter had when the player left a result screen.
class UserDataMaanger {
public:
    static inline const std::string BEST_SCORE_KEY = "best_score_key";

    static int BestScore() { return _bestScore; }
    // Memory only; Save persists it.
    static void SetBestScore(int bestScore) { _bestScore = bestScore; }

    // Brings the stored value into memory; a first run stores 0 at once.
    static void Load();
    static void Save();

private:
    static inline int _bestScore = 0;
};

}  // namespace Korvo_Project
