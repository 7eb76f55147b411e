// GridElementTypeData is one colour's four cell sprites: normal, with a star, highlighted (part
// of a line the held piece would complete) and highlighted with a star. The art is drawn in
// code (game/art); the catalogue that holds these records owns them.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "game/rules/GridElementType.h"

namespace Quarn {

struct GridElementTypeData {
    GridElementType type = GridElementType::Gray;
    std::shared_ptr<engine::Sprite> icon;
    std::shared_ptr<engine::Sprite> iconWithStar;
    std::shared_ptr<engine::Sprite> iconHighlight;
    std::shared_ptr<engine::Sprite> iconWithStarHighlight;
};

}  // namespace Quarn
