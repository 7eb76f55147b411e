// Every text the GamePlay scene shows is one the translators have: each label of every screen
// (shown or still hidden, the demo ads' and the consent screen's too), as the scene builds it
// and once the tutorial, the calendar and the booster prompt have shown their texts, matches a
// text of resources/locale/quarn.pot, the template scripts/update-po.sh extracts from the Tr
// calls. A label written without Tr is in no catalogue, so it fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GamePlayWorld.h"
#include "engine/render/Text.h"
#include "engine/resources/TextResources.h"
#include "game/ads/demo/DemoAdNetwork.h"
#include "game/foundation/Translate.h"
#include "game/screens/GUIBoosterPrompt.h"
#include "game/screens/GUIDaily.h"
#include "game/tutorial/TutorialCaption.h"

namespace {

// The template's English texts (msgid and msgid_plural), joined across continued lines.
std::vector<std::string> TemplateTexts() {
    std::ifstream in(std::string(engine::TextResources::DefaultFolder()) + "/locale/quarn.pot");
    std::vector<std::string> texts;
    std::string line, *current = nullptr;
    const std::regex keyword(R"re(^(msgid|msgid_plural|msgctxt|msgstr\S*) "(.*)"$)re");
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, keyword)) {
            current = nullptr;
            if (m[1] == "msgid" || m[1] == "msgid_plural") {
                texts.push_back(m[2]);
                current = &texts.back();
            }
        } else if (current && line.size() >= 2 && line.front() == '"') {
            *current += line.substr(1, line.size() - 2);
        }
    }
    std::erase(texts, std::string());
    for (std::string& t : texts) t = std::regex_replace(t, std::regex(R"(\\")"), "\"");
    return texts;
}

// A template text as a pattern: a number's or a date's {placeholder} stands for one, a month
// for a word in capitals, any other (a file's place, a note) for whatever the game fills in.
std::regex PatternOf(const std::string& text) {
    std::string p = std::regex_replace(text, std::regex(R"([.^$|()\[\]*+?\\])"), R"(\$&)");
    p = std::regex_replace(p, std::regex(R"(\{(n|score|best|year)\})"), "[0-9]+");
    p = std::regex_replace(p, std::regex(R"(\{date\})"), "[0-9]{4}-[0-9]{2}-[0-9]{2}");
    p = std::regex_replace(p, std::regex(R"(\{month\})"), "[A-Z]+");
    return std::regex(std::regex_replace(p, std::regex(R"(\{[a-z]+\})"), ".+"));
}

// What a label says, without what is not a sentence (numbers, a value set in colour, the game's
// own name, the chest's "x3", the QA row's "V1") and without its closing dots (the waiting
// screen counts them after its word).
std::string Wording(std::string text) {
    text = std::regex_replace(text, std::regex(R"(<color=[^>]*>[^<]*</color>)"), "");  // a value in colour
    text = std::regex_replace(text, std::regex(R"(^\s+|\s+$)"), "");
    if (std::regex_match(text, std::regex(R"([0-9\s+\-.,:x✕<>]*|V[0-9]|Quarn Blocks)"))) return {};
    return std::regex_replace(text, std::regex(R"(\.{1,3}$)"), "");
}

// Each language is offered under its own name (or its tag), the same in every language.
bool LanguageName(const std::string& wording) {
    for (const Quarn::ShippedLanguage& l : Quarn::ShippedLanguages())
        if (wording == l.name || wording == l.tag) return true;
    return false;
}

// The demo ad network in force (so the scene has its ad screen and the consent screen), each
// format loaded on the next frame.
struct DemoAds {
    DemoAds() : network(Immediate(), 3) { previous = Vantor::Ads::DemoAdNetwork::Install(&network); }
    ~DemoAds() { Vantor::Ads::DemoAdNetwork::Install(previous); }
    static Vantor::Ads::DemoAdSettings Immediate() {
        Vantor::Ads::DemoAdSettings s;
        for (auto& f : s.formats) f.loadSeconds = 0;
        return s;
    }
    Vantor::Ads::DemoAdNetwork network;
    Vantor::Ads::DemoAdNetwork* previous = nullptr;
};

template <class T>
T* Find(engine::Scene& scene) {
    const std::vector<T*> all = scene.FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
}

class PlayerTexts : public testing::Test {
protected:
    engine::MemoryPreferenceStore store;  // a first launch: the tutorial teaches
    struct ConsentGiven {                 // so the consent screen waits hidden
        explicit ConsentGiven(engine::PreferenceStore& s) { s.SetInt(Quarn::Consts::PREFS_ADS_CONSENT, 1); }
    } consent{store};
    DemoAds ads;
    testing_support::GamePlayWorld world{store};

    // The labels' wordings that no template text matches.
    std::set<std::string> Unknown() {
        static const std::vector<std::string> texts = TemplateTexts();
        std::vector<std::regex> patterns;
        for (const std::string& t : texts)
            patterns.push_back(PatternOf(std::regex_replace(t, std::regex(R"(\.{1,3}$)"), "")));
        std::set<std::string> unknown;
        for (engine::Text* label : world.w.scene.FindObjectsOfType<engine::Text>(true)) {
            const std::string wording = Wording(label->text());
            if (wording.empty() || LanguageName(wording)) continue;
            bool found = false;
            for (const std::regex& p : patterns) found = found || std::regex_match(wording, p);
            if (!found) unknown.insert(wording);
        }
        return unknown;
    }
};

TEST_F(PlayerTexts, EveryLabelOfEveryScreenIsInTheTemplate) {
    ASSERT_FALSE(TemplateTexts().empty()) << "resources/locale/quarn.pot is missing or empty";
    // Past the loading screen into the tutorial's first step.
    auto captionShown = [this] {
        auto* caption = Find<Quarn::TutorialCaption>(world.w.scene);
        return caption && !caption->caption().empty();
    };
    for (int i = 0; i < 60 * 15 && !captionShown(); ++i) world.w.Step();
    ASSERT_TRUE(captionShown()) << "the tutorial never showed its caption";
    std::set<std::string> unknown = Unknown();

    auto* daily = Find<Quarn::GUIDaily>(world.w.scene);
    auto* prompt = Find<Quarn::GUIBoosterPrompt>(world.w.scene);
    ASSERT_TRUE(daily && prompt);
    daily->Show(nullptr);
    prompt->Show(false, true, nullptr);
    world.w.Step();
    unknown.merge(Unknown());
    EXPECT_EQ(unknown, std::set<std::string>{}) << "labels not written through Tr";
}

}  // namespace
