#pragma once

// The seat mapping, the change-table flag, the role getters and the turn
// description of the protocol client. They belong to the one GameClient
// object; this module adds nothing to its layout.
#include "baohuang/models/core/GameClient.h"
