/*
 * Thins out collision sounds with one random draw per collision, taken before the sound manager is
 * looked up.
 */
#include "game/board/BrokenBlockParticle.h"

#include "engine/scene/Scene.h"
#include "game/sound/SoundManager.h"

namespace Quarn {

void BrokenBlockParticle::OnParticleCollision() {
    float r = scene().random().Range(0.0f, 1.0f);
    if (r < kHeardFrom) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayParticleCollision();
}

}  // namespace Quarn
