/*
 * Checks the byte format of table packets and the seating of users at a table. A ByteArchive
 * writes into a packet's body or reads from it, depending on whether the packet it gets is const,
 * and a failed step leaves a state that later reads cannot undo. The seat test follows one user
 * through several chairs and checks that table and user agree.
 */
#include <gtest/gtest.h>

#include "native/table/ByteArchive.h"
#include "native/table/GameTable.h"

namespace {

using native::ByteArchive;
using native::ClientPacket;

// The body has 1 + 2 + 4 + 4 + 1 = 12 bytes, low byte first and without padding: 0x1234 becomes 34
// 12, and -2 becomes FE FF FF FF in two's complement.
TEST(TableByteArchive, WritesLittleEndianAndReadsBack) {
    ClientPacket p(0, 0, 3);
    ByteArchive w(p, ByteArchive::ENCODE_GB2312);
    w.WriteUInt8(0xAB);
    w.WriteUInt16(0x1234);
    w.WriteUInt32(0xDEADBEEF);
    w.WriteInt32(-2);
    w.WriteBoolean(true);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(p.body(), (std::vector<uint8_t>{0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0xFE, 0xFF, 0xFF, 0xFF, 1}));

    // The const reference makes the second archive a reader that starts at the first byte of the
    // same packet.
    const ClientPacket& in = p;
    ByteArchive r(in, ByteArchive::ENCODE_GB2312);
    EXPECT_EQ(r.ReadUInt8(), 0xAB);
    EXPECT_EQ(r.ReadUInt16(), 0x1234);
    EXPECT_EQ(r.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadInt32(), -2);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(TableByteArchive, ReadPastTheEndFailsForGood) {
    const ClientPacket p(0, 0, 1, {0x01, 0x02, 0x03});
    ByteArchive r(p, ByteArchive::ENCODE_GB2312);
    EXPECT_EQ(r.ReadUInt16(), 0x0201);
    EXPECT_EQ(r.ReadUInt16(), 0);  // one byte left: fails
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.ReadUInt8(), 0);  // the byte that was left is not read after a failure
    EXPECT_TRUE(r.failed());
}

TEST(TableByteArchive, ReadOnlyArchiveRefusesWrites) {
    const ClientPacket p(0, 0, 1);
    ByteArchive a(p, ByteArchive::ENCODE_GB2312);
    a.WriteUInt8(1);
    EXPECT_TRUE(a.failed());
    EXPECT_TRUE(p.body().empty());
}

TEST(TableByteArchive, TextsTravelAsGb2312) {
    ClientPacket p(0, 0, 1);
    ByteArchive w(p, ByteArchive::ENCODE_GB2312);
    // The length prefix counts bytes and not characters, so two characters of two bytes each give
    // 4.
    ASSERT_TRUE(w.WriteString("保皇"));
    // U16 length 4, then the two GB2312 characters.
    EXPECT_EQ(p.body(), (std::vector<uint8_t>{4, 0, 0xB1, 0xA3, 0xBB, 0xCA}));
    ByteArchive r(static_cast<const ClientPacket&>(p), ByteArchive::ENCODE_GB2312);
    EXPECT_EQ(r.ReadString(), "保皇");
    EXPECT_TRUE(r.ok());
}

TEST(TableByteArchive, BrokenOrTruncatedTextFails) {
    // The prefix promises 5 bytes but only 2 follow. The result is an empty text, not the part
    // that is there.
    const ClientPacket shortText(0, 0, 1, {5, 0, 'a', 'b'});
    ByteArchive a(shortText, ByteArchive::ENCODE_GB2312);
    EXPECT_EQ(a.ReadString(), "");
    EXPECT_TRUE(a.failed());

    // Here the length is right, but 0xFF does not start a GB2312 character, so the decoding fails.
    // An empty result alone does not tell an error from an empty text; failed() does.
    const ClientPacket badGb(0, 0, 1, {1, 0, 0xFF});
    ByteArchive b(badGb, ByteArchive::ENCODE_GB2312);
    EXPECT_EQ(b.ReadString(), "");
    EXPECT_TRUE(b.failed());
}

TEST(TableGameTable, SeatsKeepTheUsersChairInStep) {
    native::GameTable table;
    auto user = std::make_shared<native::TableUser>(42);
    EXPECT_EQ(user->GetChairId(), native::GameTable::INVALID_CHAIR_ID);
    table.SetChair(3, user);
    EXPECT_EQ(table.GetChair(3), user);
    EXPECT_EQ(user->GetChairId(), 3);
    table.SetChair(1, user);  // moving seats leaves the old one empty
    EXPECT_EQ(table.GetChair(3), nullptr);
    // The last chair is the one just left, 1, and not the earlier 3.
    table.ClearChair(1);
    EXPECT_EQ(user->GetChairId(), 65535);
    EXPECT_EQ(user->GetLastChairId(), 1);
    // Looking up a chair that does not exist gives null, also for 65535, the value an unseated
    // user carries as its chair.
    EXPECT_EQ(table.GetChair(-1), nullptr);
    EXPECT_EQ(table.GetChair(5), nullptr);
    EXPECT_EQ(table.GetChair(65535), nullptr);
}

}  // namespace
