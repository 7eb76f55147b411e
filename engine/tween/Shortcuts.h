// Shortcuts make the everyday tweens of a node's transform in one call. Each reads its start
// when the tween starts (after any delay), writes through the node's own setters, and carries
// the node as its target, so destroying the node's object kills it silently. Rotation is about
// the view axis in degrees, counter-clockwise, tweened as a plain number: 0 to 360 is a full
// turn, 90 to 0 a quarter turn back, never a shortest-path wrap.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Node;
class TweenManager;

// World position.
Tween DOMove(TweenManager& tweens, Node& node, Vec3 end, float duration);
Tween DOMoveX(TweenManager& tweens, Node& node, float endX, float duration);
Tween DOMoveY(TweenManager& tweens, Node& node, float endY, float duration);

// Position relative to the parent.
Tween DOLocalMove(TweenManager& tweens, Node& node, Vec3 end, float duration);
Tween DOLocalMoveX(TweenManager& tweens, Node& node, float endX, float duration);
Tween DOLocalMoveY(TweenManager& tweens, Node& node, float endY, float duration);

// Local scale: uniform (all three axes to `end`), per vector, or one axis.
Tween DOScale(TweenManager& tweens, Node& node, float end, float duration);
Tween DOScale(TweenManager& tweens, Node& node, Vec3 end, float duration);
Tween DOScaleX(TweenManager& tweens, Node& node, float endX, float duration);
Tween DOScaleY(TweenManager& tweens, Node& node, float endY, float duration);

// Rotation in degrees: world and local.
Tween DORotate(TweenManager& tweens, Node& node, float endDegrees, float duration);
Tween DOLocalRotate(TweenManager& tweens, Node& node, float endDegrees, float duration);

// Shakes the local position around where it is when the shake starts, and returns it there.
// strength: the largest offset per axis; vibrato: shakes per second; randomness: degrees, 0 to
// 180, how far each shake may turn from exactly opposite to the last; fadeOut: shrinks to the end.
// A float strength is the same in x and y and leaves depth alone.
Tween DOShakePosition(TweenManager& tweens, Node& node, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakePosition(TweenManager& tweens, Node& node, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);

}  // namespace engine
