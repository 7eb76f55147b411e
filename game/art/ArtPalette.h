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

// The boosters: their buttons' navy discs and blue rims, the count badge, the plus and cancel
// marks, the star bar's groove and gold, and the chest's wood and brass.
constexpr engine::Color kBoosterFace = engine::Color::Hex(0x25308f);
constexpr engine::Color kBoosterFaceDeep = engine::Color::Hex(0x161c5e);
constexpr engine::Color kBoosterRim = engine::Color::Hex(0x6fa2ff);
constexpr engine::Color kBoosterRimLight = engine::Color::Hex(0xb9d2ff);
constexpr engine::Color kBadgeRed = engine::Color::Hex(0xff4752);
constexpr engine::Color kBadgeRedDeep = engine::Color::Hex(0xc81e3a);
constexpr engine::Color kPlusGreen = engine::Color::Hex(0x3fd45a);
constexpr engine::Color kPlusGreenDeep = engine::Color::Hex(0x1f9a3e);
constexpr engine::Color kStarGoldLight = engine::Color::Hex(0xfff3a0);
constexpr engine::Color kStarGold = engine::Color::Hex(0xffc62e);
constexpr engine::Color kStarGoldDeep = engine::Color::Hex(0xf08c12);
constexpr engine::Color kStarEdge = engine::Color::Hex(0x9a4a08);
constexpr engine::Color kGroove = engine::Color::Hex(0x1b2160);
constexpr engine::Color kWoodLight = engine::Color::Hex(0xffa64a);
constexpr engine::Color kWood = engine::Color::Hex(0xe0701f);
constexpr engine::Color kWoodDeep = engine::Color::Hex(0xa8460f);
constexpr engine::Color kWoodEdge = engine::Color::Hex(0x5a2408);
constexpr engine::Color kBrass = engine::Color::Hex(0xffd24a);
constexpr engine::Color kBrassDeep = engine::Color::Hex(0xc8860f);

}  // namespace ArtPalette
}  // namespace Quarn
