#include "game/foundation/BaseBehaviour.h"
