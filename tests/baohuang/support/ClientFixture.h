/*
 * Sets up a GameClient at table 1 with its own user on chair 2 and collects the game events with
 * ids 1 to 14 in one vector, in the order they are raised. Tests push packets in through feed or
 * scene and then read that vector, which nothing here empties between packets.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "baohuang/models/core/GameClient.h"
#include "native/table/GameTable.h"

namespace testsupport {

struct RaisedEvent {
    int id;
    baohuang::GameEventArgs args;
};

// A protocol client at a table with me on a chair, recording every client
// game event it raises.
class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override {
        client = std::make_shared<baohuang::GameClient>(nullptr);
        table = std::make_shared<native::GameTable>(1);
        client->SetTable(table);
        seatMe(2);
        for (int id = 1; id <= 14; ++id) {
            // The handlers hold a bare this, so a client kept alive past the fixture must not
            // raise these events.
            client->registerGameEventHandler(id, [this, id](const baohuang::GameEventArgs& a) {
                events.push_back({id, a});
            });
        }
    }

    void seatMe(int chair) {
        // The invalid id means leaving the table: the chair to clear is the one the user holds at
        // that moment.
        if (chair == native::GameTable::INVALID_CHAIR_ID) {
            table->ClearChair(client->GetMyself()->GetChairId());
        } else {
            table->SetChair(chair, client->GetMyself());
        }
    }
    void feed(const native::ClientPacket& p) { client->HandleGameOpcode(p); }
    void scene(int gameScene, const native::ClientPacket& p) { client->DeliverScenePacket(gameScene, p); }

    std::shared_ptr<baohuang::GameClient> client;
    std::shared_ptr<native::GameTable> table;
    std::vector<RaisedEvent> events;
};

}  // namespace testsupport
