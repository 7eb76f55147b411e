/*
 * Polls the language version once a frame and, when it has moved, sends the scene's texts through
 * Tr again; the poll itself also lets Translate follow a changed setting in a frame where nothing
 * else asks for a text.
 */
#include "game/foundation/TextLanguage.h"

#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/Translate.h"

namespace Quarn {

TextLanguage* TextLanguage::Create(engine::Scene& scene) {
    return scene.CreateObject("TextLanguage")->AddComponent<TextLanguage>();
}

void TextLanguage::Start() {
    // Texts made before the catalogue was chosen (or set without Tr) read in it from the start.
    _version = Translate::Version();
    TranslateScene(sceneObject().scene());
}

void TextLanguage::LateUpdate() {
    const uint64_t version = Translate::Version();
    if (version == _version) return;
    _version = version;
    TranslateScene(sceneObject().scene());
}

int TextLanguage::TranslateScene(engine::Scene& scene) {
    int changed = 0;
    for (engine::Text* text : scene.FindObjectsOfType<engine::Text>(true)) {
        std::string source = text->sourceText();
        if (source.empty()) {
            auto found = Translate::SourceOf(text->text());
            if (!found) continue;
            source = std::move(*found);
        }
        const std::string translated = Tr(source);
        if (translated != text->text()) ++changed;
        // Set even when the words stay the same, so that the English is kept with the text:
        // SourceOf reaches back one language only.
        text->SetTranslation(source, translated);
    }
    return changed;
}

}  // namespace Quarn
