/*
 * Keeps each hold tied to a single token: moving empties the source, and a token whose registry is
 * gone releases nothing.
 */
#include "engine/core/HoldList.h"

namespace engine {

HoldToken::HoldToken(HoldToken&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {
    other.registry_.reset();
}

HoldToken& HoldToken::operator=(HoldToken&& other) noexcept {
    if (this == &other) return *this;
    // Without this, the hold already kept here would have no token left to release it.
    Release();
    registry_ = std::move(other.registry_);
    other.registry_.reset();
    id_ = std::exchange(other.id_, 0);
    return *this;
}

void HoldToken::Release() {
    if (auto registry = registry_.lock()) registry->Release(id_);
    registry_.reset();
    id_ = 0;
}

bool HoldToken::held() const {
    auto registry = registry_.lock();
    return registry && registry->Holds(id_);
}

}  // namespace engine
