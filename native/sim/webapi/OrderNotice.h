#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "native/Myself.h"

namespace sim {

class World;

namespace webapi {

// What a store tells the order server once it has taken the money for an
// order: the order server's order id, the user the order was made for, the
// store (the pay channel) and the amount it took, in yuan as text ("6.00").
struct StoreNotice {
    std::string orderId;
    int64_t userId = 0;
    std::string channel;
    std::string amount;
};

enum class NoticeResult {
    Settled,         // credited now
    AlreadySettled,  // a repeated notice: nothing changes
    UnknownOrder,    // no such order
    ForeignOrder,    // the order is another user's or another store's
    WrongAmount,     // the amount is not the package's price
    NotKept,         // the world could not save the credit; nothing changed
};

struct NoticeOutcome {
    NoticeResult result = NoticeResult::UnknownOrder;
    // The user's record after the credit, for the push to a signed-in client.
    std::optional<native::UserRecord> user;
};

// Settles an order on a store's notice: once, through the reward of the
// order's package, saved with the world. Takes the world's lock.
NoticeOutcome settleStoreNotice(World& store, const StoreNotice& notice);

const char* noticeResultText(NoticeResult r);

}  // namespace webapi
}  // namespace sim
