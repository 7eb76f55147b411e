// BaseBehaviour is the common base of the game's scene behaviours. When its object is destroyed
// it releases what it holds, so nothing keeps a destroyed object's lists, maps or references
// alive: each class lists its own members in ReleaseMembers (C++ has no reflection to find them).
// Primitive members keep their values.
#pragma once

#include "engine/scene/Behaviour.h"

namespace Quarn {

class BaseBehaviour : public engine::Behaviour {
public:
    // Destruction hook: releases the members. Subclasses that override it call this one.
    void OnDestroy() override { ReleaseMembers(); }

protected:
    // Clear list and map members and reset references, texts and structures to their defaults.
    // Overrides call their base class's version too.
    virtual void ReleaseMembers() {}
};

}  // namespace Quarn
