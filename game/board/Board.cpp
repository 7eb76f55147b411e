/*
 * Runs the playing field by keeping two views of it in step: m_Grid holds the cell objects,
 * m_Model the filled bits that answer the fit and complete-line questions. ConfigureRoutine must
 * have run before the cells are usable, since it creates them and hands them the model; until then
 * the squares count as filled. A preview turns the held piece's cells into a bit board, asks the
 * model which lines it completes, then walks those cells' rows and columns to set highlights and
 * break orders. The line tests share scratch members, so a result lasts only until a later test
 * overwrites it. Long sequences are routines that spread work over frames and call back at the
 * end.
 */
#include "game/board/Board.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/TextResources.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/art/GridElementTypeConfigures.h"
#include "game/board/Block.h"
#include "game/board/GridElement.h"
#include "game/foundation/Consts.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/sound/SoundManager.h"

namespace Quarn {

namespace {

// Diagonals of constant x + y: the sums run from 0 at (0, 0) to 18 at (9, 9), which makes 19.
constexpr int kDiagonals = 2 * Board::GRID_NUMBER - 1;
// Seconds spent on one filled cell, so greying out a full board takes about 100 * 0.05 = 5 seconds
// before the closing pause.
constexpr float kGrayOutStep = 0.05f;
constexpr float kAfterGrayOut = 0.5f;
constexpr float kPresetLoadDelay = 0.5f;

// Centre of a square in container space, where the origin is the middle of the board: x = 0 gives
// 0 - 5 + 0.5 = -4.5 and x = 9 gives 4.5. Indices are not checked, so one outside the board gives
// a point outside it.
engine::Vec3 CellCentre(int x, int y) {
    const float half = Board::BLOCK_SIZE / 2;
    return {float(x) * Board::BLOCK_SIZE - Board::HALF_GRID_SIZE + half,
            float(y) * Board::BLOCK_SIZE - Board::HALF_GRID_SIZE + half, 0};
}

bool Inside(int x, int y) { return x >= 0 && x < Board::GRID_NUMBER && y >= 0 && y < Board::GRID_NUMBER; }

// 0 ... 9 sorted on one random key each.
std::array<int, Board::GRID_NUMBER> ShuffledIndices(engine::Random& random) {
    std::array<float, Board::GRID_NUMBER> keys{};
    std::array<int, Board::GRID_NUMBER> indices{};
    for (int i = 0; i < Board::GRID_NUMBER; ++i) {
        indices[size_t(i)] = i;
        keys[size_t(i)] = random.Value();
    }
    // The keys stay indexed by the original number while only the indices move, so the comparison
    // holds throughout the sort. Two equal keys leave their indices in ascending order.
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    return indices;
}

// CLASSIC would also land in the default branch, but ReplayRoutine asks for a name only when the
// type is not CLASSIC.
const char* PresetName(PreloadGameType type) {
    switch (type) {
        case PreloadGameType::VIDEO_2:
            return "Board_Video_2";
        case PreloadGameType::VIDEO_3:
            return "Board_Video_3";
        default:
            return "Board_Video_1";
    }
}

// A record's integer; a missing key reads as 0. False for a value that is not a finite number
// in the int range.
template <class Json>
bool ReadInt(const Json& record, const char* key, int& out) {
    out = 0;
    auto it = record.find(key);
    if (it == record.end()) return true;
    if (!it->is_number()) return false;
    double v = it->template get<double>();
    // The range is tested on the double because converting an out-of-range or NaN value to int is
    // undefined. A fraction inside the range passes and is cut toward zero, so 3.7 reads as 3.
    if (!std::isfinite(v) || v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max()))
        return false;
    out = int(v);
    return true;
}

}  // namespace

// --- CoordinateSet ---

bool Board::CoordinateSet::insert(GridCoordinate c) {
    // Inside has to come first: Index is meaningful only for a cell on the board, and (0, 10)
    // would share index 10 with (1, 0).
    if (!Inside(c) || m_Member[Index(c)]) return false;
    m_Member[Index(c)] = true;
    m_Items.push_back(c);
    return true;
}

void Board::CoordinateSet::clear() {
    // Only the flags of held cells are reset, so the cost follows the size of the set rather than
    // the 100 squares. It has to happen before m_Items is emptied, as that list is the record of
    // which flags are set.
    for (GridCoordinate c : m_Items) m_Member[Index(c)] = false;
    m_Items.clear();
}

// --- construction ---

Board::Board() {
    m_Model.FillAll();  // no cells yet
    // Room for a whole line of 10 cells, so CollectLine does not reallocate during a preview.
    m_CheckingNeighborElements.reserve(64);
    m_CheckingBrokenLines.reserve(10);
}

Board* Board::Create(engine::Scene& scene, engine::Node* parent) {
    const ArtBook& art = ArtBook::Shared();
    engine::SceneObject* object = scene.CreateObject("Board", parent);
    auto* board = object->AddComponent<Board>();

    engine::SceneObject* frame = scene.CreateObject("Frame", &object->node());
    auto* frameRenderer = frame->AddComponent<engine::SpriteRenderer>(art.BoardFrame());
    frameRenderer->SetDrawMode(engine::SpriteDrawMode::Sliced);
    frameRenderer->SetSize({kFrameSize, kFrameSize});
    frameRenderer->SetSortingOrder(kFrameOrder);

    // The empty squares sit beside the container, so a replay's shrinking cells leave the grid.
    engine::SceneObject* squares = scene.CreateObject("EmptyCells", &object->node());
    for (int x = 0; x < GRID_NUMBER; ++x)
        for (int y = 0; y < GRID_NUMBER; ++y) {
            engine::SceneObject* square = scene.CreateObject("EmptyCell", &squares->node());
            square->node().SetLocalPosition(CellCentre(x, y));
            square->AddComponent<engine::SpriteRenderer>(art.EmptyCell())->SetSortingOrder(kEmptyCellOrder);
        }

    engine::SceneObject* container = scene.CreateObject("Container", &object->node());
    board->m_Container = &container->node();
    // Borrowed, not owned: the template has to stay alive until ConfigureRoutine has built the
    // cells from it.
    board->m_GridElementPrefab = &GridElement::Template();
    return board;
}

const GridElementTypeConfigures* Board::Colours() const { return m_Colours ? m_Colours : &ArtBook::Shared().Colours(); }

// --- build-up ---

void Board::Configure(Callback onComplete) { StartRoutine(ConfigureRoutine(std::move(onComplete))); }

engine::Routine Board::ConfigureRoutine(Callback onComplete) {
    m_TypeCountDictionary.clear();
    const int colourCount = Colours()->GetBlockTypeCount();
    // Colour types are numbered from 1, and each gets a key at 0 so that a colour absent from the
    // board still shows up in the counts.
    for (int type = 1; type <= colourCount; ++type) m_TypeCountDictionary[GridElementType(type)] = 0;

    m_Grid = {};
    m_Model.FillAll();  // each cell empties its square as it is configured
    if (!m_GridElementPrefab || !m_Container) {
        Logger::e("Board has no cell template or container; no cells built");
        // Leaves without calling onComplete, and with the model still full, so no shape fits.
        co_return;
    }
    for (int x = 0; x < GRID_NUMBER; ++x) {
        for (int y = 0; y < GRID_NUMBER; ++y) {
            // A fresh instance, not a pooled one: cells live as long as the board.
            engine::SceneObject* object = scene().CreateObject(m_GridElementPrefab->name, m_Container);
            if (m_GridElementPrefab->build) m_GridElementPrefab->build(*object);
            object->node().SetLocalPosition(CellCentre(x, y));
            GridElement* cell = object->GetComponent<GridElement>();
            if (cell) {
                // The model is attached before Configure because configuring the cell empties its
                // square there. If the template yields no GridElement, the square stays filled in
                // the model and null in m_Grid.
                cell->AttachModel(&m_Model);
                cell->Configure({x, y});
            }
            m_Grid[size_t(x)][size_t(y)] = cell;
        }
        // One column per frame spreads the creation of 100 objects over ten frames. The wait also
        // follows the last column, so the callback comes a frame after the board is complete.
        co_await engine::NextFrame();
    }
    if (onComplete) onComplete();
}

// --- geometry ---

GridElement* Board::GetElement(int x, int y) const {
    // Null means either outside the board or a square with no cell yet. ReplayRoutine and
    // LoadRecords rely on this and pass coordinates they have not checked.
    if (!Inside(x, y)) return nullptr;
    return m_Grid[size_t(x)][size_t(y)];
}

engine::Vec3 Board::GetWorldPositionByGridIndex(int x, int y) const {
    engine::Vec3 local = CellCentre(x, y);
    return m_Container ? m_Container->TransformPoint(local) : local;
}

bool Board::TryGetElementByWorldPosition(engine::Vec3 worldPosition, GridElement*& element) const {
    element = nullptr;
    engine::Vec3 local = m_Container ? m_Container->InverseTransformPoint(worldPosition) : worldPosition;
    // NaN fails every comparison, so it would slip through the range test below and reach the
    // conversion to int, which is undefined for it.
    if (std::isnan(local.x) || std::isnan(local.y)) return false;
    if (local.y > HALF_GRID_SIZE || local.y < -HALF_GRID_SIZE || local.x < -HALF_GRID_SIZE || local.x > HALF_GRID_SIZE)
        return false;
    // Truncation makes each square half-open: the right and top edges (+5) lie outside.
    const int gx = int(local.x + HALF_GRID_SIZE);
    // The sum is never negative here, so truncation equals rounding down: local y = 1.3 gives 6.3
    // and row 6, while y = 5 gives 10 and is rejected by the next test.
    const int gy = int(local.y + HALF_GRID_SIZE);
    if (gx > GRID_NUMBER - 1 || gy > GRID_NUMBER - 1) return false;
    element = m_Grid[size_t(gx)][size_t(gy)];
    return element != nullptr;
}

// --- fit tests ---

bool Board::CheckIfAvailableForBlock(std::span<const GridCoordinate> relativeGridCoordinates) const {
    return m_Model.FitsAnywhere(ShapeMask(relativeGridCoordinates));
}

bool Board::CheckIfBlockFitSlots(const Block& block, std::span<const GridCoordinate> slots) const {
    return CheckIfBlockFitSlots(block.relativeGridCoordinates(), slots);
}

bool Board::CheckIfBlockFitSlots(std::span<const GridCoordinate> relativeGridCoordinates,
                                 std::span<const GridCoordinate> slots) const {
    // The shape and the slots must have the same number of cells, and an empty shape fits nowhere.
    if (relativeGridCoordinates.empty() || relativeGridCoordinates.size() != slots.size()) return false;
    const ShapeMask shape(relativeGridCoordinates);
    // Each slot in turn is offered to the model as the shape's position, and one success is
    // enough. The remaining slots are not compared with the squares the shape would cover.
    for (GridCoordinate slot : slots)
        if (m_Model.Fits(shape, slot.x, slot.y)) return true;
    return false;
}

// --- line tests ---

BitBoard Board::PieceCells(std::span<GridElement* const> checkingElements) {
    BitBoard cells;
    for (const GridElement* cell : checkingElements)
        if (cell) cells.Fill(cell->coordinate.x, cell->coordinate.y);
    return cells;
}

// The negative coordinate marks the direction: (-1, 4) collects row 4 and (4, -1) column 4. Entry
// k is the cell at x = k in a row or y = k in a column, matching bit k of the line masks, and is
// null where no cell exists.
void Board::CollectLine(GridCoordinate line) {
    m_CheckingNeighborElements.clear();
    for (int k = 0; k < GRID_NUMBER; ++k)
        m_CheckingNeighborElements.push_back(line.x < 0 ? GetElement(k, line.y) : GetElement(line.x, k));
}

// Gives each visited cell its distance to the nearest piece cell, as repeated walks from different
// piece cells keep the minimum. Reach must leave out squares without a cell, because visited
// entries are dereferenced unchecked.
void Board::WalkLine(int from, uint16_t reach, uint16_t pieceCells) {
    // One visit: false at a cell that is neither filled nor the piece's.
    auto visit = [&](int k, int d) {
        if (!((reach >> k) & 1u)) return false;
        GridElement* cell = m_CheckingNeighborElements[size_t(k)];
        if ((pieceCells >> k) & 1u)
            cell->breakingOrder = 0;
        else
            cell->breakingOrder = cell->breakingOrder < 0 ? d : std::min(d, cell->breakingOrder);
        return true;
    };
    // Both sides advance together. From 3, the walk visits 3, then 2 and 4, 1 and 5, 0 and 6, then
    // 7, 8 and 9 alone, and ends at d = 7. A gap on either side ends the whole walk, not just that
    // side.
    for (int d = 0; d < GRID_NUMBER; ++d) {
        const int low = from - d, high = from + d;
        if (low < 0 && high >= GRID_NUMBER) break;
        if (low >= 0 && !visit(low, d)) return;
        if (high < GRID_NUMBER && high != low && !visit(high, d)) return;
    }
}

bool Board::AddBrokenLine(GridCoordinate line) {
    // A piece with several cells in one row tests that row once per cell; the search makes it
    // count and highlight only once.
    if (std::find(m_CheckingBrokenLines.begin(), m_CheckingBrokenLines.end(), line) != m_CheckingBrokenLines.end())
        return false;
    m_CheckingBrokenLines.push_back(line);
    return true;
}

// Called once for every piece cell on the line, so the walk repeats from each start while the
// highlighting runs only the first time a complete line is seen. Whether the line is complete is
// decided by the caller, before any cell's look changes.
void Board::TestLine(GridCoordinate line, int from, const BitBoard& pieceCells, bool full,
                     const GridElementTypeData* data) {
    const bool isColumn = line.y < 0;
    const int at = isColumn ? line.x : line.y;
    if (at < 0 || at >= GRID_NUMBER) return;
    CollectLine(line);
    uint16_t exists = 0;
    for (int k = 0; k < GRID_NUMBER; ++k)
        if (m_CheckingNeighborElements[size_t(k)]) exists |= uint16_t(1u << k);
    const uint16_t piece = isColumn ? pieceCells.Column(at) : pieceCells.Row(at);
    const uint16_t filled = isColumn ? m_Model.Column(at) : m_Model.Row(at);
    // Piece cells are still empty in the model, so they are added to the filled ones to let the
    // walk pass through them. Masking with exists drops squares that count as filled only because
    // they have no cell.
    WalkLine(from, uint16_t((filled | piece) & exists), piece);
    if (full && AddBrokenLine(line)) {
        for (int k = 0; k < GRID_NUMBER; ++k) {
            GridElement* cell = m_CheckingNeighborElements[size_t(k)];
            if (!cell) continue;
            cell->Highlight(data);
            m_CheckingBrokenElementCoordinates.insert(cell->coordinate);
            // Rows break left to right, columns top down.
            const int order = isColumn ? GRID_NUMBER - k : k;
            // A cell on two complete lines keeps the smaller order. Cell (3, 8) gets 3 from its
            // row and 10 - 8 = 2 from its column, so it ends with 2.
            cell->breakingOrderWoody = cell->breakingOrderWoody < 0 ? order : std::min(order, cell->breakingOrderWoody);
        }
    }
    if (full) return;
    // The walk has already written distances along this incomplete line, so they are put back to
    // -1, meaning no order. Piece cells and cells in EMPTY_HIGHLIGHT keep theirs.
    for (int k = 0; k < GRID_NUMBER; ++k) {
        GridElement* cell = m_CheckingNeighborElements[size_t(k)];
        if (!cell || ((piece >> k) & 1u) || cell->state == GridElementState::EMPTY_HIGHLIGHT) continue;
        cell->breakingOrder = -1;
        if (isColumn) cell->breakingOrderWoody = -1;  // the row step leaves the woody order alone
    }
}

const Board::CoordinateSet& Board::HandleBreakingElements(std::span<GridElement* const> checkingElements,
                                                          const GridElementTypeData* data, int& brokenLineCount) {
    brokenLineCount = 0;
    m_CheckingBrokenElementCoordinates.clear();
    m_CheckingBrokenLines.clear();
    const BitBoard pieceCells = PieceCells(checkingElements);
    // Computed once for the whole piece, so a line that needs two of its cells together is found
    // complete from either of them.
    const LineSet full = m_Model.LinesCompletedBy(pieceCells);
    for (GridElement* cell : checkingElements) {
        if (!cell) continue;
        const GridCoordinate e = cell->coordinate;
        TestLine({-1, e.y}, e.x, pieceCells, full.HasRow(e.y), data);
        TestLine({e.x, -1}, e.y, pieceCells, full.HasColumn(e.x), data);
    }
    brokenLineCount = int(m_CheckingBrokenLines.size());
    return m_CheckingBrokenElementCoordinates;
}

void Board::CheckElementsCanBreak(std::span<GridElement* const> checkingElements, int count, int& brokenLineCount) {
    // Replaces the lines reported by checkingBrokenLines, but leaves the coordinate set of the
    // last preview untouched.
    m_CheckingBrokenLines.clear();
    // Clamping keeps first() within its precondition: a count of -1 uses no cells, and 9 with a
    // four-cell piece uses four.
    const auto used = checkingElements.first(size_t(std::clamp(count, 0, int(checkingElements.size()))));
    const LineSet full = m_Model.LinesCompletedBy(PieceCells(used));
    for (const GridElement* cell : used) {
        if (!cell) continue;
        const GridCoordinate e = cell->coordinate;
        if (full.HasRow(e.y)) AddBrokenLine({-1, e.y});
        if (full.HasColumn(e.x)) AddBrokenLine({e.x, -1});
    }
    brokenLineCount = int(m_CheckingBrokenLines.size());
}

// --- whole-board resets ---

void Board::UnhighlightAllElements() {
    // The line tests only add highlights, so those of an earlier preview stay until something like
    // this call removes them.
    for (auto& column : m_Grid)
        for (GridElement* cell : column)
            if (cell) cell->Unhighlight();
}

void Board::ResetBreakingOrderForAllElements() {
    // Break orders are merged by minimum on complete lines, so a smaller value left by an earlier
    // preview would win over the new one unless it is reset.
    for (auto& column : m_Grid)
        for (GridElement* cell : column)
            if (cell) cell->ResetBreakingOrder();
}

void Board::ResetAllElements() {
    for (auto& column : m_Grid)
        for (GridElement* cell : column)
            if (cell) {
                cell->ClearData();
                cell->ResetRender();
                cell->ResetBreakingOrder();
            }
}

// --- replay wipe ---

void Board::Replay(PreloadGameType preloadGameType, Callback onComplete) {
    StartRoutine(ReplayRoutine(preloadGameType, std::move(onComplete)));
}

engine::Routine Board::ReplayRoutine(PreloadGameType preloadGameType, Callback onComplete) {
    // Every cell starts its shrink in this frame, one diagonal after another from the bottom left.
    for (int i = 0; i < kDiagonals; ++i) {
        // Walks the cells with x + y = i. Past the ninth diagonal some pairs leave the board and
        // GetElement skips them: for i = 12 only j = 3 to 9 names a cell.
        for (int j = 0; j <= i; ++j)
            if (GridElement* cell = GetElement(j, i - j)) cell->AnimateClean();
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySpin();
    }
    if (preloadGameType != PreloadGameType::CLASSIC) {
        co_await engine::Seconds(kPresetLoadDelay);  // the cells are empty by now
        // A preset that cannot be loaded or parsed leaves the board as the wipe left it, and
        // onComplete still runs.
        if (auto text = scene().resources().Load(PresetName(preloadGameType))) {
            std::string error;
            auto document = JsonDocument::Parse(*text, &error);
            if (!document.is_discarded())
                LoadBoardDataByJsonNode(document);
            else
                Logger::w({"Preset board is not JSON:", PresetName(preloadGameType), error});
        }
    }
    co_await engine::NextFrame();
    if (onComplete) onComplete();
}

// --- grey-out ---

void Board::HandleLose(Callback onComplete) { StartRoutine(HandleLoseRoutine(std::move(onComplete))); }

engine::Routine Board::HandleLoseRoutine(Callback onComplete) {
    const GridElementTypeData* gray = Colours()->GetDataByType(GridElementType::Gray);
    // Without a grey entry in the catalogue both sprites are null, and the sequence still runs to
    // its end.
    const GridElement::SpritePtr icon = gray ? gray->icon : nullptr;
    const GridElement::SpritePtr iconWithStar = gray ? gray->iconWithStar : nullptr;

    engine::Random random(engine::Random::ClockSeed());
    const auto columns = ShuffledIndices(random);
    const auto rows = ShuffledIndices(random);  // one row order for every column
    for (int x : columns)
        for (int y : rows) {
            GridElement* cell = GetElement(x, y);
            // The test is made when the cell's turn comes, not up front, so a cell emptied during
            // the sequence is skipped.
            if (!cell || !cell->IsFilled()) continue;  // empty cells take no time
            cell->HandleLose(icon, iconWithStar);
            co_await engine::Seconds(kGrayOutStep);
        }
    co_await engine::Seconds(kAfterGrayOut);
    // Durable at once: a kill on the game-over screen must not bring the lost board back.
    EraseSavedBoard();
    PrefsUtils::Save();
    co_await engine::NextFrame();
    if (onComplete) onComplete();
}

// --- colour counts ---

void Board::ConfigureTypeCountCollection() {
    // Every key goes back to 0, so a recount never keeps an earlier count.
    for (auto& entry : m_TypeCountDictionary) entry.second = 0;
    const int colourCount = Colours()->GetBlockTypeCount();
    for (int type = 1; type <= colourCount; ++type) m_TypeCountDictionary[GridElementType(type)] = 0;
    // Relies on a filled cell having typeData. A type outside the catalogue's range gets its own
    // key from operator[] and is counted too.
    for (auto& column : m_Grid)
        for (GridElement* cell : column)
            if (cell && cell->IsFilled()) ++m_TypeCountDictionary[cell->typeData->type];
}

// --- saved board ---

std::string Board::GetBoardData() const {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (int x = 0; x < GRID_NUMBER; ++x)
        for (int y = 0; y < GRID_NUMBER; ++y) {
            const GridElement* cell = m_Grid[size_t(x)][size_t(y)];
            if (!cell || !cell->IsFilled()) continue;
            nlohmann::ordered_json record = nlohmann::ordered_json::object();
            record["coordX"] = x;
            record["coordY"] = y;
            record["type"] = int(cell->typeData->type);
            record["containStar"] = cell->containStar();
            // The "grid" list comes into being with the first filled cell, so an empty board is
            // written as {}. A single cell gives
            // {"grid":[{"coordX":3,"coordY":0,"type":2,"containStar":false}]}, with the keys in
            // the order they were set.
            root["grid"].push_back(std::move(record));
        }
    return root.dump();
}

void Board::SaveBoardData() const { PrefsUtils::SetString(Consts::PREFS_BOARD_SAVED_DATA, GetBoardData()); }

void Board::EraseSavedBoard() const { PrefsUtils::SetString(Consts::PREFS_BOARD_SAVED_DATA, ""); }

void Board::LoadBoardData() {
    const std::string text = PrefsUtils::GetString(Consts::PREFS_BOARD_SAVED_DATA, "");
    if (text.empty()) return;
    std::string error;
    auto document = JsonDocument::Parse(text, &error);
    if (document.is_discarded()) {
        Logger::w({"Saved board is not JSON; nothing loaded:", error});
        return;
    }
    LoadBoardDataByJsonNode(document);
}

void Board::LoadBoardDataByJsonNode(const nlohmann::json& rootNode) { LoadRecords(rootNode); }
void Board::LoadBoardDataByJsonNode(const nlohmann::ordered_json& rootNode) { LoadRecords(rootNode); }

template <class Json>
void Board::LoadRecords(const Json& rootNode) {
    // An empty board is saved as an empty object: no "grid" is no error.
    if (!rootNode.is_object() || !rootNode.contains("grid")) return;
    const Json& grid = rootNode["grid"];
    if (!grid.is_array()) {
        Logger::w("Board data: \"grid\" is not a list; nothing loaded");
        return;
    }
    const GridElementTypeConfigures* colours = Colours();
    int index = 0;
    // Nothing is cleared first: squares the records do not mention keep what they hold, and a
    // repeated coordinate is filled again by the later record.
    for (const Json& record : grid) {
        int x = 0, y = 0, type = 0;
        bool star = false;
        bool readable = record.is_object() && ReadInt(record, "coordX", x) && ReadInt(record, "coordY", y) &&
                        ReadInt(record, "type", type);
        // The star flag may be absent, which means no star, but a value that is not a boolean
        // makes the whole record unreadable.
        if (readable && record.contains("containStar")) {
            readable = record["containStar"].is_boolean();
            if (readable) star = record["containStar"].template get<bool>();
        }
        GridElement* cell = readable ? GetElement(x, y) : nullptr;
        if (!cell) {
            // The index counts from 0 and equals the number of records already applied.
            Logger::w({"Board data: stopped at record", index});
            return;
        }
        cell->FillWithData(colours->GetDataByType(GridElementType(type)), false, false);
        if (star) cell->FillStar();
        ++index;
    }
}

// --- lifecycle ---

void Board::ReleaseMembers() {
    m_Container = nullptr;
    m_GridElementPrefab = nullptr;
    m_Colours = nullptr;
    m_Grid = {};
    // With the cell pointers dropped, the model goes back to full, the same state as before the
    // build-up, so fit tests find no room.
    m_Model.FillAll();
    m_TypeCountDictionary.clear();
    m_CheckingBrokenElementCoordinates.clear();
    m_CheckingNeighborElements.clear();
    m_CheckingBrokenLines.clear();
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
