#pragma once

#include <string>

namespace Korvo_Project {

// What the game keeps between runs: the best score, the highest level the
// player's fighter had when the player left a result screen, and whether
// the player muted the sound.
class UserDataMaanger {
public:
    static inline const std::string BEST_SCORE_KEY = "best_score_key";
    static inline const std::string SOUND_MUTE_KEY = "sound_mute_key";

    static int BestScore() { return _bestScore; }
    // Memory only; Save persists it.
    static void SetBestScore(int bestScore) { _bestScore = bestScore; }

    // Brings the stored value into memory; a first run stores 0 at once.
    static void Load();
    static void Save();

    // Stored at once: a switch the player flips must survive a crash.
    static bool IsSoundMuted();
    static void SaveSoundMuted(bool muted);

private:
    static inline int _bestScore = 0;
};

}  // namespace Korvo_Project
