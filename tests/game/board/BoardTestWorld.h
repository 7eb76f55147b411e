// BoardTestWorld is the fixture of the board tests: a TestWorld with an in-memory preference
// store, a game manager holding the shipped colour catalogue, and a built board (the ten
// build-up frames already stepped), plus shorthands to fill and read cells.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/SpriteRenderer.h"
#include "game/art/ArtBook.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"

namespace testing_support {

// PrefsUtils holds one global pointer to the store, so only one of these worlds may live at a
// time: a second would take over the pointer, and whichever ended first would null it for the
// other. The destructor body clears the pointer before the members are destroyed.
class BoardTestWorld {
public:
    // The store is set first, so preferences read while the objects are created come from it. The
    // board has to exist before Wire can take its pointer, and the colours are wired before
    // Configure starts the build. With build false, Configure is left to the test.
    explicit BoardTestWorld(bool build = true) {
        Quarn::PrefsUtils::SetStore(&store);
        gm = w.Create("GameManager")->AddComponent<Quarn::GameManager>();
        boardParent = w.Create("BoardParent");
        board = Quarn::Board::Create(w.scene, &boardParent->node());
        gm->Wire({.m_Board = board, .m_GridElementTypeConfigures = &Quarn::ArtBook::Shared().Colours()});
        if (build) {
            board->Configure(nullptr);
            w.Step(Quarn::Board::GRID_NUMBER);
        }
    }
    ~BoardTestWorld() { Quarn::PrefsUtils::SetStore(nullptr); }
    BoardTestWorld(const BoardTestWorld&) = delete;
    BoardTestWorld& operator=(const BoardTestWorld&) = delete;

    static const Quarn::GridElementTypeData* Colour(Quarn::GridElementType type) {
        return Quarn::ArtBook::Shared().Colours().GetDataByType(type);
    }
    Quarn::GridElement* Cell(int x, int y) const { return board->GetElement(x, y); }
    // Writes over whatever the cell holds. The last argument, false, asks for the normal sprite
    // and not the highlighted one.
    void Fill(int x, int y, Quarn::GridElementType type = Quarn::GridElementType::Blue, bool star = false) {
        Cell(x, y)->FillWithData(Colour(type), star, false);
    }
    // Fills row y except the listed columns.
    void FillRow(int y, std::vector<int> except = {}) {
        for (int x = 0; x < 10; ++x)
            if (std::find(except.begin(), except.end(), x) == except.end()) Fill(x, y);
    }
    void FillColumn(int x, std::vector<int> except = {}) {
        for (int y = 0; y < 10; ++y)
            if (std::find(except.begin(), except.end(), y) == except.end()) Fill(x, y);
    }
    void FillAll() {
        for (int x = 0; x < 10; ++x) FillColumn(x);
    }
    // Keeps the order of the coordinates, and repeats a cell that is listed twice.
    std::vector<Quarn::GridElement*> Cells(std::vector<Quarn::GridCoordinate> coordinates) const {
        std::vector<Quarn::GridElement*> out;
        for (auto c : coordinates) out.push_back(Cell(c.x, c.y));
        return out;
    }
    int FilledCount() const {
        int n = 0;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) n += Cell(x, y)->IsFilled() ? 1 : 0;
        return n;
    }
    std::string Saved() const { return Quarn::PrefsUtils::GetString("prefs_board_saved_data", "<none>"); }

    // Declared before the world so that it is destroyed after it.
    engine::MemoryPreferenceStore store;
    TestWorld w;
    Quarn::GameManager* gm = nullptr;
    engine::SceneObject* boardParent = nullptr;
    Quarn::Board* board = nullptr;
};

}  // namespace testing_support
