// GraphicRaycaster, on a canvas's object, lets the EventSystem hit that canvas's graphics;
// a canvas without an enabled raycaster is seen but never touched.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class GraphicRaycaster : public Component {};

}  // namespace engine
