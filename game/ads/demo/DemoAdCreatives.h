// DemoAdCreatives are the house ads the demo network shows, made of the game's own sprites:
// the board clearing a line (interstitials), the three boosters (rewarded videos), the game's
// name over the chest (app-open ads), and a small strip of the same for the banner. Each is
// a UI element built once under a parent; Animate moves it to a moment of its loop.
//
// The screen that shows them (DemoAdScreen) owns one of each; the scene owns the objects.
#pragma once

#include <array>
#include <vector>

#include "game/ads/demo/DemoAdSettings.h"

namespace engine {
class Image;
class Node;
class RectTransform;
class Scene;
class SceneObject;
}  // namespace engine

namespace Vantor::Ads {

class DemoAdCreatives {
public:
    static constexpr int kBoardSide = 6;

    // Builds the three full-screen creatives under `parent` (hidden) and the banner's strip
    // under `banner`.
    void Build(engine::Scene& scene, engine::Node& parent, engine::Node& banner);
    // Shows the creative of `format` at `seconds` into its loop (the others hidden).
    void Animate(DemoFormat format, float seconds);
    // The banner strip at `seconds` into its loop.
    void AnimateBanner(float seconds);

private:
    void BuildBoard(engine::Scene& scene, engine::Node& parent);
    void BuildBoosters(engine::Scene& scene, engine::Node& parent);
    void BuildChest(engine::Scene& scene, engine::Node& parent);
    void BuildBanner(engine::Scene& scene, engine::Node& banner);

    engine::SceneObject* m_Board = nullptr;
    engine::SceneObject* m_Boosters = nullptr;
    engine::SceneObject* m_Chest = nullptr;
    std::array<engine::Image*, kBoardSide * kBoardSide> m_Cells{};
    std::array<engine::RectTransform*, 3> m_BoosterDiscs{};
    engine::Image* m_ChestImage = nullptr;
    std::vector<engine::Image*> m_BannerCells;
};

}  // namespace Vantor::Ads
