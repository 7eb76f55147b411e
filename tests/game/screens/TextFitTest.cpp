// The fit test: in every shipped language, every text of the real screens sits in its box and
// every letter has a glyph. One world per language walks the play screen, its popups and the
// screens that set their texts when they open (continue, booster prompt, rating, quit,
// consent, a toast, every tutorial caption); a text that does not fit even at its smallest scale (so it is cut short),
// a UI text that spills out of its box, a world text wider than the view, or a letter drawn as the missing-glyph box
// fails, naming the language, the object and the text.
#include <gtest/gtest.h>

#include <sstream>

#include "CaseName.h"
#include "ScopedEnvironment.h"
#include "engine/render/Font.h"
#include "engine/render/Text.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Translate.h"
#include "game/scene/GamePlayWorld.h"
#include "game/screens/GUIBoosterPrompt.h"
#include "game/screens/GUIContinue.h"
#include "game/screens/GUIQuit.h"
#include "game/screens/GUIRating.h"
#include "game/screens/GUIToast.h"
#include "game/tutorial/TutorialCaption.h"
#include "game/ui/GUIConsent.h"

namespace Quarn {
namespace {

using testing_support::GamePlayWorld;
using testing_support::ScopedEnvironment;

struct LanguageCase {
    std::string name;  // gtest-safe
    std::string tag;
    const char* builtResources = nullptr;  // null: the game's own catalogues and faces
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

std::vector<LanguageCase> AllLanguages() {
    std::vector<LanguageCase> cases;
    for (const ShippedLanguage& l : ShippedLanguages()) {
        std::string name(l.tag);
        for (char& c : name)
            if (c == '-') c = '_';
        cases.push_back({name, std::string(l.tag)});
    }
    return cases;
}

// The tests' own catalogues (tests/game/foundation/locale), long German words among them.
std::vector<LanguageCase> TestCatalogues() {
    return {{"ja", "ja", QUARN_TEST_BUILT_RESOURCES},
            {"de", "de", QUARN_TEST_BUILT_RESOURCES},
            {"ru", "ru", QUARN_TEST_BUILT_RESOURCES}};
}

std::string PathOf(const engine::SceneObject& object) {
    std::string path = object.name();
    for (const engine::Node* n = object.node().parent(); n; n = n->parent())
        path = n->sceneObject()->name() + "/" + path;
    return path;
}

// What is wrong with each text of the scene, one line each; returns how many texts it saw.
int Inspect(engine::Scene& scene, const std::string& when, std::vector<std::string>& faults) {
    int seen = 0;
    const engine::Camera* camera = scene.mainCamera();
    const float halfView = camera ? camera->viewWidth() / 2 : 0;
    for (engine::Text* text : scene.FindObjectsOfType<engine::Text>(true)) {
        if (text->text().empty() || !text->enabled()) continue;  // a switched-off label is never drawn
        ++seen;
        const engine::Text::Fit fit = text->fit();
        std::string fault;
        if (fit.missingGlyphs > 0) fault = std::to_string(fit.missingGlyphs) + " letters have no glyph";
        if (fit.ellipsized) fault = "cut short at " + std::to_string(fit.scale) + " of its size";
        if (fit.overflows) fault = "spills out of its box";
        const bool boxed = text->sceneObject().GetComponent<engine::RectTransform>() != nullptr;
        if (!boxed && camera && text->sceneObject().activeInHierarchy()) {
            const float scale = text->node().lossyScale().x;
            const float half = fit.size.x * scale / 2, x = text->node().position().x;
            if (x - half < -halfView || x + half > halfView) fault = "is wider than the view";
        }
        if (fault.empty()) continue;
        std::ostringstream line;
        line << when << ": " << PathOf(text->sceneObject()) << " \"" << text->text() << "\" " << fault;
        faults.push_back(line.str());
    }
    return seen;
}

class TextFit : public testing::TestWithParam<LanguageCase> {
protected:
    TextFit() : env({{"QUARN_BUILT_RESOURCES", GetParam().builtResources}}) {
        Translate::Reset();
        Translate::SetRunLanguage(GetParam().tag);
    }
    ~TextFit() override {
        Translate::SetRunLanguage("");
        Translate::Reset();
    }
    ScopedEnvironment env;
    engine::MemoryPreferenceStore store;
};

TEST_P(TextFit, EveryTextOfEveryScreenFitsItsBoxWithEveryGlyph) {
    GamePlayWorld world(store);
    ASSERT_GT(world.StepUntilPlaying(), 0);
    world.w.Step(20);
    ASSERT_EQ(Translate::LanguageInUse(), GetParam().tag);
    engine::Scene& scene = world.w.scene;
    std::vector<std::string> faults;
    EXPECT_GT(Inspect(scene, "play (tutorial)", faults), 30) << "the walk sees the screens' texts";

    // The screens that set their texts as they open, one after another.
    auto open = [&](const char* name, auto&& show) {
        show();
        world.w.Step(40);
        Inspect(scene, name, faults);
    };
    if (auto* prompt = scene.FindObjectOfType<GUIBoosterPrompt>(true))
        open("booster prompt", [&] { prompt->Show(true, true, {}); });
    if (auto* offer = scene.FindObjectOfType<GUIContinue>(true)) open("continue", [&] { offer->Show(1234, {}); });
    if (auto* rating = scene.FindObjectOfType<GUIRating>(true))
        open("rating", [&] { rating->Show(GUIRating::Type::FromGameOver); });
    if (auto* quit = scene.FindObjectOfType<GUIQuit>(true)) open("quit", [&] { quit->Show(); });
    if (auto* consent = scene.FindObjectOfType<GUIConsent>(true)) open("consent", [&] { consent->OpenToChange(); });
    if (auto* toast = scene.FindObjectOfType<GUIToast>(true))
        open("toast", [&] { toast->Show(Tr("Could not share the card")); });
    // Every caption of the tutorial where the first one stands.
    if (auto* caption = scene.FindObjectOfType<TutorialCaption>(true)) {
        const engine::Vec3 at = caption->node().position();
        for (const char* words : {TutorialCaption::kRowAndColumnCaption, TutorialCaption::kRotateCaption})
            open(words, [&] { caption->Show(Tr(words), at); });
        open(TutorialCaption::kReadyCaption, [&] { caption->ShowReady(at); });
    }
    std::string report;
    for (const std::string& fault : faults) report += fault + "\n";
    EXPECT_TRUE(faults.empty()) << GetParam().tag << ":\n" << report;
}

INSTANTIATE_TEST_SUITE_P(Shipped, TextFit, testing::ValuesIn(AllLanguages()), testing_support::CaseName());
INSTANTIATE_TEST_SUITE_P(TestCatalogues, TextFit, testing::ValuesIn(TestCatalogues()), testing_support::CaseName());

}  // namespace
}  // namespace Quarn
