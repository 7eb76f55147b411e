/*
 * Builds a small stage holding a three-cell piece and an icon, and loops one tween sequence on
 * them at a time. Play picks the sequence by state name, first putting piece and icon back to a
 * known pose, then hands it to Restart, which ends the one before. The sequence works directly on
 * the piece, the icon and this object, so it has to be killed before those pointers are dropped.
 */
#include "game/boosters/BoosterDemoAnimator.h"

#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/art/BoosterArt.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {
// The pitch of the piece's cells in canvas units: cell centres lie at ±46, and each image is drawn
// 88 wide, which leaves a gap of 4.
constexpr float kCell = 92;
constexpr engine::Vec2 kIconAside{200, -70};
constexpr engine::Vec2 kIconAbove{0, 150};
}  // namespace

void BoosterDemoAnimator::Restart(engine::Sequence sequence) {
    m_Sequence.Kill();
    m_Sequence = sequence;
}

// The look is an index into m_CellSprites, 0 before a switch and 1 after it, and is not
// range-checked.
void BoosterDemoAnimator::PaintPiece(int look) {
    for (engine::Image* cell : m_PieceCells)
        if (cell) cell->SetSprite(m_CellSprites[size_t(look)]);
}

void BoosterDemoAnimator::Reset(int icon, engine::Vec2 iconAt) {
    PaintPiece(0);
    if (m_Piece) {
        // The turning loops add up, so after three of them the piece stands at -270 degrees;
        // without this the next demonstration would start tilted.
        m_Piece->node().SetLocalRotation(0);
        m_Piece->node().SetLocalScale(1);
    }
    if (m_Icon) {
        m_Icon->SetSprite(m_IconSprites[size_t(icon)]);
        m_Icon->SetAlpha(1);
        m_Icon->node().SetLocalScale(1);
        if (auto* rect = m_Icon->sceneObject().GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(iconAt);
    }
}

void BoosterDemoAnimator::Play(const std::string& state) {
    if (!m_Piece || !m_Icon) return;
    auto& tweens = scene().tweens();
    engine::Node& piece = m_Piece->node();
    engine::Node& icon = m_Icon->node();
    auto* iconRect = m_Icon->sceneObject().GetComponent<engine::RectTransform>();
    engine::Sequence s = tweens.CreateSequence();
    if (state == kRotateState) {
        // The icon swells and shrinks in two halves of 0.2 s, which fill the 0.4 s turn; with the
        // 0.6 s rest one loop lasts 1 s.
        Reset(0, kIconAside);
        // A quarter turn clockwise, a rest, and again: each loop adds its turn.
        s.Append(engine::DOLocalRotate(tweens, piece, -90, 0.4f).SetEase(engine::Ease::OutBack))
            .Join(engine::DOScale(tweens, icon, 1.15f, 0.2f).SetLoops(2, engine::LoopType::Yoyo))
            .AppendInterval(0.6f)
            .SetLoops(-1, engine::LoopType::Incremental);
    } else if (state == kSwitchState) {
        Reset(1, kIconAside);
        // The sprites change while the piece is at scale 0, so the swap itself is not seen. The
        // second half paints the first look back, so the next loop starts right without a Reset.
        // One loop lasts 2.5 s.
        s.Append(engine::DOScale(tweens, piece, 0, 0.25f).SetEase(engine::Ease::InBack))
            .AppendCallback([this] { PaintPiece(1); })
            .Append(engine::DOScale(tweens, piece, 1, 0.3f).SetEase(engine::Ease::OutBack))
            .AppendInterval(0.7f)
            .Append(engine::DOScale(tweens, piece, 0, 0.25f).SetEase(engine::Ease::InBack))
            .AppendCallback([this] { PaintPiece(0); })
            .Append(engine::DOScale(tweens, piece, 1, 0.3f).SetEase(engine::Ease::OutBack))
            .AppendInterval(0.7f)
            .SetLoops(-1);
    } else if (state == kBombState) {
        Reset(2, kIconAbove);
        // The icon waits 0.6 s, falls from 150 to 0 in 0.45 s, then swells and fades while the
        // piece shrinks away.
        s.AppendInterval(0.6f)
            .Append(engine::DOAnchorPosY(tweens, *iconRect, 0, 0.45f).SetEase(engine::Ease::InQuad))
            .Append(engine::DOScale(tweens, icon, 1.6f, 0.12f))
            .Join(engine::DOFade(tweens, *m_Icon, 0, 0.12f))
            .Join(engine::DOScale(tweens, piece, 0, 0.15f))
            .AppendInterval(0.4f)
            .AppendCallback([this] {
                // Reset also brings the piece back to full scale, so it must go to 0 again
                // afterwards for the next tween to grow it from nothing.
                Reset(2, kIconAbove);
                if (m_Piece) m_Piece->node().SetLocalScale(0);
            })
            .Append(engine::DOScale(tweens, piece, 1, 0.3f).SetEase(engine::Ease::OutBack))
            .SetLoops(-1);
    } else {
        // An unknown state drops just the new, still empty sequence; the demonstration already
        // running and m_State stay as they were.
        s.Kill();
        return;
    }
    m_State = state;
    Restart(s);
}

void BoosterDemoAnimator::ReleaseMembers() {
    // Killed first, because its callbacks capture this object and its tweens drive the piece and
    // icon.
    m_Sequence.Kill();
    m_Piece = nullptr;
    m_PieceCells = {};
    m_Icon = nullptr;
    m_IconSprites = {};
    m_CellSprites = {};
    BaseBehaviour::ReleaseMembers();
}

BoosterDemoAnimator* BoosterDemoAnimator::Create(engine::Scene& scene, engine::Node& parent, engine::Vec2 at,
                                                 engine::Vec2 size) {
    const ArtBook& book = ArtBook::Shared();
    const BoosterArt& art = book.Boosters();
    engine::RectTransform* stage = UiFactory::MakeElement(scene, parent, "Demonstration", {0.5f, 0.5f}, at, size);
    UiFactory::AddImage(*stage, book.RoundedPanel(), ArtPalette::kDemoStage)->SetRaycastTarget(false);
    auto* animator = stage->sceneObject().AddComponent<BoosterDemoAnimator>();

    // An L of three cells turning about its middle.
    engine::RectTransform* piece =
        UiFactory::MakeElement(scene, stage->node(), "Piece", {0.5f, 0.5f}, {-20, 0}, {kCell * 2, kCell * 2});
    animator->m_Piece = piece;
    // Top left, bottom left and bottom right of a two-by-two square centred on the piece, so each
    // quarter turn lands the cells on that same square.
    const engine::Vec2 cells[] = {{-kCell / 2, kCell / 2}, {-kCell / 2, -kCell / 2}, {kCell / 2, -kCell / 2}};
    for (size_t i = 0; i < 3; ++i) {
        engine::RectTransform* cell =
            UiFactory::MakeElement(scene, piece->node(), "Cell", {0.5f, 0.5f}, cells[i], {kCell - 4, kCell - 4});
        animator->m_PieceCells[i] = UiFactory::AddImage(*cell, book.Cell(GridElementType::Orange).icon);
        animator->m_PieceCells[i]->SetRaycastTarget(false);
    }
    animator->m_CellSprites = {book.Cell(GridElementType::Orange).icon, book.Cell(GridElementType::Cyan).iconWithStar};

    engine::RectTransform* icon =
        UiFactory::MakeElement(scene, stage->node(), "Icon", {0.5f, 0.5f}, kIconAside, {130, 130});
    animator->m_Icon = UiFactory::AddImage(*icon, art.FlyingIcon(BoosterType::ROTATE));
    animator->m_Icon->SetRaycastTarget(false);
    // The order must match the icon indices Play gives to Reset: 0 rotate, 1 switch, 2 bomb.
    animator->m_IconSprites = {art.FlyingIcon(BoosterType::ROTATE), art.FlyingIcon(BoosterType::SWITCH),
                               art.FlyingIcon(BoosterType::BOMB)};
    return animator;
}

}  // namespace Quarn
