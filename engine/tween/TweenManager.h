// STUB: placeholder until the tween package lands (the tween engineer replaces this file).
#pragma once

namespace engine {

class TweenManager {
public:
    void Update(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    int KillTarget(const void* /*target*/, bool /*complete*/ = false) { return 0; }
    void KillAll() {}
};

}  // namespace engine
