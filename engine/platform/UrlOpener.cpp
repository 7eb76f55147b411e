/*
 * Defines the interface's virtual destructor, giving its vtable a single home.
 */
#include "engine/platform/UrlOpener.h"

namespace engine {

UrlOpener::~UrlOpener() = default;

}  // namespace engine
