// ScopedSettings installs the shipped settings (resources/settings.json, read by the game's
// own loader) for the length of a test, and puts the previous ones back.
#pragma once

#include <gtest/gtest.h>

#include "game/services/GameSettings.h"

namespace testing_support {

class ScopedSettings {
public:
    ScopedSettings() {
        Quarn::SettingsResult shipped = Quarn::LoadSettingsFile(Quarn::ShippedSettingsFile());
        EXPECT_TRUE(shipped.ok()) << shipped.error;
        previous_ = Quarn::InstallSettings(std::move(shipped.settings));
    }
    ~ScopedSettings() { Quarn::InstallSettings(std::move(previous_)); }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    Quarn::GameSettings previous_;
};

}  // namespace testing_support
