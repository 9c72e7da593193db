#pragma once

#include "native/table/TableOpcodes.h"

namespace baohuang {

// Sub-opcodes of the table protocol's game packets: the one table that the
// simulated server speaks too.
struct GameOpcode : native::TableOpcodes {};

}  // namespace baohuang
