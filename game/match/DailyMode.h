// DailyMode is the game manager's daily challenge: which day is in play and whether it is
// practice, the shipped challenge it is dealt from, the replay recorded move by move, and the
// day's result, streak and best streak as the store holds them. One match at a time: entering a
// daily keeps the endless match aside (DailyStore), leaving brings it back untouched.
//
// Owned by the GameManager (GameManagerDaily.cpp runs its steps on the match); today's date comes
// from the wired query (the run's --date, else the clock). The challenge's documents are read
// once, on first use.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/rules/DailyChallenge.h"
#include "game/rules/Replay.h"
#include "game/supply/DailySpawnData.h"

namespace Quarn {

class DailyMode {
public:
    // Today's UTC day: the run's fixed date, else the system clock.
    std::function<CalendarDay()> m_Today;

    CalendarDay Today() const;
    // The shipped challenge; null (logged once) when its documents cannot be read.
    const DailySpawnData* Challenge();

    bool playing() const { return m_Day.has_value(); }
    std::optional<CalendarDay> day() const { return m_Day; }
    bool practice() const { return m_Practice; }
    const ReplayDocument& replay() const { return m_Replay; }
    // The day's match is over and its result stored (the game-over screen is up).
    bool finished() const { return m_Finished; }

    // Days that may be played: today and the earlier days of today's month.
    bool Playable(CalendarDay day) const;
    // A fresh attempt of `day`: practice when it is watched, is not today or today has its result.
    void Begin(CalendarDay day, bool watch = false);
    // The daily in the store after a relaunch, with its replay so far; false when the stored
    // replay does not belong to it (then there is none to resume).
    bool Resume(CalendarDay day, bool practice);
    void End();

    // A whole move: recorded with the trays dealt so far and the score it led to.
    void Record(int slot, int angle, int x, int y, bool trayDealt, int score);
    // The replay text, as it is saved with the position.
    void Save() const;
    // The match is lost: the day's result stored (unless practice) and the replay kept as the
    // last finished one. True when this attempt was the day's result.
    bool Finish(int score);

private:
    std::optional<DailySpawnData> m_Data;
    bool m_DataTried = false;
    std::optional<CalendarDay> m_Day;
    bool m_Practice = false;
    bool m_Finished = false;
    ReplayDocument m_Replay;
};

}  // namespace Quarn
