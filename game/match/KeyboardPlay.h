// KeyboardPlay plays the match without a pointer: 1, 2, 3 (Tab, the shoulders) choose a tray
// piece, which rises over the board at the board's centre (or where the last one was dropped);
// the arrows (d-pad, stick) move it a cell at a time, kept whole on the board, with the same
// ghost and line preview a drag shows, because it goes through the same calls a drag does.
// Enter, Space or A drops it where it fits; where it does not, the refusal sound plays and the
// piece stays chosen. Escape (B) puts it back. R, S, B (X, Back, Y) press the rotate, switch and
// bomb buttons as a tap would; in rotate mode R turns the chosen piece. An armed bomb is moved
// and dropped the same way as a piece. P (Start) presses the pause button.
//
// The arrows, Tab and Return go to the buttons instead whenever the focus navigator has buttons
// up (a popup, the game over, the dead end's prompt); R, S, B and P then still press their
// buttons where a tap would reach them. No key acts while the match takes no touch or a finger
// is dragging.
//
// A scene behaviour; borrows the player's touch input and the focus navigator.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/BoosterType.h"
#include "game/rules/GridCoordinate.h"

namespace engine {
class Node;
}

namespace Quarn {

class FocusNavigator;
class GameManager;
class NavInput;
class PlayerInput;

class KeyboardPlay : public BaseBehaviour {
public:
    // --- authored ---
    PlayerInput* m_Input = nullptr;
    FocusNavigator* m_Navigator = nullptr;

    void Update() override;

    // The chosen slot (the bomb's is the middle one), -1 when none.
    int chosenSlot() const { return m_Slot; }
    // The board cell the chosen piece's first cell (the bomb) is aimed at.
    GridCoordinate cell() const { return m_Cell; }

protected:
    void ReleaseMembers() override;

private:
    bool CanPlay(GameManager& gm) const;
    void Choose(GameManager& gm, int slot);
    void ChooseNext(GameManager& gm, int step);
    // The chosen piece back to the tray (or its slot, for the bomb), nothing dropped.
    void PutBack(GameManager& gm);
    void MoveCursor(GameManager& gm, int dx, int dy);
    // The nearest cell to `cell` where the whole chosen piece lies on the board.
    GridCoordinate KeepOnBoard(GameManager& gm, GridCoordinate cell) const;
    bool WholeOnBoard(GameManager& gm, GridCoordinate cell) const;
    // Tells the game manager where the "finger" is, so the piece's first cell seeks the cell.
    void Aim(GameManager& gm);
    void Drop(GameManager& gm);
    // P, R, S, B as taps on the pause and booster buttons; true when the frame's keys are spent.
    bool PressWorldButtons(GameManager& gm, const NavInput& nav);
    // A tap at the in-world button tagged `tag` would reach it: shown, and no UI over it.
    bool Reachable(const char* tag) const;
    // What a tap on the booster's button does, or on its plus mark when none is left.
    void PressBooster(GameManager& gm, BoosterType type);
    bool BombArmed(GameManager& gm) const;
    // The node that moves and the node whose cell is aimed (the piece's first cell).
    engine::Node* MovingNode(GameManager& gm) const;
    engine::Node* AimedNode(GameManager& gm) const;

    int m_Slot = -1;
    GridCoordinate m_Cell{4, 4};
    std::optional<GridCoordinate> m_LastDrop;
};

}  // namespace Quarn
