// GUIGameOverEvent sits on the game-over screen's animated panel and receives the events of
// its animation: the end of the hide animation arrives here as OnHided and is passed on to the
// screen that owns the panel. It borrows that screen (wired by the screen's builder).
#pragma once

#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class GUIGameOver;

class GUIGameOverEvent : public BaseBehaviour {
public:
    GUIGameOver* m_Manager = nullptr;

    // Forwards to m_Manager->OnHided().
    void OnHided();

protected:
    void ReleaseMembers() override;
};

}  // namespace Quarn
