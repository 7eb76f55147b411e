// NewBestBadge is the "New Best!" ribbon that celebrates passing the best score: like an
// animator with one state, Play("new_best_show") pops it in under the header, holds it and
// fades it away; any other state name is ignored. It borrows the sprite renderer of its
// own object; the score controller plays it at most once a match.
#pragma once

#include <string_view>

#include "engine/tween/Sequence.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Node;
class Scene;
class SpriteRenderer;
}  // namespace engine

namespace Quarn {

class NewBestBadge : public BaseBehaviour {
public:
    static constexpr const char* kShowState = "new_best_show";
    static constexpr float kPopTime = 0.45f, kHoldTime = 1.2f, kFadeTime = 0.35f;
    static constexpr int kSortingOrder = 62;

    engine::SpriteRenderer* m_Renderer = nullptr;  // the own object's, when not wired

    void Awake() override;
    void Play(std::string_view stateName);

    int playCount() const { return m_PlayCount; }
    bool isPlaying() const { return m_Sequence.IsActive(); }

    // The badge at `position` under `parent`, invisible until played.
    static NewBestBadge* Create(engine::Scene& scene, engine::Node* parent, engine::Vec3 position);

protected:
    void ReleaseMembers() override;

private:
    engine::Sequence m_Sequence;
    int m_PlayCount = 0;
};

}  // namespace Quarn
