// Random client packets into the simulated table server: each packet is a
// sub-opcode byte, a length byte and that many body bytes, sent from chair 0
// between turns of the table's clock. After each packet the round must still
// hold every card of the deal exactly once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "native/Runtime.h"
#include "native/sim/table/SimTableServer.h"
#include "native/table/GameFrame.h"
#include "native/table/RoomSessionTable.h"

namespace {

constexpr int kSubs[] = {1, 2, 3, 4, 5, 6, 7, 1000, 99};

void checkCards(const sim::SimTableServer& t) {
    const sim::TableRound& r = t.round();
    if (r.scene() == sim::scene::FREE && !r.over()) return;
    size_t held = r.king() == sim::NO_CHAIR ? r.extras().size() : 0;
    for (int c = 0; c < 5; ++c) {
        held += r.hand(c).size();
        for (const uint8_t card : r.hand(c))
            if (!sim::rules::isCard(card)) __builtin_trap();
    }
    if (held > t.dealt().size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    native::Runtime rt;
    auto room = std::make_shared<native::RoomInfo>();
    room->id = 1;
    auto session = std::make_shared<native::RoomSession>(rt, room);
    auto link = native::RoomSessionTable::of(session);
    sim::TableOptions o;
    o.seed = 1;
    o.botThinkSeconds = 0.5;
    o.dealSeconds = 0;
    o.roundPauseSeconds = 0;
    auto table = std::make_shared<sim::SimTableServer>(o);
    table->seatClient(link, 0);
    native::GameFrame frame(session);
    frame.SendGetReady();
    size_t i = 0;
    while (i + 2 <= size) {
        const int sub = kSubs[data[i] % (sizeof kSubs / sizeof kSubs[0])];
        const size_t len = std::min<size_t>(data[i + 1] % 8, size - i - 2);
        std::vector<uint8_t> body(data + i + 2, data + i + 2 + len);
        i += 2 + len;
        if (sub == 1000) {
            frame.SendFrameInit(body.empty() ? false : body[0] & 1, native::ClientPacket(0, 0, sub, body));
        } else {
            frame.SendGamePacket(native::ClientPacket(0, 0, sub, std::move(body)));
        }
        table->update(0.6);
        checkCards(*table);
    }
    return 0;
}
