// Camera is the orthographic view of the world: centred on its node's position, showing
// orthographicSize world units above and below the centre, and as much across as the screen's
// aspect allows. It maps screen pixels (origin bottom left) to world points and back.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct Screen;

class Camera : public Component {
public:
    float orthographicSize = 10;
    Color backgroundColor = Color::Hex(0x1d2540);

    float aspect() const;  // width / height of the screen
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Pixels per world unit on the current screen.
    float pixelsPerUnit() const;
    float viewWidth() const { return orthographicSize * 2 * aspect(); }

private:
    const Screen& screen() const;
};

}  // namespace engine
