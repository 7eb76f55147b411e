/*
 * Converts between screen pixels and world units through one shared scale, pixelsPerUnit, taking
 * the node's position as the point shown at the screen's centre; both conversions pass z through
 * unchanged.
 */
#include "engine/render/Camera.h"

#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

const Screen& Camera::screen() const { return const_cast<Scene&>(scene()).screen(); }

float Camera::aspect() const { return screen().aspect(); }

float Camera::pixelsPerUnit() const {
    // A 600 pixel high screen with size 10 gives 600 / 20 = 30; a size of zero or less gives 1
    // instead of dividing by zero.
    return orthographicSize <= 0 ? 1.0f : float(screen().height) / (2 * orthographicSize);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    const Screen& sc = screen();
    float ppu = pixelsPerUnit();
    Vec3 c = node().position();
    return {c.x + (s.x - float(sc.width) * 0.5f) / ppu, c.y + (s.y - float(sc.height) * 0.5f) / ppu, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    const Screen& sc = screen();
    float ppu = pixelsPerUnit();
    Vec3 c = node().position();
    return {(w.x - c.x) * ppu + float(sc.width) * 0.5f, (w.y - c.y) * ppu + float(sc.height) * 0.5f, w.z};
}

}  // namespace engine
