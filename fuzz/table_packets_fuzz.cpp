// Random bytes into every decoder of the table protocol client: the first
// bytes choose my chair, the sub-opcode (or the scene packet and its scene);
// the rest is the body. After each packet the getters and sends run, so a
// state that a packet left out of range shows up here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "baohuang/models/GameClientEx.h"
#include "engine/base/Log.h"
#include "native/table/ByteArchive.h"
#include "native/table/GameTable.h"

namespace {

constexpr int kSubs[] = {201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216};
constexpr int kScenes[] = {0, 101, 102, 103, 104};

void exercise(baohuang::GameClient& c) {
    for (int chair = 0; chair < 5; ++chair) {
        const baohuang::CardList hand = c.GetHandCards(chair);
        (void)c.chairToView(chair);
        (void)c.GetOutCards(chair);
        (void)c.GetUserSlotToolInfo(chair);
        (void)c.CheckSelfIsGuard(chair);
        if (!hand.empty()) {
            (void)c.CanOutCards({hand.front()});
            c.SendOutCard({hand.front()});
        }
    }
    (void)c.GetTurnWinCardInfo();
    c.SendPass();
    c.SendTuoGuan(true);
    c.SendDengJi(true);
    c.SendBao(true);
    c.SendFan(true);
    c.SendDu(true);
    c.SendKick(true);
    c.ClearRequests();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size < 2) return 0;

    auto client = std::make_shared<baohuang::GameClient>(nullptr);
    auto table = std::make_shared<native::GameTable>(1);
    client->SetTable(table);
    const int me = data[0] % 6;  // 5: unseated
    if (me < 5) table->SetChair(me, client->GetMyself());

    // Several packets in a row, each prefixed by a selector byte and a U16 length.
    size_t pos = 1;
    while (pos + 3 <= size) {
        const uint8_t selector = data[pos];
        const size_t len = data[pos + 1] | (data[pos + 2] << 8);
        pos += 3;
        const size_t n = len < size - pos ? len : size - pos;
        std::vector<uint8_t> body(data + pos, data + pos + n);
        pos += n;
        if (selector & 0x80) {
            client->DeliverScenePacket(kScenes[(selector & 0x7F) % 5], native::ClientPacket(0, 0, 0, body));
        } else {
            client->HandleGameOpcode(native::ClientPacket(0, 0, kSubs[selector % 16], std::move(body)));
        }
        exercise(*client);
    }

    // The archive on its own, texts included.
    const native::ClientPacket raw(0, 0, 0, std::vector<uint8_t>(data, data + size));
    native::ByteArchive ar(raw, native::ByteArchive::ENCODE_GB2312);
    while (ar.ok()) {
        (void)ar.ReadString();
        (void)ar.ReadUInt32();
    }
    return 0;
}
