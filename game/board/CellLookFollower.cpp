/*
 * Compares the settings version once per update and, when it has moved, walks the scene's sprite
 * renderers and UI images to replace outdated sprites. The version is noted before the work, so
 * each change triggers one pass.
 */
#include "game/board/CellLookFollower.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/art/ArtBook.h"
#include "game/foundation/PlayerSettings.h"

namespace Quarn {

namespace {

template <class Graphic>
void Restyle(const engine::Scene& scene, const ArtBook& book) {
    for (Graphic* g : scene.FindObjectsOfType<Graphic>(true)) {
        SpritePtr now = book.CurrentCellLook(g->sprite());
        // A graphic whose sprite comes back unchanged is not written to.
        if (now != g->sprite()) g->SetSprite(std::move(now));
    }
}

}  // namespace

void CellLookFollower::Update() {
    const uint64_t version = PlayerSettings::Version();
    if (version == m_SettingsVersion) return;
    m_SettingsVersion = version;
    Reskin();
}

void CellLookFollower::Reskin() {
    const ArtBook& book = ArtBook::Shared();
    book.Colours();  // the catalogue first: what cells fill with from now on
    Restyle<engine::SpriteRenderer>(scene(), book);
    Restyle<engine::Image>(scene(), book);
}

}  // namespace Quarn
