// MatchShare makes what a player shares at the end of a match: the share card (the final
// board, the score, the best or the day and streak; painted by ShareCardPainter), its line of
// text, and for a daily the link fragment that carries the replay. It hands them to the
// platform's Sharer (the scene's; without one the share is only logged), says where it went
// with a toast, and keeps the last share for the state document.
//
// One per scene, beside the game manager; the game-over screen borrows it. The scene builder
// wires the toast, and the daily side wires m_DailyOf while a daily is being played.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/art/ShareCardPainter.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Scene;
}

namespace Quarn {

class Board;
class GUIToast;

// What a daily's share adds to the match's: its day, the streak it made, the packed replay.
struct DailyShare {
    std::string date;  // "2027-01-03"
    int streak = 0;
    bool practice = false;  // a replay of a day that has its result, or an earlier day
    std::string fragment;   // the replay packed for a link; empty: no link
};
// Its caption over the score, on the end screen and the card: "DAILY 2027-01-03".
std::string DailyCaption(const DailyShare& daily);

class MatchShare : public BaseBehaviour {
public:
    // --- authored ---
    GUIToast* m_Toast = nullptr;
    // The daily being finished, when the match is one; empty or none: the endless match.
    std::function<std::optional<DailyShare>()> m_DailyOf;

    // What the last share did, for the state document.
    struct Record {
        int count = 0;  // shares made since the scene began
        bool ok = false;
        std::string file;  // where the picture went
        std::string text;
        std::string fragment;
        bool textCopied = false;
        bool copyPending = false;  // the clipboard has not answered yet
        std::string error;
        int width = 0, height = 0;  // the card's
    };

    // Paints the card of the board as it stands with `score` and `best`, and shares it.
    void ShareMatch(const Board* board, int score, int best);
    // Takes the clipboard's later answer into the record.
    void Update() override;
    const Record& lastShare() const { return m_Last; }

    // --- the pieces, pure ---
    static ShareCardContent CardOf(const Board* board, int score, int best, const DailyShare* daily);
    // "Quarn Blocks daily 2027-01-03: 412 points, 5-day streak"; "Quarn Blocks: 412 points, best 1200".
    static std::string TextOf(int score, int best, const DailyShare* daily);
    static std::string FileNameOf(int score, const DailyShare* daily);

    static MatchShare* Create(engine::Scene& scene, GUIToast* toast);

protected:
    void ReleaseMembers() override;

private:
    void Announce(const Record& record);
    Record m_Last;
};

}  // namespace Quarn
