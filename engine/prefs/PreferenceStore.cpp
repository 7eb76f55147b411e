#include "engine/prefs/PreferenceStore.h"

namespace engine {

// Out of line so the vtable has one home.
PreferenceStore::~PreferenceStore() = default;

}  // namespace engine
