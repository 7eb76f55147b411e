// ArtPalette holds the authored colours of the game's look: each cell colour as a light,
// base and dark tone (gradients and lips are built from these), and the play screen's
// blues. Plain constants, read by the painters in game/art.
#pragma once

#include "engine/core/Math.h"
#include "game/board/GridElementType.h"

namespace Quarn {

struct CellTones {
    engine::Color light, base, dark;
};

namespace ArtPalette {

constexpr engine::Color Mix(engine::Color a, engine::Color b, float t) { return engine::Lerp(a, b, t); }

constexpr engine::Color BaseOf(GridElementType t) {
    using engine::Color;
    switch (t) {
        case GridElementType::Gray: return Color::Hex(0x9ea6b8);
        case GridElementType::Blue: return Color::Hex(0x2f7bff);
        case GridElementType::Yellow: return Color::Hex(0xffc62e);
        case GridElementType::Red: return Color::Hex(0xff4752);
        case GridElementType::Pink: return Color::Hex(0xff62bd);
        case GridElementType::Green: return Color::Hex(0x3fd45a);
        case GridElementType::Cyan: return Color::Hex(0x26d8ec);
        case GridElementType::Purple: return Color::Hex(0x9d5bff);
        case GridElementType::Orange: return Color::Hex(0xff8a24);
    }
    return Color::White();
}

constexpr CellTones TonesOf(GridElementType t) {
    engine::Color base = BaseOf(t);
    return {Mix(base, engine::Color::White(), 0.42f), base, Mix(base, engine::Color(0.05f, 0.04f, 0.2f), 0.42f)};
}

// The play screen: backdrop gradient, board panel, empty squares.
constexpr engine::Color kBackgroundTop = engine::Color::Hex(0x4058cc);
constexpr engine::Color kBackgroundBottom = engine::Color::Hex(0x252a80);
constexpr engine::Color kBoardTop = engine::Color::Hex(0x5168d8);
constexpr engine::Color kBoardBottom = engine::Color::Hex(0x4a5dc8);
constexpr engine::Color kBoardRim = engine::Color::Hex(0x93a6ff);
constexpr engine::Color kEmpty = engine::Color::Hex(0x28348a);

}  // namespace ArtPalette
}  // namespace Quarn
