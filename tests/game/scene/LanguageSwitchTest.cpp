// A change of language mid-match: the texts on screen read in the new language on the next
// frame, drawn with faces that hold every letter, and the match goes on where it was.
#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "engine/render/Font.h"
#include "engine/render/Text.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/Translate.h"
#include "game/scene/GamePlayWorld.h"
#include "game/tutorial/TutorialCaption.h"

namespace Quarn {
namespace {

using testing_support::GamePlayWorld;
using testing_support::ScopedEnvironment;

// Compares the whole string, so a label is found only while it shows exactly this text; null when
// none does. The `false` leaves inactive objects out.
engine::Text* ShownText(engine::Scene& scene, const std::string& text) {
    for (engine::Text* t : scene.FindObjectsOfType<engine::Text>(false))
        if (t->text() == text) return t;
    return nullptr;
}

// The code points of `text` the text's face cannot draw.
std::string MissingLetters(const engine::Text& text) {
    std::string missing;
    auto font = text.font();
    for (size_t i = 0; i < text.text().size();) {
        const size_t start = i;
        // NextCodepoint moves `i` past the character it reads, so the loop has no step of its own.
        // `start` keeps the first byte: for "П", two bytes in UTF-8, `i` goes from 0 to 2 and
        // substr(0, 2) copies the letter whole.
        const uint32_t cp = engine::NextCodepoint(text.text(), i);
        // A line break is never drawn, so a face without a glyph for it is not lacking a letter.
        if (cp != '\n' && !font->HasGlyph(cp)) missing += text.text().substr(start, i - start);
    }
    return missing;
}

class LanguageSwitch : public testing::Test {
protected:
    // Members are built before this body runs, so Reset already happens under the variables set by
    // `env`.
    LanguageSwitch() {
        Translate::SetRunLanguage("");
        Translate::Reset();
    }
    // The body runs before `env` is destroyed, and the language state is static, so it is cleared
    // here to keep it from reaching the next test.
    ~LanguageSwitch() override {
        Translate::SetRunLanguage("");
        Translate::Reset();
    }
    ScopedEnvironment env{{"QUARN_BUILT_RESOURCES", QUARN_TEST_BUILT_RESOURCES},
                          {"LANGUAGE", nullptr},
                          {"LC_ALL", nullptr},
                          {"LC_MESSAGES", nullptr},
                          {"LANG", "C.UTF-8"}};
    engine::MemoryPreferenceStore store;
};

TEST_F(LanguageSwitch, TextsOnScreenFollowTheChoiceAtOnceMidMatch) {
    // The store is empty, so the tutorial runs and its caption is there to be found.
    GamePlayWorld world(store);
    ASSERT_GT(world.StepUntilPlaying(), 0);
    world.w.Step(30);
    engine::Scene& scene = world.w.scene;
    // The pointer is kept because the lookup goes by the English text, which the first switch
    // replaces.
    engine::Text* caption = ShownText(scene, TutorialCaption::kDragCaption);
    ASSERT_NE(caption, nullptr) << "the first move's caption is on screen";
    const auto state = world.gm()->pState();

    struct Step {
        const char* language;
        const char* caption;
    };
    for (const Step& step :
         {Step{"ja", "光っているマスにピースをドラッグしよう"}, Step{"ru", "Перетащите фигуру на светящиеся клетки"},
          Step{"de", "Zieh das Teil auf die leuchtenden Felder"}, Step{"", TutorialCaption::kDragCaption}}) {
        PlayerSettings::SetLanguage(step.language);
        world.w.Step();
        EXPECT_EQ(caption->text(), step.caption) << step.language;
        // The right string alone does not prove that it can be drawn, so the face is asked for
        // each letter as well.
        EXPECT_EQ(MissingLetters(*caption), "") << step.language;
    }
    EXPECT_EQ(world.gm()->pState(), state);
    // The last choice was "", which leaves the language to the environment; LANG=C.UTF-8 names
    // none, hence English.
    EXPECT_EQ(Translate::LanguageInUse(), "en");
}

}  // namespace
}  // namespace Quarn
