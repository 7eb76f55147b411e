// RemoteConfigValue is one remote value as the remote configuration service hands it out:
// always held as text (the way the services send it), read as a number, a boolean or a text.
// A key the remote side does not define reads as 0, false and the empty text.
#pragma once

#include <string>
#include <string_view>

namespace Quarn {

class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    explicit RemoteConfigValue(std::string text) : text_(std::move(text)), present_(true) {}

    // The text as a decimal number; 0 when it is none.
    double DoubleValue() const;
    // True for "1", "true", "t", "yes", "y" and "on" in any case; false for anything else.
    bool BooleanValue() const;
    const std::string& StringValue() const { return text_; }
    bool present() const { return present_; }

private:
    std::string text_;
    bool present_ = false;
};

}  // namespace Quarn
