#pragma once

#include <string>
#include <string_view>

namespace Korvo_Project {

// What the game keeps between runs: the best score, the highest level the
// player's fighter had when a match ended, and whether the player muted the
// sound.
class UserDataMaanger {
public:
    static inline const std::string BEST_SCORE_KEY = "best_score_key";
    static inline const std::string SOUND_MUTE_KEY = "sound_mute_key";

    static int BestScore() { return _bestScore; }
    // Memory only; Save persists it.
    static void SetBestScore(int bestScore) { _bestScore = bestScore; }

    // Brings the stored value into memory; a first run stores 0 at once. A
    // stored score that cannot be one (below zero) is kept aside with the
    // rest of that copy and the game starts from what memory holds.
    static void Load();
    static void Save();

    // Stored at once: a switch the player flips must survive a crash.
    static bool IsSoundMuted();
    static void SaveSoundMuted(bool muted);

    // A line for the player when saved data was damaged or cannot be saved;
    // empty when all is well.
    static std::string_view SaveProblem();

private:
    static inline int _bestScore = 0;
};

}  // namespace Korvo_Project
