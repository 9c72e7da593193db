#pragma once

#include "hall/uibehave_3/core/GameBoxContracts.h"

namespace rules {

// The games offered for private rooms. Game 230 has a page too, but only a
// create dialog restricted to it (its mini hall's) offers it.
const hall::GameBoxGameList& gameBoxGameList();

}  // namespace rules
