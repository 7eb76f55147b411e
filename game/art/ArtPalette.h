// ArtPalette holds every authored colour of the game's look, named by its role: each cell
// colour as a light, base and dark tone (gradients and lips are built from these), the play
// screen's blues, the gold of stars, crowns and trophies, the lettering tones, and the light
// and shade laid over shapes at whatever alpha a painter needs. Plain constants, read by the
// painters in game/art; a colour is added here once and used by name, so tones cannot drift.
#pragma once

#include "engine/core/Math.h"
#include "game/rules/GridElementType.h"

namespace Quarn {

struct CellTones {
    engine::Color light, base, dark;
};

namespace ArtPalette {

using engine::Color;

constexpr Color Mix(Color a, Color b, float t) { return engine::Lerp(a, b, t); }

// --- light and shade, used with an alpha ---
constexpr Color kWhite = Color::White();
constexpr Color kBlack = Color::Black();
constexpr Color kCream = Color::Hex(0xfffdf0);         // warm white: flash cores, star rims, lit rims
constexpr Color kGlint = Color(1, 1, 0.85f);           // sparkles and the fuse's spark
constexpr Color kShadow = Color(0.02f, 0.03f, 0.15f);  // navy: drop and inner shadows, dark tones
constexpr Color kWarmShadow = Color(0.1f, 0.02f, 0);   // under gold on gold

// --- the play screen ---
constexpr Color kBackgroundTop = Color::Hex(0x4058cc);
constexpr Color kBackgroundBottom = Color::Hex(0x252a80);  // also the darkest button face
constexpr Color kBoardTop = Color::Hex(0x5168d8);
constexpr Color kBoardBottom = Color::Hex(0x4a5dc8);
constexpr Color kBoardRim = Color::Hex(0x93a6ff);  // rims of every blue panel
constexpr Color kEmpty = Color::Hex(0x28348a);
constexpr Color kSkyLight = Color(0.75f, 0.85f, 1);  // the soft light over the backdrop

// --- panels, grooves and ink ---
constexpr Color kPanelTop = Color::Hex(0x5f78ec);
constexpr Color kPanelBottom = Color::Hex(0x3c4cb6);
constexpr Color kHollow = Color::Hex(0x2f3c9c);  // pressed-in faces: unlit stars, the dial
constexpr Color kInk = Color::Hex(0x141a5c);     // letter outlines, grooves
constexpr Color kFrost = Color::Hex(0xdfe4f5);   // the shaded foot of white icons and knobs
constexpr Color kSilver = Color::Hex(0xc9cfe0);  // the shaded end of shards and confetti
constexpr Color kSilverFold = Color(0.7f, 0.72f, 0.8f);

// --- gold: stars, crowns, trophies, the progress bar ---
constexpr Color kGoldPale = Color::Hex(0xfff3a8);
constexpr Color kLemon = Color::Hex(0xfff36a);
constexpr Color kGoldLight = Color::Hex(0xffe27a);
constexpr Color kGoldGlow = Color(1, 0.85f, 0.35f);
constexpr Color kGold = Color::Hex(0xffc62e);
constexpr Color kAmber = Color::Hex(0xff9f1a);
constexpr Color kGoldDeep = Color::Hex(0xe8900f);
constexpr Color kBronze = Color::Hex(0xb8620c);
constexpr Color kGoldEdge = Color::Hex(0x9a4a08);
constexpr Color kGoldShade = Color(0.5f, 0.2f, 0);   // bevels on gold, and gold letters' outline
constexpr Color kSunlight = Color(1, 0.97f, 0.75f);  // the light rays' core

// --- lettering and buttons ---
constexpr Color kLime = Color::Hex(0xb8ff6a);
constexpr Color kLeaf = Color::Hex(0x22c45a);
constexpr Color kForest = Color::Hex(0x0b4a3a);
constexpr Color kGreenLight = Color::Hex(0x8ef06a);
constexpr Color kGreen = Color::Hex(0x2cb845);
constexpr Color kGreenDeep = Color::Hex(0x137a3a);
constexpr Color kPaleCyan = Color::Hex(0x9ff0ff);
constexpr Color kSkyBlue = Color::Hex(0x2f9bff);
constexpr Color kBlueLight = Color::Hex(0x7fb2ff);
constexpr Color kBlue = Color::Hex(0x2f6ee8);
constexpr Color kBlueDeep = Color::Hex(0x1a3d9a);
constexpr Color kApricot = Color::Hex(0xffd36a);
constexpr Color kTangerine = Color::Hex(0xff6a2a);
constexpr Color kBlush = Color::Hex(0xffd0f4);
constexpr Color kPinkLight = Color::Hex(0xff9ad8);
constexpr Color kHotPink = Color::Hex(0xff4fa8);
constexpr Color kPinkDeep = Color::Hex(0x9a1a62);
constexpr Color kRose = Color::Hex(0xff4f8b);  // the crown's jewel
constexpr Color kPlum = Color::Hex(0x9a3450);
constexpr Color kWine = Color::Hex(0x5a1430);
constexpr Color kBerry = Color::Hex(0x7a1f5a);
constexpr Color kViolet = Color::Hex(0x4e0f6e);
constexpr Color kAubergine = Color::Hex(0x4e0f4e);

// --- the rotate marker's badge and the double-line flash ---
constexpr Color kAqua = Color::Hex(0x7ee8ff);
constexpr Color kIce = Color::Hex(0xd6f2ff);
constexpr Color kIceWhite = Color::Hex(0xf2fdff);
constexpr Color kAzure = Color::Hex(0x22a6e0);
constexpr Color kAzureDeep = Color::Hex(0x1560a8);
constexpr Color kAzureEdge = Color::Hex(0x0f3a5c);
constexpr Color kAzureShadow = Color(0.03f, 0.15f, 0.3f);

// --- the bomb ---
constexpr Color kIron = Color::Hex(0x15172a);
constexpr Color kIronMid = Color::Hex(0x2c3050);
constexpr Color kIronLight = Color::Hex(0x5a6184);
constexpr Color kSteel = Color::Hex(0x6d7590);
constexpr Color kSteelGlow = Color::Hex(0x8a94c8);
constexpr Color kFuse = Color::Hex(0xd9a35c);
constexpr Color kFuseEdge = Color::Hex(0x4a2d14);

// --- cells ---
// The piece colours differ in lightness as well as hue, so that players who see fewer hues still
// tell every pair apart (tests/game/art/PaletteVisionTest.cpp holds each pair to a CIEDE2000
// distance of 10 under simulated protanopia, deuteranopia and tritanopia).
constexpr Color BaseOf(GridElementType t) {
    switch (t) {
        case GridElementType::Gray:
            return Color::Hex(0x9ea6b8);
        case GridElementType::Blue:
            return Color::Hex(0x5b8eff);
        case GridElementType::Yellow:
            return Color::Hex(0xffcd30);
        case GridElementType::Red:
            return Color::Hex(0xf23f4a);
        case GridElementType::Pink:
            return Color::Hex(0xff51b3);
        case GridElementType::Green:
            return Color::Hex(0x5acc75);
        case GridElementType::Cyan:
            return Color::Hex(0x00e7fe);
        case GridElementType::Purple:
            return Color::Hex(0x8751dd);
        case GridElementType::Orange:
            return Color::Hex(0xf08f2f);
    }
    return kWhite;
}

constexpr CellTones TonesOf(GridElementType t) {
    Color base = BaseOf(t);
    return {Mix(base, kWhite, 0.42f), base, Mix(base, kShadow, 0.42f)};
}

// The boosters: their buttons' navy discs and blue rims, the count badge, the plus and cancel
// marks, and the chest's wood and brass; the star bar is gold on ink.
constexpr Color kBoosterFace = Color::Hex(0x25308f);
constexpr Color kBoosterRim = Color::Hex(0x6fa2ff);
constexpr Color kBoosterRimLight = Color::Hex(0xb9d2ff);
constexpr Color kBadgeRed = Color::Hex(0xff4752);
constexpr Color kBadgeRedDeep = Color::Hex(0xc81e3a);
constexpr Color kBadgePale = Color::Hex(0xffd0d4);  // the cancel bracket's lit face
constexpr Color kPlusGreen = Color::Hex(0x3fd45a);
constexpr Color kPlusGreenDeep = Color::Hex(0x1f9a3e);
constexpr Color kWoodLight = Color::Hex(0xffa64a);
constexpr Color kWood = Color::Hex(0xe0701f);
constexpr Color kWoodDeep = Color::Hex(0xa8460f);
constexpr Color kWoodEdge = Color::Hex(0x5a2408);
constexpr Color kChestInside = Color::Hex(0x3a1606);
constexpr Color kBrass = Color::Hex(0xffd24a);
constexpr Color kBrassDeep = Color::Hex(0xc8860f);

// The tutorial: the navy veil over everything but the target, the glove of the pointing hand
// (white with a cool shade, outlined in ink) and the gold of the highlight frame (kGold family).
constexpr Color kTutorialDim = kShadow.WithAlpha(0.62f);
constexpr Color kGlove = kWhite;
constexpr Color kGloveShade = Color::Hex(0xc6cfee);
constexpr Color kGloveCuff = Color::Hex(0x8fb8ff);

// The boosters' light: the sparkles' halo, the glows, rays and trails that fade to nothing,
// the highlight ring, the disabled veil, the star bar's groove and ticks, the bomb's blast.
constexpr Color kSparkleHalo = Color(1, 1, 0.8f, 0.7f);
constexpr Color kDeepShade = Color(0, 0, 0.05f);  // inner shadows of discs and grooves
constexpr Color kWarmGlow = Color(1, 0.95f, 0.6f);
constexpr Color kHighlightRing = Color(1, 1, 0.9f, 1);
constexpr Color kDisabledVeil = Color(0.04f, 0.05f, 0.18f, 0.58f);
constexpr Color kGlowRay = Color(1, 0.92f, 0.5f, 0.75f);
constexpr Color kGlowFade = Color(1, 0.8f, 0.3f, 0);
constexpr Color kGrooveRim = Color(0.58f, 0.66f, 1, 0.55f);
constexpr Color kStarBarTick = Color(0.08f, 0.1f, 0.35f, 0.85f);
constexpr Color kStarHalo = Color(1, 0.9f, 0.4f, 0.6f);
constexpr Color kChestRay = Color(1, 0.97f, 0.7f, 0.85f);
constexpr Color kChestRayFade = Color(1, 0.85f, 0.4f, 0);
constexpr Color kTrailCore = Color(1, 0.95f, 0.65f, 0.9f);
constexpr Color kTrailFade = Color(1, 0.75f, 0.3f, 0);
constexpr Color kTargetGlow = Color(1, 0.45f, 0.3f, 0.8f);
constexpr Color kBlastFlare = Color(1, 0.7f, 0.25f, 0.95f);
constexpr Color kBlastFlareFade = Color(1, 0.35f, 0.1f, 0);
constexpr Color kBlastCore = Color(1, 1, 0.92f, 1);
constexpr Color kBlastCoreFade = Color(1, 0.72f, 0.2f, 0.2f);
constexpr Color kBlastRingGlow = Color(1, 0.7f, 0.3f, 0.8f);
constexpr Color kBlastRing = Color(1, 0.95f, 0.8f, 1);

// Pieces and screens: the tint of a piece that fits nowhere, the lettering of the popups
// (outlined in kInk, pale captions, gold titles), the soft shadow under every label, the
// golds of the best score, the music and sound switches, and the booster demo's stage.
constexpr Color kPieceDimmed = Color(0.7f, 0.7f, 0.7f, 1);
constexpr Color kPanelPale = Color::Hex(0xc8d4ff);   // captions and hints on popup panels
constexpr Color kPopupGold = Color::Hex(0xffe45a);   // popup titles and the countdown
constexpr Color kScoreGold = Color::Hex(0xffd84a);   // the game-over best, celebration bubbles
constexpr Color kHeaderGold = Color::Hex(0xffd966);  // the header's best score, the ready line
constexpr Color kLetterShadow = Color(0.02f, 0.03f, 0.2f);
constexpr Color kToggleOn = Color::Hex(0x46e07a);
constexpr Color kToggleOff = Color::Hex(0xb4bcd8);
constexpr Color kToggleTrack = Color::Hex(0x1b2160);
constexpr Color kSwitchedOffTint = Color(0.5f, 0.48f, 0.58f, 1);
constexpr Color kDemoStage = Color(0.42f, 0.47f, 0.9f, 1);

// The placeholder scene: its own dusk backdrop, title outline and eight bobbing cells.
constexpr Color kPlaceholderTop = Color::Hex(0x2b3a6b);
constexpr Color kPlaceholderBottom = Color::Hex(0x151c33);
constexpr Color kPlaceholderOutline = Color::Hex(0x0d1226);
constexpr Color kPlaceholderCells[] = {Color::Hex(0x3d8bff), Color::Hex(0xffc93c), Color::Hex(0xff4d5e),
                                       Color::Hex(0xff6fb5), Color::Hex(0x3ddc84), Color::Hex(0x2fd5e8),
                                       Color::Hex(0xa45cff), Color::Hex(0xff8a3d)};

}  // namespace ArtPalette
}  // namespace Quarn
