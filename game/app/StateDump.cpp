#include "game/app/StateDump.h"

#include "game/match/DailyMode.h"
#include "game/match/DailyStore.h"

#include "engine/input/Haptics.h"
#include "engine/platform/SystemLocale.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "game/ads/AdManager.h"
#include "game/ads/demo/DemoAdNetwork.h"
#include "game/ads/web/H5AdsService.h"
#include "game/app/TapTargets.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/StarProgress.h"
#include "game/foundation/AppVersion.h"
#include "game/foundation/PlayerSettings.h"
#include "game/match/FloatingPoints.h"
#include "game/match/GameManager.h"
#include "game/match/KeyboardPlay.h"
#include "game/match/ReplayPlayback.h"
#include "game/match/ScoreController.h"
#include "game/screens/GUIBoosterPrompt.h"
#include "game/screens/GUIDaily.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUISettings.h"
#include "game/screens/GUIToast.h"
#include "game/screens/GUITodayOffer.h"
#include "game/screens/MatchShare.h"
#include "game/services/RemoteConfigure.h"
#include "game/sound/SoundManager.h"
#include "game/supply/BlockSpawner.h"
#include "game/tutorial/TutorialCaption.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/GUIConsent.h"
#include "game/ui/IdleDecorations.h"

namespace Quarn {

namespace {

nlohmann::ordered_json Pairs(const std::vector<GridCoordinate>& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (GridCoordinate c : list) out.push_back({c.x, c.y});
    return out;
}

// A tray piece: shape id, angle, colour, cell offsets and star offsets as [x, y] pairs, cell 0's
// local position at scale 1, and whether it can be taken now (false while dimmed because it
// fits nowhere, and while it hides under the armed bomb).
nlohmann::ordered_json DumpPiece(const Block& block, bool underBomb) {
    engine::Vec3 c0 =
        block.elementTransforms().empty() ? engine::Vec3{} : block.elementTransforms()[0]->localPosition();
    return {{"id", block.Id()},
            {"angle", int(block.blockAngle())},
            {"type", block.typeData() ? int(block.typeData()->type) : -1},
            {"offsets", Pairs(block.relativeGridCoordinates())},
            {"stars", Pairs(block.starCoordinates())},
            {"cell0", {{"x", c0.x}, {"y", c0.y}}},
            {"active", block.activated() && !underBomb},
            {"bomb", false}};
}

// The armed bomb in the middle slot: one cell, centred on its origin, that can always be taken.
nlohmann::ordered_json DumpBombPiece() {
    return {{"id", 0},
            {"angle", 0},
            {"type", -1},
            {"offsets", nlohmann::ordered_json::array({nlohmann::ordered_json::array({0, 0})})},
            {"stars", nlohmann::ordered_json::array()},
            {"cell0", {{"x", 0}, {"y", 0}}},
            {"active", true},
            {"bomb", true}};
}

// One tray slot: where it is, and the piece in it (null when empty).
nlohmann::ordered_json DumpSlot(int slot, const engine::Node* slotNode, const Block* block, bool bombArmed) {
    nlohmann::ordered_json entry;
    entry["slot"] = slot;
    engine::Vec3 w = slotNode ? slotNode->position() : engine::Vec3{};
    entry["world"] = {{"x", w.x}, {"y", w.y}};
    if (bombArmed && slot == BlockSpawner::kMiddleSlot)
        entry["piece"] = DumpBombPiece();
    else
        entry["piece"] = block ? DumpPiece(*block, bombArmed) : nlohmann::ordered_json(nullptr);
    return entry;
}

void DumpMatch(nlohmann::ordered_json& doc, const GameManager& gm) {
    if (const ScoreController* score = gm.scoreController()) {
        doc["score"] = score->currentScore();
        doc["highScore"] = score->highScore();
    }
    // The last "+N" a drop showed: its text, where it rose from, and whether it is still up.
    const FloatingPoints* points = gm.floatingPoints();
    if (points && !points->lastText().empty())
        doc["floatingText"] = {{"text", points->lastText()},
                               {"x", points->lastPosition().x},
                               {"y", points->lastPosition().y},
                               {"seconds", points->secondsSinceLast()},
                               {"shown", points->showing()}};
    else
        doc["floatingText"] = nullptr;
    if (const BlockSpawner* spawner = gm.spawner()) {
        doc["turn"] = spawner->spawnedCount();
        const bool bombArmed = spawner->GetBlockBomb() != nullptr;
        nlohmann::ordered_json tray = nlohmann::ordered_json::array();
        for (int i = 0; i < BlockSpawner::kSlotCount; ++i) {
            const auto& slots = spawner->spawningPositions();
            tray.push_back(
                DumpSlot(i, size_t(i) < slots.size() ? slots[size_t(i)] : nullptr, spawner->GetBlock(i), bombArmed));
        }
        doc["tray"] = tray;
    }
}

// The screen in pixels and how much of the world the camera shows across and up.
void DumpScreen(nlohmann::ordered_json& doc, engine::Scene& scene) {
    const engine::Screen& screen = scene.screen();
    nlohmann::ordered_json entry = {{"width", screen.width}, {"height", screen.height}};
    if (const engine::Camera* camera = scene.mainCamera()) {
        entry["viewWidth"] = camera->viewWidth();
        // orthographicSize is half the visible height, so a size of 5 shows 10 world units.
        entry["viewHeight"] = camera->orthographicSize * 2;
    }
    doc["screen"] = entry;
}

// Whether this launch's fetch has been handled, how the last one went, and the language and
// time zone a fetch tells the source.
nlohmann::ordered_json DumpRemoteConfig() {
    const bool fetched = RemoteConfigure::s_InstanceExists() && RemoteConfigure::Instance()->hasFetched();
    return {{"hasFetched", fetched},
            {"lastFetchStatus", LastFetchStatusName(Services().RemoteConfig().Info().lastFetchStatus)},
            {"languageCode", engine::SystemLocale::LanguageTag()},
            {"timeZone", engine::SystemLocale::TimeZone()}};
}

nlohmann::ordered_json BoosterKindName(BoosterType type) {
    switch (type) {
        case BoosterType::ROTATE:
            return "rotate";
        case BoosterType::SWITCH:
            return "switch";
        case BoosterType::BOMB:
            return "bomb";
        default:
            return nullptr;
    }
}

// The counts and modes of the boosters, and the stars toward the next chest and its kind.
void DumpBoosters(nlohmann::ordered_json& doc, const GameManager& gm, const BoosterController& boosters) {
    // Rotate mode as a tap sees it: on in the controller and the tray, and no bomb in the way.
    const BlockSpawner* spawner = gm.spawner();
    const bool rotating = boosters.enabledRotate() && spawner && spawner->enabledRotate() && !boosters.enabledBomb();
    doc["boosters"] = {{"rotate", boosters.rotateRemainingCount()},
                       {"switch", boosters.switchRemainingCount()},
                       {"bomb", boosters.bombRemainingCount()},
                       {"rotateMode", rotating},
                       {"bombArmed", boosters.enabledBomb()}};
    const StarProgress* bar = boosters._starProgress;
    doc["stars"] = bar ? bar->chestCollectedStars() : 0;
    doc["chestKind"] = BoosterKindName(bar ? bar->currentBoosterType() : BoosterType::UNKNOWN);
    doc["starsShown"] = bar ? bar->shownStars() : 0;
}

// Whether a tutorial step runs, its number (1 to 3; 0 outside the tutorial), the board cells it
// takes the piece on, and what the hand shows: "drag" from the tray to the frame or "press" the
// point `handTarget` (null while the hand is hidden).
void DumpTutorial(nlohmann::ordered_json& doc, const GameManager& gm) {
    const std::optional<TutorialData>& step = gm.currentTutorialData();
    nlohmann::ordered_json targets = nlohmann::ordered_json::array();
    if (step)
        for (GridCoordinate c : step->targetPositions) targets.push_back({c.x, c.y});
    nlohmann::ordered_json entry = {
        {"running", step.has_value()}, {"step", step ? gm.tutorialStep() : 0}, {"targets", std::move(targets)}};
    const TutorialController* tutorial = gm.tutorial();
    const bool hinting = tutorial && tutorial->handShown();
    entry["hint"] = hinting ? nlohmann::ordered_json(tutorial->handDrags() ? "drag" : "press") : nullptr;
    if (hinting) entry["handTarget"] = {{"x", tutorial->handTarget().x}, {"y", tutorial->handTarget().y}};
    const TutorialCaption* caption = gm.tutorialCaption();
    entry["caption"] = caption && !caption->caption().empty() ? nlohmann::ordered_json(caption->caption()) : nullptr;
    doc["tutorial"] = std::move(entry);
}

// Lists targets whether or not they can be tapped now, world ones before buttons, which is the
// order a tap-target command searches them in.
void DumpTargets(nlohmann::ordered_json& doc, engine::Scene& scene) {
    nlohmann::ordered_json targets = nlohmann::ordered_json::array();
    for (const TapTarget& t : FindTapTargets(scene))
        targets.push_back({{"name", t.name},
                           {"kind", t.ui ? "ui" : "world"},
                           {"owner", t.owner},
                           {"world", {{"x", t.world.x}, {"y", t.world.y}}},
                           {"interactive", t.interactive}});
    doc["targets"] = std::move(targets);
}

// The demo network's full-screen ad on screen, or null.
nlohmann::ordered_json DumpOverlay(const Vantor::Ads::DemoAdOverlay* overlay) {
    if (!overlay) return nullptr;
    return {{"format", Vantor::Ads::DemoFormatName(overlay->format)},
            {"service", overlay->mediation ? "mediation" : "google"},
            {"seconds", overlay->seconds},
            {"secondsLeft", overlay->secondsLeft()},
            {"closeShown", overlay->closeShown()},
            {"rewardEarned", overlay->rewardEarned}};
}

// The ad layer: which network, the consent answer, what the manager has loaded and shows, and
// what the demo network has on screen.
nlohmann::ordered_json DumpAds(engine::Scene& scene) {
    using namespace Vantor::Ads;
    const DemoAdNetwork* demo = DemoAdNetwork::Installed();
    const std::optional<bool> answer = GUIConsent::StoredAnswer();
    const GUIConsent* consent = scene.FindObjectOfType<GUIConsent>();
    nlohmann::ordered_json ads = {{"network", demo                        ? "demo"
                                              : H5AdsService::Installed() ? "h5"
                                                                          : "none"},
                                  {"consent", answer ? nlohmann::ordered_json(*answer ? "yes" : "no") : nullptr},
                                  {"consentScreen", consent && consent->IsOpen()}};
    if (AdManager::s_InstanceExists()) {
        const AdManager* m = AdManager::Instance();
        ads["initialized"] = m->HasInitialized();
        ads["consentAnswer"] = StateName(m->pConsentAnswer());
        ads["banner"] = m->IsShowingBanner();
        ads["interstitial"] = StateName(m->InterstitialState());
        ads["appOpen"] = StateName(m->AppOpenAdState());
        ads["rewarded"] = StateName(m->RewardedVideoState());
        ads["showingRewardedVideo"] = m->IsShowingRewardedVideo();
        ads["loaded"] = {{"banner", m->IsBannerLoaded()},
                         {"interstitial", m->IsInterstitialLoaded()},
                         {"rewarded", m->IsRewardedVideoLoaded()},
                         {"appOpen", m->IsAppOpenAdLoaded()}};
    }
    ads["bannerOnScreen"] = demo && demo->BannerShown();
    ads["overlay"] = DumpOverlay(demo ? demo->overlay() : nullptr);
    return ads;
}

// Lists only filled cells, going through y for each x in turn. A cell missing from the list is
// empty or has no element.
void DumpBoard(nlohmann::ordered_json& doc, const Board& board) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (int x = 0; x < Board::GRID_NUMBER; ++x)
        for (int y = 0; y < Board::GRID_NUMBER; ++y) {
            GridElement* e = board.GetElement(x, y);
            if (!e || !e->IsFilled()) continue;
            cells.push_back({{"x", x}, {"y", y}, {"type", int(e->typeData->type)}, {"star", e->containStar()}});
        }
    // The world position of cell 0, 0 ties the grid indices above to the world units that script
    // commands use.
    engine::Vec3 c00 = board.GetWorldPositionByGridIndex(0, 0);
    doc["board"] = {{"cells", cells}, {"cell00", {{"x", c00.x}, {"y", c00.y}}}};
}

// Null, or while nothing in the tray fits and a switch or a bomb is held: whether the prompt is
// up (it steps aside while a booster is at work) and which boosters it names.
nlohmann::ordered_json DumpBoosterPrompt(const GameManager& gm) {
    if (!gm.offeringBoosters()) return nullptr;
    const GUIBoosterPrompt* prompt = gm.wiring().m_BoosterPrompt;
    return {{"shown", prompt && prompt->isOpen()},
            {"switch", prompt && prompt->offersSwitch()},
            {"bomb", prompt && prompt->offersBomb()}};
}

// Today's challenge and the one in play: the day's result (null until a daily of today is
// finished), the streaks, and the daily played now with its moves so far.
nlohmann::ordered_json DumpDaily(const DailyMode* mode) {
    const DailyMode clock;
    const CalendarDay today = (mode ? mode : &clock)->Today();
    const auto result = DailyStore::ResultOf(today);
    const bool playing = mode && mode->playing();
    return {{"today", DailyChallenge::DateText(today)},
            {"id", playing ? mode->replay().challenge : DailyChallenge::IdFor(today)},
            {"result", result ? nlohmann::ordered_json(*result) : nlohmann::ordered_json(nullptr)},
            {"streak", DailyStore::Streak(today)},
            {"bestStreak", DailyStore::BestStreak()},
            {"playing", playing},
            {"practice", playing && mode->practice()},
            {"finished", playing && mode->finished()},
            {"moves", playing ? int(mode->replay().moves.size()) : 0},
            {"score", playing ? mode->replay().score : 0}};
}

void DumpGame(nlohmann::ordered_json& doc, const GameManager& gm) {
    doc["state"] = GameStateName(gm.pState());
    doc["daily"] = DumpDaily(gm.dailyMode());
    const Board* board = gm.board();
    if (!board) return;
    DumpBoard(doc, *board);
    if (gm.pState() != GameState::StartUp) DumpMatch(doc, gm);
    doc["boosterPrompt"] = DumpBoosterPrompt(gm);
    DumpTutorial(doc, gm);
    if (const BoosterController* boosters = gm.pBoosterController(); boosters && boosters->initialized())
        DumpBoosters(doc, gm, *boosters);
}

// The last share card and where it went, and the note on screen.
void DumpShare(nlohmann::ordered_json& doc, engine::Scene& scene) {
    if (const MatchShare* share = scene.FindObjectOfType<MatchShare>()) {
        const MatchShare::Record& last = share->lastShare();
        doc["share"] = {{"count", last.count}, {"ok", last.ok},         {"file", last.file},
                        {"text", last.text},   {"link", last.fragment}, {"textCopied", last.textCopied},
                        {"error", last.error}, {"width", last.width},   {"height", last.height}};
    }
    if (const GUIDaily* daily = scene.FindObjectOfType<GUIDaily>()) {
        const GUIDaily::Overview& shown = daily->overview();
        nlohmann::ordered_json results = nlohmann::ordered_json::object();
        for (const auto& [day, score] : shown.results) results[std::to_string(day)] = score;
        const bool open =
            daily->pStatus() == BasePopup::StatusEnums::Shown || daily->pStatus() == BasePopup::StatusEnums::Showing;
        doc["dailyScreen"] = {{"shown", open},
                              {"today", DailyChallenge::DateText(shown.today)},
                              {"month", MonthTitle(shown.today)},
                              {"results", std::move(results)},
                              {"streak", shown.streak},
                              {"bestStreak", shown.bestStreak},
                              {"playButton", open && !shown.results.count(shown.today.day)}};
    }
    if (GameManager::s_InstanceExists())
        if (const GUIGameOver* over = GameManager::Instance()->guiGameOver())
            doc["gameOver"] = {{"state", over->animatorState()},
                               {"score", over->score()},
                               {"daily", over->dailyDate().empty() ? nlohmann::ordered_json()
                                                                   : nlohmann::ordered_json(over->dailyDate())}};
    if (const GUIToast* toast = scene.FindObjectOfType<GUIToast>())
        doc["toast"] = {{"shown", toast->showing()}, {"text", toast->showing() ? toast->text() : std::string()}};
}

// The player's switches as the game follows them now, and whether their panel is up.
nlohmann::ordered_json DumpSettings(engine::Scene& scene) {
    nlohmann::ordered_json settings;
    for (int i = 0; i < GUISettings::kSwitchCount; ++i) {
        const auto which = GUISettings::Switch(i);
        settings[std::string(GUISettings::NameOf(which))] = GUISettings::IsOn(which);
    }
    settings["language"] = PlayerSettings::Language();
    const GUISettings* panel = scene.FindObjectOfType<GUISettings>();
    settings["open"] = panel && panel->IsOpen();
    return settings;
}

}  // namespace

// What the keys and pads are on: the focused button, the piece they hold, the pulses asked.
void DumpKeys(nlohmann::ordered_json& doc, engine::Scene& scene) {
    FocusNavigator* navigator = scene.FindObjectOfType<FocusNavigator>();
    const std::string focused = navigator ? navigator->FocusedName() : std::string();
    doc["focus"] = focused.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(focused);
    doc["focusRing"] = navigator && navigator->keyboardMode() && !focused.empty();
    const KeyboardPlay* keys = scene.FindObjectOfType<KeyboardPlay>();
    if (keys && keys->chosenSlot() >= 0)
        doc["keyboardPiece"] = {{"slot", keys->chosenSlot()}, {"x", keys->cell().x}, {"y", keys->cell().y}};
    else
        doc["keyboardPiece"] = nullptr;
    const engine::Haptics& haptics = scene.haptics();
    doc["haptics"] = {{"on", PlayerSettings::Haptics()},
                      {"count", haptics.pulseCount()},
                      {"last", haptics.pulseCount() ? nlohmann::ordered_json{{"strength", haptics.lastPulse().strength},
                                                                             {"seconds", haptics.lastPulse().seconds}}
                                                    : nlohmann::ordered_json(nullptr)}};
}

// The scene is not used: the answer comes from the GameManager singleton. Without one, or in any
// state but Playing, it is false.
bool IsPlaying(engine::Scene& /*scene*/) {
    return GameManager::s_InstanceExists() && GameManager::Instance()->pState() == GameState::Playing;
}

nlohmann::ordered_json DumpState(engine::Scene& scene) {
    nlohmann::ordered_json doc;
    doc["state"] = nullptr;
    doc["version"] = kAppVersion;
    doc["commit"] = kAppCommit;
    doc["time"] = scene.time().timeSinceLevelLoad();
    DumpScreen(doc, scene);
    if (SoundManager::s_InstanceExists()) {
        const SoundManager* sound = SoundManager::Instance();
        doc["music"] = {{"on", sound->IsMusicOn()}, {"playing", sound->IsBackgroundPlaying()}};
    }
    doc["settings"] = DumpSettings(scene);
    doc["remoteConfig"] = DumpRemoteConfig();
    if (const IdleDecorations* idle = IdleDecorations::Find(scene))
        doc["idle"] = {{"untouchedSeconds", idle->untouchedSeconds()}, {"resting", idle->resting()}};
    if (GameManager::s_InstanceExists()) DumpGame(doc, *GameManager::Instance());
    DumpShare(doc, scene);
    // A replay being watched: how far it is played back, and why it stopped if it did.
    if (const ReplayPlayback* replay = scene.FindObjectOfType<ReplayPlayback>())
        doc["replay"] = {{"playing", replay->playing()},     {"move", replay->move()},
                         {"moves", replay->moves()},         {"done", replay->done()},
                         {"error", replay->error()},         {"challenge", replay->document().challenge},
                         {"score", replay->document().score}};
    // Today's challenge offered once the watched replay ended.
    if (const GUITodayOffer* offer = scene.FindObjectOfType<GUITodayOffer>()) doc["replay"]["offer"] = offer->showing();
    doc["ads"] = DumpAds(scene);
    DumpKeys(doc, scene);
    DumpTargets(doc, scene);
    return doc;
}

}  // namespace Quarn
