// HoldList<T> is a value that several owners set for their own reasons, derived from scoped
// holds instead of one field each writer overwrites and someone must remember to put back. An
// owner takes a hold for its reason (Take) and keeps the token; the value is the newest live
// hold's, or the list's idle value when nothing is held. Dropping a token (its owner's scope
// ends, or the owner is destroyed) releases that hold alone, and the value falls back to what
// the others hold, in the order they were taken.
//
// The list is owned by whoever publishes the value (the clock for its time scale, the game
// manager for its screen type); tokens may outlive it and then release nothing. A moment that
// ends a whole kind of reason at once (the app coming back ends every reason it left for)
// releases holds by value; their tokens turn empty. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace hold_detail {
// What a token releases through, whatever the value's type.
class Registry {
public:
    virtual ~Registry() = default;
    virtual void Release(uint64_t id) = 0;
    virtual bool Holds(uint64_t id) const = 0;
};
}  // namespace hold_detail

// One live hold. Move-only; destroying or resetting it releases the hold.
class [[nodiscard]] HoldToken {
public:
    HoldToken() = default;
    HoldToken(std::weak_ptr<hold_detail::Registry> registry, uint64_t id) : registry_(std::move(registry)), id_(id) {}
    HoldToken(HoldToken&& other) noexcept;
    HoldToken& operator=(HoldToken&& other) noexcept;
    HoldToken(const HoldToken&) = delete;
    HoldToken& operator=(const HoldToken&) = delete;
    ~HoldToken() { Release(); }

    // Releases the hold now (nothing if already released).
    void Release();
    // Whether the hold still counts: taken, not released, not ended by its list.
    bool held() const;

private:
    std::weak_ptr<hold_detail::Registry> registry_;
    uint64_t id_ = 0;
};

template <class T>
class HoldList {
public:
    explicit HoldList(T idle = T{}) : idle_(std::move(idle)), state_(std::make_shared<State>()) {}
    HoldList(const HoldList&) = delete;
    HoldList& operator=(const HoldList&) = delete;

    // Holds `value` for `reason` until the token goes.
    [[nodiscard]] HoldToken Take(std::string reason, T value) {
        const uint64_t id = ++state_->lastId;
        state_->entries.push_back({id, std::move(reason), std::move(value)});
        return HoldToken(state_, id);
    }

    // The newest live hold's value; the idle value when nothing is held.
    const T& value() const { return state_->entries.empty() ? idle_ : state_->entries.back().value; }
    const T& idle() const { return idle_; }
    bool held() const { return !state_->entries.empty(); }
    size_t size() const { return state_->entries.size(); }
    // The reasons held, oldest first (for logs and read-outs).
    std::vector<std::string> reasons() const {
        std::vector<std::string> out;
        for (const auto& e : state_->entries) out.push_back(e.reason);
        return out;
    }

    // Ends every hold whose value `ends` accepts; their tokens turn empty.
    template <class Pred>
    void ReleaseWhere(Pred ends) {
        std::erase_if(state_->entries, [&](const Entry& e) { return ends(e.value); });
    }
    void ReleaseAll() { state_->entries.clear(); }

private:
    struct Entry {
        uint64_t id;
        std::string reason;
        T value;
    };
    struct State final : hold_detail::Registry {
        std::vector<Entry> entries;
        uint64_t lastId = 0;
        void Release(uint64_t id) override {
            std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
        }
        bool Holds(uint64_t id) const override {
            for (const Entry& e : entries)
                if (e.id == id) return true;
            return false;
        }
    };

    T idle_;
    std::shared_ptr<State> state_;
};

}  // namespace engine
