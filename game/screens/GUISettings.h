// GUISettings is the settings panel the pause popup opens: a switch each for sound, music,
// haptics, patterns on the cells and reduced motion, and a chooser of the language ("System",
// or one of the shipped languages under its own name). A tap stores the choice at once (sound
// and music through the sound manager, the rest through PlayerSettings) and the game follows
// it on the same frame. Close, or the back key, returns to the pause popup underneath.
//
// One per scene, on its own canvas above the pause popup; the pause popup and the back-key
// handler borrow it. The popup's object owns the rows and buttons; this borrows them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/BasePopup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Quarn {

class GUIToggle;

class GUISettings : public BasePopup {
public:
    static constexpr int kSortingOrder = 62;  // over the pause popup

    // The panel's switches, in the order of their rows.
    enum class Switch { Sound, Music, Haptics, Patterns, ReducedMotion };
    static constexpr int kSwitchCount = 5;
    // "sound", "music", "haptics", "patterns", "reducedMotion": the state document's keys and the
    // script's names.
    static std::string_view NameOf(Switch s);
    static std::optional<Switch> SwitchNamed(std::string_view name);
    // What the switch is now, and setting it (stored at once; a no-op when it already is).
    static bool IsOn(Switch s);
    static void Set(Switch s, bool on);

    // One switch's row: its caption and its toggle.
    struct Row {
        engine::Text* caption = nullptr;
        GUIToggle* toggle = nullptr;
    };
    std::array<Row, kSwitchCount> m_Rows{};
    // One entry of the language chooser: "" (the system's) or a shipped tag.
    struct LanguageEntry {
        std::string tag;
        engine::Image* face = nullptr;
        engine::Text* label = nullptr;
    };
    std::vector<LanguageEntry> m_Languages;
    engine::Text* m_Title = nullptr;
    engine::Text* m_LanguageCaption = nullptr;
    engine::Text* m_CloseLabel = nullptr;
    // Runs once the panel has closed, for the popup underneath to show what changed.
    Callback m_Closed;

    using BasePopup::Show;
    // Shows every switch and the chosen language as they are, then fades in.
    void Show(Callback onCompleted) override;
    // Flips the row's switch, with the click first.
    void PressedSwitch(Switch s);
    // Chooses the language: "" for the system's.
    void PressedLanguage(const std::string& tag);
    // Close and the back key: back to the pause popup.
    void Close();
    bool IsOpen() const;

    // Follows a change made elsewhere (a script, another screen) while the panel is up.
    void Update() override;

    static GUISettings* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    void Refresh(bool animate);

    uint64_t m_ShownVersion = 0;
    std::array<bool, kSwitchCount> m_ShownOn{};
};

}  // namespace Quarn
