// BrokenBlockParticle gives the particles of a break burst their sound: on each collision it
// draws a number in [0, 1] from the scene's random source and plays the particle collision
// sound when it is at least 0.8, so about one collision in five is heard. It sits on the burst's
// object; the template routes the burst's collisions to it.
#pragma once

#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class BrokenBlockParticle : public BaseBehaviour {
public:
    static constexpr float kHeardFrom = 0.8f;

    // One of its object's particles collided.
    void OnParticleCollision();
};

}  // namespace Quarn
