/*
 * Builds the whole match scene in one pass: first the camera, the board, the tray and the
 * services, then the game manager and the screens, and last the links between them. Parts know
 * each other through pointers set here and through small functions that look things up when
 * called. BuildGamePlayScene is the only entry; the helpers above it each make one group of
 * objects and return what later steps must link. The order of creation matters, both because later
 * parts take earlier ones as arguments and because screens draw and update in the order they are
 * made.
 */
#include "game/scene/GamePlayScene.h"

#include <array>
#include <optional>
#include <string>

#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdHost.h"
#include "game/ads/AdManager.h"
#include "game/ads/demo/DemoAdNetwork.h"
#include "game/ads/demo/DemoAdScreen.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/board/Board.h"
#include "game/board/CellLookFollower.h"
#include "game/board/EffectTemplates.h"
#include "game/boosters/BombHighlightTargetHandler.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/GUIRewardedVideoPopup.h"
#include "game/match/DailyMode.h"
#include "game/match/DebugReadouts.h"
#include "game/match/FloatingPoints.h"
#include "game/match/GameManager.h"
#include "game/match/KeyboardPlay.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreController.h"
#include "game/scene/DailyScreens.h"
#include "game/screens/BackKeyHandler.h"
#include "game/screens/GUIBoosterPrompt.h"
#include "game/screens/GUIContinue.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUIHighscore.h"
#include "game/screens/GUILoading.h"
#include "game/screens/GUIMenu.h"
#include "game/screens/GUIPausePopup.h"
#include "game/screens/GUIQuit.h"
#include "game/screens/GUIRating.h"
#include "game/screens/GUISettings.h"
#include "game/screens/GUIToast.h"
#include "game/screens/GUITransition.h"
#include "game/screens/GUIWaitingScreen.h"
#include "game/screens/MatchShare.h"
#include "game/screens/MultipleResolutionCamera.h"
#include "game/screens/StretchSpriteRenderer.h"
#include "game/services/RemoteConfigure.h"
#include "game/sound/SoundManager.h"
#include "game/supply/BlockSpawner.h"
#include "game/tutorial/TutorialCaption.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/GUIConsent.h"
#include "game/ui/IdleDecorations.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {

constexpr engine::Vec2 kSelectionAreaSize{3.2f, 3};
constexpr int kBackgroundOrder = -100;

// The camera is returned because the background, the player input and the game manager all need
// it, so it is made before them.
engine::Camera* MakeCamera(engine::Scene& scene) {
    engine::SceneObject* object = scene.CreateObject("Main Camera");
    object->SetTag("MainCamera");
    auto* camera = object->AddComponent<engine::Camera>();
    object->AddComponent<MultipleResolutionCamera>()->m_Camera = camera;
    return camera;
}

void MakeBackground(engine::Scene& scene, engine::Camera* camera) {
    engine::SceneObject* object = scene.CreateObject("Background");
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(ArtBook::Shared().Background());
    renderer->SetSortingOrder(kBackgroundOrder);
    object->AddComponent<StretchSpriteRenderer>()->m_Camera = camera;
}

// Returns the node inside the new object, not the object: the pointer is good only while that
// object exists. The group has no parent, so the position is relative to the scene.
engine::Node* MakeGroup(engine::Scene& scene, const char* name, engine::Vec3 position) {
    engine::SceneObject* object = scene.CreateObject(name);
    object->node().SetLocalPosition(position);
    return &object->node();
}

// The three touch areas over the tray slots, tagged for touch input.
void MakeSelectionAreas(engine::Scene& scene, engine::Node* trayGroup) {
    // Slots count from 0 but the names and tags from 1, so slot 0 is "Selection Area 1". The
    // middle slot sits at x 0 and its neighbours one spacing to either side.
    for (int slot = 0; slot < BlockSpawner::kSlotCount; ++slot) {
        std::string tag = "Selection Area " + std::to_string(slot + 1);
        engine::SceneObject* area = scene.CreateObject(tag, trayGroup);
        area->SetTag(tag);
        area->node().SetLocalPosition({BlockSpawner::kSlotSpacing * float(slot - BlockSpawner::kMiddleSlot), 0, 0});
        area->AddComponent<engine::BoxCollider2D>(kSelectionAreaSize);
    }
}

// The world-space UI canvas fitted to the screen, with its safe-area child.
void MakeUiCanvas(engine::Scene& scene) {
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "Canvas", 0, true);
    // The child is in place before CanvasResize is added to the canvas.
    UiFactory::MakeStretched(scene, canvas->node(), "SafeArea");
    canvas->AddComponent<CanvasResize>();
}

// Returns the component and not its object, so the caller can set its fields straight away.
template <class T>
T* MakeBehaviour(engine::Scene& scene, const char* name) {
    return scene.CreateObject(name)->AddComponent<T>();
}

// The text starts empty and stays so until a read-out writes to it. With a null parent the
// position is relative to the scene, otherwise to the parent.
engine::Text* MakeDebugLabel(engine::Scene& scene, engine::Node* parent, const std::string& name, engine::Vec3 at,
                             engine::TextAlign align) {
    engine::SceneObject* object = scene.CreateObject(name, parent);
    object->node().SetLocalPosition(at);
    auto* text = object->AddComponent<engine::Text>("", 0.32f);
    text->SetAlignment(align);
    text->SetColor(ArtPalette::kGoldPale);
    text->SetOutline(ArtPalette::kBlack.WithAlpha(0.8f), 0.05f);
    text->SetSortingOrder(900);
    return text;
}

// The spawner's read-outs for a debug run: turn and difficulty, the last best fit, and under each
// tray slot the shape, angle and group it was dealt from.
DebugReadouts* MakeDebugReadouts(engine::Scene& scene, BlockSpawner& spawner, engine::Node* trayGroup) {
    // This label is left-aligned on the left and the next one right-aligned on the right, so both
    // grow towards the middle.
    engine::Text* spawnedCount =
        MakeDebugLabel(scene, nullptr, "Debug Spawned Count", {-5.4f, -9.3f, 0}, engine::TextAlign::Left);
    engine::Text* fitBlock =
        MakeDebugLabel(scene, nullptr, "Debug Fit Block", {5.4f, -9.3f, 0}, engine::TextAlign::Right);
    // Sized by hand for three slots: the spawner's slot count must not go beyond it, as the loop
    // indexes it by slot.
    std::array<engine::Text*, 3> groups{};
    for (int slot = 0; slot < BlockSpawner::kSlotCount; ++slot) {
        // The same x as the slot's touch area, so each label lines up with the piece it describes.
        engine::Vec3 at{BlockSpawner::kSlotSpacing * float(slot - BlockSpawner::kMiddleSlot), 1.45f, 0};
        groups[size_t(slot)] =
            MakeDebugLabel(scene, trayGroup, "Debug Group " + std::to_string(slot + 1), at, engine::TextAlign::Center);
    }
    auto* readouts = MakeBehaviour<DebugReadouts>(scene, "DebugReadouts");
    readouts->m_SpawnedCountText = spawnedCount;
    readouts->m_BlockFitDataText = fitBlock;
    readouts->m_GroupIdTextInBottomBlocks = groups;
    // These hooks are set only in a debug run. They capture the read-outs as a bare pointer, so
    // that component must live as long as the spawner may call them.
    spawner.m_Readouts.spawnedCount = [readouts](int count) { readouts->UpdateDebugSpawnedCountText(count); };
    spawner.m_Readouts.fitBlockData = [readouts](int blockId, int angle) {
        readouts->UpdateDebugFitBlockDataText(blockId, angle);
    };
    spawner.m_Readouts.groupIds = [readouts](int slot, int blockId, int angle, const std::string& groupIds) {
        readouts->UpdateDebugGroupIdInBottomBlock(slot, blockId, angle, groupIds);
    };
    return readouts;
}

// With the demo ad network in force (the ad manager then works over its services), the scene
// gets the screen that draws its ads and the consent screen; null without it (no ads at all).
GUIConsent* MakeDemoAds(engine::Scene& scene) {
    Vantor::Ads::DemoAdNetwork* demo = Vantor::Ads::DemoAdNetwork::Installed();
    if (!demo) return nullptr;
    GUIConsent* consent = GUIConsent::Create(scene);
    // The ad screen takes the consent screen as an argument, so that one is made first.
    Vantor::Ads::DemoAdScreen::Create(scene, *demo, consent);
    return consent;
}

}  // namespace

void BuildGamePlayScene(engine::Scene& scene, bool debugLabels, bool canQuit, const std::optional<CalendarDay>& today) {
    // Named so that it lasts to the end of the function and covers everything created below; an
    // unnamed temporary would end on this line.
    engine::Scene::BuildScope scope(scene);
    // Gives the groups their first positions, for the wide aspect. The same nodes go to the game
    // manager in the wiring.
    const GameManager::Layout layout = GameManager::LayoutFor(GameManager::kWideAspect);

    engine::Camera* camera = MakeCamera(scene);
    MakeBackground(scene, camera);
    auto* eventSystem = scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();

    engine::Node* boardGroup = MakeGroup(scene, "Board Group", layout.board);
    Board* board = Board::Create(scene, boardGroup);
    engine::Node* bonusGroup = MakeGroup(scene, "Bonus Group", layout.bonusGroup);
    engine::Node* trayGroup = MakeGroup(scene, "Tray Group", layout.trayGroup);
    BlockSpawner* spawner = BlockSpawner::Create(scene, trayGroup);
    MakeSelectionAreas(scene, trayGroup);
    engine::Node* starBar = MakeGroup(scene, "Star Progress Bar", layout.starProgressBar);
    engine::Node* chest = MakeGroup(scene, "Chest", layout.chest);

    GUIMenu* menu = GUIMenu::Create(scene);
    // The score controller takes the menu, so the menu has to exist by now.
    ScoreController* score = ScoreController::Create(scene, nullptr, menu);

    GUILoading* loading = GUILoading::Create(scene);
    GUITransition* transition = GUITransition::Create(scene);
    GUIWaitingScreen* waiting = GUIWaitingScreen::Create(scene);
    MakeUiCanvas(scene);

    SoundManager* sound = MakeBehaviour<SoundManager>(scene, "SoundManager");
    // The game manager does not exist yet, so the host is looked up on each call instead of being
    // captured. Until one is set the answer is empty.
    sound->m_ScreenType = []() -> std::optional<ScreenType> {
        const Vantor::Ads::AdHost* host = Vantor::Ads::CurrentAdHost();
        if (!host) return std::nullopt;
        return host->AdHostScreenType();
    };
    MakeBehaviour<RemoteConfigure>(scene, "RemoteConfigure");
    MakeBehaviour<Vantor::Ads::AdManager>(scene, "AdManager");
    // Null without the demo network; the uses below have to allow for that.
    GUIConsent* consent = MakeDemoAds(scene);

    auto* input = scene.CreateObject("PlayerInput")->AddComponent<PlayerInput>();
    input->m_MainCamera = camera;
    input->m_EventSystem = eventSystem;
    // Keys and pads: the buttons' focus, and the match played without a pointer.
    auto* navigator = MakeBehaviour<FocusNavigator>(scene, "FocusNavigator");
    navigator->m_EventSystem = eventSystem;
    auto* keys = MakeBehaviour<KeyboardPlay>(scene, "KeyboardPlay");
    // The keyboard needs both the pointer input and the navigator, so it is linked after they are
    // made.
    keys->m_Input = input;
    keys->m_Navigator = navigator;

    auto* gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    // Fixes the daily's date for this run. The day is copied into the function because the
    // parameter is a reference and may be gone by the time it is called. Without a given date the
    // manager's own setting stays.
    if (today) gm->daily().m_Today = [day = *today] { return day; };
    // From here on the ad side can reach the match through the host, so the game manager has to
    // stay alive as long as it is set.
    Vantor::Ads::SetAdHost(gm);
    spawner->m_Board = board;
    // The board, the spawner and the wiring point at the same colour table in the shared art book,
    // so a change to it shows in all three.
    board->m_Colours = &ArtBook::Shared().Colours();
    spawner->m_Colours = &ArtBook::Shared().Colours();
    // A piece turned in the tray: the game manager dims again what fits nowhere.
    spawner->m_PieceHooks.turned = [gm] { gm->CheckAvailableSpaceForBlocks(); };
    spawner->m_PieceHooks.breakingEffect = &EffectTemplates::BreakingEffect();
    // The match's screens and helpers, made in the order they draw and update.
    GameManager::Wiring wiring{.m_Board = board,
                               .m_Spawner = spawner,
                               .m_Input = input,
                               .m_Loading = loading,
                               .m_Tutorial = TutorialController::Create(scene),
                               .m_TutorialCaption = TutorialCaption::Create(scene),
                               .m_FloatingPoints = FloatingPoints::Create(scene),
                               .m_Score = score,
                               .m_Menu = menu,
                               .m_GameOver = GUIGameOver::Create(scene),
                               .m_Continue = GUIContinue::Create(scene),
                               .m_BoosterPrompt = GUIBoosterPrompt::Create(scene),
                               .m_Rating = GUIRating::Create(scene),
                               .m_WaitingScreen = waiting,
                               .m_Highscore = GUIHighscore::Create(scene),
                               .m_PausePopup = GUIPausePopup::Create(scene, debugLabels),
                               .m_Camera = camera,
                               .m_Transition = transition,
                               .m_StarProgressBar = starBar,
                               .m_Chest = chest,
                               .m_BoardNode = boardGroup,
                               .m_BonusGroup = bonusGroup,
                               .m_TrayGroup = trayGroup,
                               .m_BoosterController = BoosterController::Create(scene, {starBar, chest, bonusGroup}),
                               .m_BombHighlightTargetHandler = BombHighlightTargetHandler::Create(scene),
                               .m_GridElementTypeConfigures = &ArtBook::Shared().Colours(),
                               .m_BreakingEffectPrefab = &EffectTemplates::BreakingEffect()};
    // The braces above run their Create calls from top to bottom, so moving a member changes the
    // order in which the screens are made. The consent screen may be null here.
    wiring.m_PausePopup->m_Consent = consent;
    GUISettings* settings = GUISettings::Create(scene);
    settings->Configure();
    wiring.m_PausePopup->m_Settings = settings;
    // The screens ask the match through the game manager's MatchControls.
    menu->m_Match = gm;
    // Each of these holds the game manager as a bare pointer.
    wiring.m_GameOver->m_Match = gm;
    wiring.m_Rating->m_Match = gm;
    wiring.m_PausePopup->m_Match = gm;
    if (consent) consent->m_Host = gm;
    // Has to come before WireDailyScreens, which hooks the daily's share data in only when the
    // share card is set. The toast is an argument and is therefore made before the card.
    wiring.m_GameOver->m_Share = MatchShare::Create(scene, GUIToast::Create(scene));
    wiring.m_GameOver->m_Board = board;
    WireDailyScreens(scene, *menu, *wiring.m_GameOver);
    wiring.m_BoosterController->m_Spawner = spawner;
    // Asked anew on each call, so the answer follows the match's state. With no game manager it is
    // false.
    wiring.m_BoosterController->m_MatchStartingUp = [] {
        return GameManager::s_InstanceExists() && GameManager::Instance()->pState() == GameState::StartUp;
    };
    wiring.m_BombHighlightTargetHandler->m_Board = board;
    auto* back = MakeBehaviour<BackKeyHandler>(scene, "BackKeyHandler");
    back->m_Rating = wiring.m_Rating;
    back->m_PausePopup = wiring.m_PausePopup;
    back->m_Settings = settings;
    // Made here and not in the wiring, since only the back key handler holds it; it still needs
    // the match, which is set next.
    back->m_Quit = GUIQuit::Create(scene, canQuit);
    back->m_Quit->m_Match = gm;
    // Passed on as it is, null included, while the host below is set only when the popup exists.
    back->m_RewardedVideoPopup = wiring.m_BoosterController->_rewardedVideoPopup;
    if (GUIRewardedVideoPopup* offer = wiring.m_BoosterController->_rewardedVideoPopup) offer->m_Host = gm;
    // Must be done before the wiring is handed over, or the game manager would not get the
    // read-outs.
    if (debugLabels) wiring.m_DebugReadouts = MakeDebugReadouts(scene, *spawner, trayGroup);
    // The wiring is a local that ends with this function, so every field the game manager is to
    // receive has to be filled in before this call.
    gm->Wire(wiring);
    // The last two stand alone: nothing else here holds a pointer to them, and they are made after
    // the match is wired.
    MakeBehaviour<IdleDecorations>(scene, "IdleDecorations");
    // The Patterns switch re-skins every cell on screen the frame it changes.
    MakeBehaviour<CellLookFollower>(scene, "CellLookFollower");
}

}  // namespace Quarn
