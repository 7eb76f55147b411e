// TextLanguage keeps the texts on screen in the language in use: when the language changes
// (Translate::Version), it translates every text of the scene again from its English, found
// through the text's kept source or Translate::SourceOf, so a change in the settings applies at
// once, mid-match. Texts that show numbers or names are set again by their owners. One per
// scene, made by the scene builder; it runs after the frame's updates, before the render.
#pragma once

#include <cstdint>

#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Scene;
}

namespace Quarn {

class TextLanguage : public BaseBehaviour {
public:
    static TextLanguage* Create(engine::Scene& scene);

    void Start() override;
    void LateUpdate() override;

    // Translates every text of the scene into the language in use; returns how many changed.
    static int TranslateScene(engine::Scene& scene);

private:
    uint64_t _version = 0;
};

}  // namespace Quarn
