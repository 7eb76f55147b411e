// FloatingPoints shows what a drop earned: a "+N" that rises from where the piece lands and
// fades out. It only shows the points; the score controller has already counted them. Two labels
// take turns, so a quick second drop never cuts the first one short.
//
// One per scene, made by Create; the game manager borrows it. The scene owns the labels.
#pragma once

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Scene;
class Text;
}  // namespace engine

namespace Quarn {

class FloatingPoints : public BaseBehaviour {
public:
    // Over the board, the breaking cells and the praise banner.
    static constexpr int kSortingOrder = 52;
    static constexpr float kFontSize = 0.8f;
    // It rises this far over kSeconds, fading over the second half.
    static constexpr float kRise = 1.1f, kSeconds = 0.9f;

    static FloatingPoints* Create(engine::Scene& scene);

    // "+points" rising from `at` (world).
    void Show(int points, engine::Vec3 at);

    // The last text shown ("+4"), empty before the first; where it started; game seconds since.
    const std::string& lastText() const { return m_LastText; }
    engine::Vec3 lastPosition() const { return m_LastPosition; }
    float secondsSinceLast() const;
    // Whether a "+N" is on screen now.
    bool showing() const;

protected:
    void ReleaseMembers() override;

private:
    std::array<engine::Text*, 2> m_Labels{};
    size_t m_Next = 0;
    std::string m_LastText;
    engine::Vec3 m_LastPosition{};
    float m_LastShownAt = -1;
};

}  // namespace Quarn
