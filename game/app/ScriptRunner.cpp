/*
 * Plays a parsed script against a live scene, turning each command into input events or direct
 * calls and stepping frames so that the game can react. Time passes only through host.step(), and
 * waiting ends early once the host or the scene asks to stop. Numbers are read by index without a
 * check, so the commands must come from ParseScript. A failing command ends the run at once with a
 * message naming its line: status 1 for a file that could not be written, 2 when the game cannot
 * obey, 3 for a time-out.
 */
#include "game/app/ScriptRunner.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "game/ads/demo/DemoAdNetwork.h"
#include "game/app/TapTargets.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/foundation/PlayerSettings.h"
#include "game/match/DailyMode.h"
#include "game/match/GameManager.h"
#include "game/screens/GUISettings.h"
#include "game/supply/BlockSpawner.h"
#include "game/ui/GUIConsent.h"

namespace Quarn {

namespace {

using Kind = ScriptCommand::Kind;
// All pointer commands use this one finger, so a press, its moves and its release on separate
// lines make up one gesture.
constexpr int kFinger = engine::Input::kMouseFinger;
// 18 frames.
constexpr float kDefaultDragSeconds = 0.3f;
// 12 frames with the finger at rest before a drag lets go; place also waits this long before it
// measures where the piece hangs.
constexpr float kDragHoldSeconds = 0.2f;
// 900 frames, when until-playing names no time.
constexpr float kDefaultUntilSeconds = 15;

// Acts on the demo network's ad on screen; empty when done, else why it could not be.
std::string ActOnAd(const std::string& action) {
    Vantor::Ads::DemoAdNetwork* network = Vantor::Ads::DemoAdNetwork::Installed();
    if (!network) return "this run has no demo ad network (--ads demo)";
    if (!network->overlay()) return "no ad is shown";
    if (action == "close") return network->Close() ? "" : "the ad's close button is not shown yet";
    if (action == "skip") return network->Skip() ? "" : "no rewarded video is playing";
    // The parser lets only close, skip and finish through, so what is left here is finish.
    return network->Finish() ? "" : "the ad shown is not a rewarded video";
}

// Answers only while the screen is open; otherwise it returns the reason and leaves the game as it
// was.
std::string AnswerConsent(engine::Scene& scene, bool yes) {
    GUIConsent* consent = scene.FindObjectOfType<GUIConsent>();
    if (!consent || !consent->IsOpen()) return "the consent screen is not open";
    consent->Answer(yes);
    return "";
}

// Starts or leaves the daily challenge; empty when done, else why it could not be.
std::string ActOnDaily(engine::Scene& scene, const std::string& what) {
    GameManager* gm = scene.FindObjectOfType<GameManager>();
    if (!gm) return "there is no match";
    if (what == "leave") return gm->LeaveDaily() ? "" : "no daily is played, or a piece is being placed";
    // More than 5 characters means that a day follows: in "play 2024-03-05" it starts at index 5,
    // just past the space. A bare "play" has 4 and takes the game's own today.
    const auto day = what.size() > 5 ? DailyChallenge::ParseDate(what.substr(5)) : gm->daily().Today();
    // day is tested before it is used, so a date that does not parse ends in the same message as a
    // refused start.
    return day && gm->PlayDaily(*day) ? "" : "the daily cannot start now (see the log)";
}

// "NAME on|off" or "language TAG|system", checked by the parser.
void ApplySetting(const std::string& what) {
    const size_t space = what.find(' ');
    const std::string name = what.substr(0, space), value = what.substr(space + 1);
    // An empty tag stands for the system's language.
    if (name == "language") return PlayerSettings::SetLanguage(value == "system" ? "" : value);
    if (auto which = GUISettings::SwitchNamed(name)) GUISettings::Set(*which, value == "on");
}

// Rounds to the nearest frame instead of cutting off: 0.7 as a float is slightly too small and
// gives 41.9999993, which must become 42. Times under half a frame, such as 0.005 s, give 0
// frames. The parser's limit of 3600 s keeps the result at 216000 or less.
int FramesFor(float seconds) { return int(std::lround(double(seconds) * 60.0)); }

// Uses the camera as it is at the call, so callers convert again for each event instead of keeping
// a screen point while frames run.
engine::Vec2 ToScreen(engine::Scene& scene, float x, float y) {
    if (engine::Camera* cam = scene.mainCamera()) return cam->WorldToScreenPoint({x, y, 0}).xy();
    // No camera yet: treat the world as centred pixels.
    return {x + float(scene.screen().width) * 0.5f, y + float(scene.screen().height) * 0.5f};
}

}  // namespace

// The host has to provide step, screenshot and dump, which are called untested; stopRequested,
// isPlaying and resize may be left empty.
ScriptOutcome RunScript(engine::Scene& scene, const std::vector<ScriptCommand>& commands, ScriptHost& host,
                        const std::string& fileName) {
    // The game may close itself too (its quit button).
    auto stopped = [&] { return (host.stopRequested && *host.stopRequested) || scene.quitRequested(); };
    // Looks for a stop before each frame, so a long wait ends on the frame after the game quits; 0
    // runs nothing.
    auto steps = [&](int n) {
        for (int i = 0; i < n && !stopped(); ++i) host.step();
    };
    engine::Input& input = scene.input();
    // Down and up fall in different frames, so the game sees the finger held for one frame. The
    // last step lets it handle the release before the next command.
    auto tap = [&](engine::Vec2 screen) {
        input.PointerDown(kFinger, screen);
        steps(1);
        input.PointerUp(kFinger, screen);
        steps(1);
    };
    for (const ScriptCommand& c : commands) {
        if (stopped()) break;
        const auto& n = c.numbers;
        switch (c.kind) {
            case Kind::Wait:
                steps(FramesFor(n[0]));
                break;
            case Kind::Frames:
                // The cast loses nothing, as the parser accepts whole numbers only.
                steps(int(n[0]));
                break;
            case Kind::UntilPlaying: {
                int limit = FramesFor(n.empty() ? kDefaultUntilSeconds : n[0]);
                int waited = 0;
                // Play is tested before the first step, so a game already playing costs no frame.
                // Without an isPlaying callback this waits out the limit.
                while (!(host.isPlaying && host.isPlaying()) && waited < limit && !stopped()) {
                    host.step();
                    ++waited;
                }
                // Asked again because play may have begun in the very last frame allowed. A stop
                // while waiting is not a time-out and ends the script quietly.
                if (!(host.isPlaying && host.isPlaying()) && !stopped())
                    return {3, fileName + ":" + std::to_string(c.line) + ": until-playing timed out"};
                break;
            }
            // Press, move and release run no frame themselves: the script sets the pace with wait
            // or frames between them.
            case Kind::Press:
                input.PointerDown(kFinger, ToScreen(scene, n[0], n[1]));
                break;
            case Kind::Move:
                input.PointerMove(kFinger, ToScreen(scene, n[0], n[1]));
                break;
            case Kind::Release:
                input.PointerUp(kFinger, ToScreen(scene, n[0], n[1]));
                break;
            case Kind::Tap:
                tap(ToScreen(scene, n[0], n[1]));
                break;
            case Kind::TapTarget: {
                // Collected anew for each command, so the choice is made from what the scene shows
                // now. The error below tells a missing name from a target that is there but not
                // interactive.
                const std::vector<TapTarget> targets = FindTapTargets(scene);
                const TapTarget* target = ChooseTapTarget(targets, c.path);
                if (!target || !target->interactive)
                    return {2, fileName + ":" + std::to_string(c.line) + ": tap-target '" + c.path + "' " +
                                   (target ? "cannot be tapped now" : "is not there")};
                tap(target->screen);
                break;
            }
            case Kind::Drag: {
                // At least one frame, since the loop divides by this count: a drag of 0 seconds
                // jumps to its end in a single move.
                int moveFrames = std::max(1, FramesFor(n.size() > 4 ? n[4] : kDefaultDragSeconds));
                input.PointerDown(kFinger, ToScreen(scene, n[0], n[1]));
                steps(1);
                for (int i = 1; i <= moveFrames; ++i) {
                    // Starts at 1 because the press already stands at the start point. With 18
                    // frames the first move covers 1/18 of the way and the last one has t = 1.
                    float t = float(i) / float(moveFrames);
                    input.PointerMove(kFinger, ToScreen(scene, n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t));
                    steps(1);
                }
                steps(FramesFor(kDragHoldSeconds));
                input.PointerUp(kFinger, ToScreen(scene, n[2], n[3]));
                steps(1);
                break;
            }
            // Focus and pause changes go straight to the scene and run no frame.
            case Kind::FocusLost:
                scene.Focus(false);
                break;
            case Kind::FocusGained:
                scene.Focus(true);
                break;
            case Kind::Pause:
                scene.Pause(true);
                break;
            case Kind::Resume:
                scene.Pause(false);
                break;
            case Kind::Screenshot:
                if (!host.screenshot(c.path))
                    return {1, fileName + ":" + std::to_string(c.line) + ": could not write " + c.path};
                break;
            case Kind::Dump:
                if (!host.dump(c.path))
                    return {1, fileName + ":" + std::to_string(c.line) + ": could not write " + c.path};
                break;
            case Kind::Back:
                input.PressBack();
                steps(1);
                break;
            case Kind::Resize:
                // One frame, so the view has been fitted again when the next command looks.
                if (host.resize) host.resize(int(n[0]), int(n[1]));
                // A host without resize ignores the size but still spends the frame, so the timing
                // of a script stays the same.
                steps(1);
                break;
            case Kind::Ad:
            case Kind::Consent: {
                const std::string error = c.kind == Kind::Ad ? ActOnAd(c.path) : AnswerConsent(scene, c.path == "yes");
                if (!error.empty())
                    return {2, fileName + ":" + std::to_string(c.line) + ": " +
                                   (c.kind == Kind::Ad ? "ad " : "consent ") + c.path + ": " + error};
                // Runs only after a success, giving the game a frame to act on the closed ad or
                // the answer.
                steps(1);
                break;
            }
            case Kind::Daily: {
                const std::string error = ActOnDaily(scene, c.path);
                if (!error.empty())
                    return {2, fileName + ":" + std::to_string(c.line) + ": daily " + c.path + ": " + error};
                steps(2);
                break;
            }
            case Kind::Place: {
                // The finger takes the piece, carries it over the board and, once it is held,
                // moves so that its cell 0 lies over the centre of the board cell: then lets go.
                GameManager* gm = scene.FindObjectOfType<GameManager>();
                const int slot = int(n[0]);
                BlockSpawner* spawner = gm ? gm->spawner() : nullptr;
                Block* block = spawner ? spawner->GetBlock(slot) : nullptr;
                // A block proves that gm and spawner exist too, so board() can be asked here. The
                // last test guards the index into spawningPositions below.
                if (!block || !gm->board() || size_t(slot) >= spawner->spawningPositions().size())
                    return {2, fileName + ":" + std::to_string(c.line) + ": place: slot " + std::to_string(slot) +
                                   " holds no piece"};
                const engine::Vec3 from = spawner->spawningPositions()[size_t(slot)]->position();
                const engine::Vec3 cell = gm->board()->GetWorldPositionByGridIndex(int(n[1]), int(n[2]));
                // A first aim, kLift below the cell, for a piece that is carried above the finger.
                // What is still off is corrected once the piece hangs there.
                engine::Vec3 finger = cell - engine::Vec3{0, Block::kLift, 0};
                input.PointerDown(kFinger, ToScreen(scene, from.x, from.y));
                steps(1);
                // Six frames carry the finger from the slot to the first aim, which it reaches at
                // t = 1.
                for (int i = 1; i <= 6; ++i) {
                    const float t = float(i) / 6;
                    input.PointerMove(
                        kFinger, ToScreen(scene, from.x + (finger.x - from.x) * t, from.y + (finger.y - from.y) * t));
                    steps(1);
                }
                steps(FramesFor(kDragHoldSeconds));
                if (!block->elementTransforms().empty()) {
                    // Moves the finger by the distance that cell 0 is still off: if the cell is at
                    // x 3 and the element at 2.5, the finger goes 0.5 to the right. This must
                    // follow the hold above, as a piece still moving would give a wrong distance.
                    finger = finger + (cell - block->elementTransforms().front()->position());
                    input.PointerMove(kFinger, ToScreen(scene, finger.x, finger.y));
                    steps(FramesFor(kDragHoldSeconds));
                }
                // Releases where the finger last was; another point would shift the piece just
                // before it drops.
                input.PointerUp(kFinger, ToScreen(scene, finger.x, finger.y));
                steps(1);
                break;
            }
            case Kind::Key: {
                const auto key = engine::Key(int(n[0]));
                const auto mods = uint8_t(n[1]);
                // As the window does: the quit chord asks to close, the rest go to the game.
                if (engine::IsQuitChord(key, mods))
                    scene.RequestQuit();
                else
                    input.KeyDown(key, mods);
                steps(1);
                break;
            }
            case Kind::Pad: {
                const int code = int(n[0]);
                // Codes from 100 up are stick ways: 102 gives index 2 in kWays, which is up. The
                // table's order has to match the names in the parser.
                if (code >= ScriptCommand::kStick) {
                    // Pushed for one frame, then let go: one step that way.
                    static constexpr engine::Vec2 kWays[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
                    input.SetStick(kWays[code - ScriptCommand::kStick]);
                    steps(1);
                    // Centres the stick, and the shared step below runs a frame that way, so two
                    // pushes in the same direction stay two.
                    input.SetStick({});
                } else {
                    input.PadDown(engine::PadButton(code));
                }
                steps(1);
                break;
            }
            case Kind::Setting:
                ApplySetting(c.path);
                steps(1);
                break;
            case Kind::Quit:
                // Ends the script at once, leaving later commands unread and running no further
                // frame; the outcome is the same as reaching the end.
                return {};
        }
    }
    // Also reached when a stop broke off the loop, so a game that closes itself midway does not
    // count as a failure.
    return {};
}

}  // namespace Quarn
