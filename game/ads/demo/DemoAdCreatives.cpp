/*
 * Builds the demo ads once as UI elements, then poses them for a given moment by switching groups
 * on and off, swapping sprites and scaling discs. Build has to come before Animate, which follows
 * the pointers Build stored. No clock is kept here: a pose depends on the format and the seconds
 * passed in, so a caller may jump to another time or change format without a reset.
 */
#include "game/ads/demo/DemoAdCreatives.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/art/BoosterArt.h"
#include "game/foundation/Translate.h"
#include "game/rules/BoosterType.h"
#include "game/ui/UiFactory.h"

namespace Vantor::Ads {

namespace {

using Quarn::ArtBook;
using Quarn::GridElementType;
using Quarn::Tr;
namespace UiFactory = Quarn::UiFactory;
namespace Palette = Quarn::ArtPalette;

constexpr float kCell = 96;           // a board cell, canvas units
constexpr float kClearPeriod = 2.4f;  // one line filling, flashing and clearing
constexpr float kBannerCell = 64;

// The board's pattern: a colour per cell, or Gray for an empty one. Row 2 is the line that fills.
GridElementType PatternCell(int x, int y) {
    // Indexed [y][x], with row 0 at the top. The numbers are cast straight to GridElementType, so
    // renumbering that enum changes the picture.
    static constexpr int kPattern[DemoAdCreatives::kBoardSide][DemoAdCreatives::kBoardSide] = {
        {1, 1, 0, 5, 5, 0}, {0, 3, 3, 0, 5, 8}, {2, 2, 2, 2, 2, 0},
        {6, 0, 7, 7, 0, 4}, {6, 6, 0, 7, 4, 4}, {0, 6, 0, 0, 0, 4},
    };
    return GridElementType(kPattern[y][x]);
}

engine::Image* AddCell(engine::Scene& scene, engine::Node& parent, engine::Vec2 at, float size) {
    engine::RectTransform* rect = UiFactory::MakeElement(scene, parent, "Cell", {0.5f, 0.5f}, at, {size, size});
    engine::Image* image = UiFactory::AddImage(*rect, ArtBook::Shared().EmptyCell());
    image->SetRaycastTarget(false);
    return image;
}

// Gray stands for an empty cell and leaves early, so `lit` has no effect on it.
void ShowSprite(engine::Image& image, GridElementType type, bool lit) {
    if (type == GridElementType::Gray) {
        image.SetSprite(ArtBook::Shared().EmptyCell());
        return;
    }
    const auto& data = ArtBook::Shared().Cell(type);
    image.SetSprite(lit ? data.iconHighlight : data.icon);
}

// A sine wave moved into 0..1: 0.5 at time 0, 1 after a quarter of the period, 0 after three
// quarters. Negative seconds work too, which the delayed discs rely on.
float Pulse(float seconds, float period) { return 0.5f + 0.5f * std::sin(seconds * 6.2831853f / period); }

}  // namespace

// Call it once: BuildBanner appends to m_BannerCells, and AnimateBanner has colours for just four
// cells.
void DemoAdCreatives::Build(engine::Scene& scene, engine::Node& parent, engine::Node& banner) {
    BuildBoard(scene, parent);
    BuildBoosters(scene, parent);
    BuildChest(scene, parent);
    BuildBanner(scene, banner);
}

void DemoAdCreatives::BuildBoard(engine::Scene& scene, engine::Node& parent) {
    engine::RectTransform* frame =
        UiFactory::MakeElement(scene, parent, "BoardCreative", {0.5f, 0.5f}, {0, 60}, {kCell * 6.6f, kCell * 6.6f});
    UiFactory::AddImage(*frame, ArtBook::Shared().BoardFrame())->SetRaycastTarget(false);
    for (int y = 0; y < kBoardSide; ++y)
        for (int x = 0; x < kBoardSide; ++x) {
            // Cell centres around the frame's middle; 2.5 is half of kBoardSide - 1. Column 0
            // lands at -240 and column 5 at 240, while y is flipped so that row 0 lands at the
            // top, at 240.
            const engine::Vec2 at{(float(x) - 2.5f) * kCell, (2.5f - float(y)) * kCell};
            m_Cells[size_t(y * kBoardSide + x)] = AddCell(scene, frame->node(), at, kCell * 0.96f);
        }
    m_Board = &frame->sceneObject();
    m_Board->SetActive(false);
}

void DemoAdCreatives::BuildBoosters(engine::Scene& scene, engine::Node& parent) {
    engine::RectTransform* row =
        UiFactory::MakeElement(scene, parent, "BoosterCreative", {0.5f, 0.5f}, {0, 60}, {900, 360});
    const Quarn::BoosterArt& art = ArtBook::Shared().Boosters();
    const Quarn::BoosterType types[] = {Quarn::BoosterType::ROTATE, Quarn::BoosterType::SWITCH,
                                        Quarn::BoosterType::BOMB};
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* disc =
            UiFactory::MakeElement(scene, row->node(), "Booster", {0.5f, 0.5f}, {float(i - 1) * 290, 0}, {250, 250});
        UiFactory::AddImage(*disc, art.buttonDisc)->SetRaycastTarget(false);
        engine::RectTransform* icon = UiFactory::MakeStretched(scene, disc->node(), "Icon", 40);
        UiFactory::AddImage(*icon, art.ButtonIcon(types[i]))->SetRaycastTarget(false);
        engine::RectTransform* plus = UiFactory::MakeElement(scene, disc->node(), "Plus", {1, 1}, {-30, -30}, {90, 90});
        UiFactory::AddImage(*plus, art.plusMark)->SetRaycastTarget(false);
        // Animate scales the disc alone; the icon and the plus are its children and follow.
        m_BoosterDiscs[size_t(i)] = disc;
    }
    m_Boosters = &row->sceneObject();
    m_Boosters->SetActive(false);
}

void DemoAdCreatives::BuildChest(engine::Scene& scene, engine::Node& parent) {
    const ArtBook& art = ArtBook::Shared();
    engine::RectTransform* group =
        UiFactory::MakeElement(scene, parent, "ChestCreative", {0.5f, 0.5f}, {0, 60}, {900, 700});
    for (int line = 0; line < 2; ++line) {
        engine::RectTransform* word =
            UiFactory::MakeElement(scene, group->node(), "Title", {0.5f, 1}, {0, -70 - float(line) * 150}, {700, 150});
        UiFactory::AddImage(*word, art.TitleWord(line))->SetPreserveAspect(true);
    }
    engine::RectTransform* chest =
        UiFactory::MakeElement(scene, group->node(), "Chest", {0.5f, 0}, {0, 160}, {330, 330});
    m_ChestImage = UiFactory::AddImage(*chest, art.Boosters().chestClosed);
    m_ChestImage->SetPreserveAspect(true);
    m_ChestImage->SetRaycastTarget(false);
    // The group is what gets hidden, so the title words go with the chest.
    m_Chest = &group->sceneObject();
    m_Chest->SetActive(false);
}

void DemoAdCreatives::BuildBanner(engine::Scene& scene, engine::Node& banner) {
    // A two by two block in reading order, its rows centred on the banner's middle: cell 0 sits at
    // (-420, 32.64), cell 3 at (-354.72, -32.64).
    for (int i = 0; i < 4; ++i)
        m_BannerCells.push_back(AddCell(
            scene, banner,
            {-420 + float(i % 2) * kBannerCell * 1.02f, float(i / 2) * -kBannerCell * 1.02f + kBannerCell * 0.51f},
            kBannerCell));
    engine::RectTransform* name = UiFactory::MakeElement(scene, banner, "Name", {0.5f, 0.5f}, {60, 22}, {640, 70});
    UiFactory::AddOutlinedLabel(*name, "Quarn Blocks", 54, Palette::kInk)->SetColor(Palette::kGoldLight);
    engine::RectTransform* line = UiFactory::MakeElement(scene, banner, "Tagline", {0.5f, 0.5f}, {60, -34}, {640, 50});
    UiFactory::AddLabel(*line, Tr("Clear lines, fill the chest, win boosters!"), 32, Palette::kIce);
}

void DemoAdCreatives::Animate(DemoFormat format, float seconds) {
    m_Board->SetActive(format == DemoFormat::Interstitial);
    m_Boosters->SetActive(format == DemoFormat::Rewarded);
    // A Banner format passed here gets the chest too; the strip itself is moved by AnimateBanner.
    m_Chest->SetActive(format == DemoFormat::AppOpen || format == DemoFormat::Banner);
    switch (format) {
        case DemoFormat::Interstitial: {
            // The line fills cell by cell, flashes, and clears; then again.
            const float t = std::fmod(seconds, kClearPeriod);
            // One more cell every quarter second: at t = 0.6 two are placed, at 1.5 all six, just
            // as the flash begins. The cap is needed because t runs on to 2.4, which would give 9.
            const int filled = std::min(kBoardSide, int(t / 0.25f));  // cells of the line placed so far
            const bool flashing = t >= 1.5f && t < 2.0f;
            const bool cleared = t >= 2.0f;
            for (int y = 0; y < kBoardSide; ++y)
                for (int x = 0; x < kBoardSide; ++x) {
                    GridElementType type = PatternCell(x, y);
                    // Row 2 of the pattern is replaced here, so its numbers in kPattern have no
                    // effect on the animation.
                    if (y == 2) type = !cleared && x < filled ? GridElementType::Yellow : GridElementType::Gray;
                    ShowSprite(*m_Cells[size_t(y * kBoardSide + x)], type, y == 2 && flashing);
                }
            break;
        }
        case DemoFormat::Rewarded:
            // Scales run from 0.92 to 1.04. Each disc trails the one before by 0.3 seconds, a
            // quarter of the period, so the swelling travels from left to right.
            for (size_t i = 0; i < m_BoosterDiscs.size(); ++i)
                m_BoosterDiscs[i]->node().SetLocalScale(0.92f + 0.12f * Pulse(seconds - float(i) * 0.3f, 1.2f));
            break;
        case DemoFormat::AppOpen:
        case DemoFormat::Banner: {
            const bool open = std::fmod(seconds, 2.0f) >= 1.0f;
            const auto& art = ArtBook::Shared().Boosters();
            m_ChestImage->SetSprite(open ? art.chestOpen : art.chestClosed);
            break;
        }
    }
}

void DemoAdCreatives::AnimateBanner(float seconds) {
    const GridElementType colours[] = {GridElementType::Blue, GridElementType::Yellow, GridElementType::Pink,
                                       GridElementType::Green};
    // Half a second per cell, in the order BuildBanner added them: at 1.2 seconds the index is 2,
    // the pink one. `colours` needs an entry for each banner cell.
    const int lit = int(std::fmod(seconds, 2.0f) / 0.5f);
    for (size_t i = 0; i < m_BannerCells.size(); ++i) ShowSprite(*m_BannerCells[i], colours[i], int(i) == lit);
}

}  // namespace Vantor::Ads
