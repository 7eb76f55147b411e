#include "game/scene/GamePlayScene.h"

#include <string>

#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/art/ArtBook.h"
#include "game/board/Board.h"
#include "game/board/EffectTemplates.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreController.h"
#include "game/screens/CanvasResize.h"
#include "game/screens/GUILoading.h"
#include "game/screens/GUIMenu.h"
#include "game/screens/GUITransition.h"
#include "game/screens/GUIWaitingScreen.h"
#include "game/screens/MultipleResolutionCamera.h"
#include "game/screens/StretchSpriteRenderer.h"
#include "game/screens/UiFactory.h"
#include "game/services/RemoteConfigure.h"
#include "game/sound/SoundManager.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {

namespace {

constexpr engine::Vec2 kSelectionAreaSize{3.2f, 3};
constexpr int kBackgroundOrder = -100;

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

engine::Node* MakeGroup(engine::Scene& scene, const char* name, engine::Vec3 position) {
    engine::SceneObject* object = scene.CreateObject(name);
    object->node().SetLocalPosition(position);
    return &object->node();
}

// The three touch areas over the tray slots, tagged for touch input.
void MakeSelectionAreas(engine::Scene& scene, engine::Node* trayGroup) {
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
    UiFactory::MakeStretched(scene, canvas->node(), "SafeArea");
    canvas->AddComponent<CanvasResize>();
}

}  // namespace

void BuildGamePlayScene(engine::Scene& scene) {
    engine::Scene::BuildScope scope(scene);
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
    ScoreController* score = ScoreController::Create(scene, nullptr, menu);

    GUILoading* loading = GUILoading::Create(scene);
    GUITransition* transition = GUITransition::Create(scene);
    GUIWaitingScreen* waiting = GUIWaitingScreen::Create(scene);
    MakeUiCanvas(scene);

    scene.CreateObject("SoundManager")->AddComponent<SoundManager>();
    scene.CreateObject("RemoteConfigure")->AddComponent<RemoteConfigure>();

    auto* input = scene.CreateObject("PlayerInput")->AddComponent<PlayerInput>();
    input->m_MainCamera = camera;
    input->m_EventSystem = eventSystem;

    auto* gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->m_Board = board;
    gm->m_Spawner = spawner;
    gm->m_Input = input;
    gm->m_Loading = loading;
    gm->m_Score = score;
    gm->m_Menu = menu;
    gm->m_WaitingScreen = waiting;
    gm->m_Camera = camera;
    gm->m_Transition = transition;
    gm->m_StarProgressBar = starBar;
    gm->m_Chest = chest;
    gm->m_BoardNode = boardGroup;
    gm->m_BonusGroup = bonusGroup;
    gm->m_TrayGroup = trayGroup;
    gm->m_GridElementTypeConfigures = &ArtBook::Shared().Colours();
    gm->m_BreakingEffectPrefab = &EffectTemplates::BreakingEffect();
}

}  // namespace Quarn
