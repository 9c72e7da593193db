// The seat layer and the result popup at the simulated table: a player who
// answers every role step through the panels' buttons, against bots.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "baohuang/models/core/GameLogic.h"
#include "baohuang/models/utility.h"
#include "baohuang/views/GameResultLayerNew.h"
#include "baohuang/views/PlayerInfoLayer.h"
#include "baohuang/views/SeatRules.h"
#include "baohuang/views/ShowEndCardLayer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "native/sim/table/SimTableServer.h"
#include "native/table/RoomSessionTable.h"
#include "support/SeatTableFixture.h"

namespace {

using namespace baohuang;

// Joins the real views and client to a simulated server. The observer records what the server
// sent, act() plays chair 2, and checkPopup() compares the views with the record.
class SeatsAtSimTable : public testsupport::SeatTableFixture {
protected:
    // The base class goes first, because the session, table and scene used below come from it.
    void SetUp() override {
        SeatTableFixture::SetUp();
        sim::TableOptions o;
        o.baseScore = 100;
        // Half a second is two passes of the test loop, which moves the server by 0.25 at a time.
        o.botThinkSeconds = 0.5;
        o.roundPauseSeconds = 0.5;
        o.seed = 52801;
        server = std::make_shared<sim::SimTableServer>(o);
        // Keep the server's own account of each round as it ends.
        server->setObserver([this](int, const native::ClientPacket& p) { observe(p); });
        for (int c = 0; c < 5; ++c) table->ClearChair(c);
        // Chair 2 is written into observe(), act() and checkPopup(), so a different seat would
        // make the rest of the test meaningless.
        ASSERT_EQ(server->seatClient(native::RoomSessionTable::of(session), 2), 2);
        seats = PlayerInfoLayer::create();
        popup = GameResultLayerNew::create();
        endCards = ShowEndCardLayer::create();
        scene->addChild(endCards, 0);
        scene->addChild(seats, 2);
        // The popup has the highest order of the three layers, so it lies over the seats and the
        // end cards.
        scene->addChild(popup, 10);
        step(0);
    }
    // The reverse of SetUp: the views and the server go while the base's scene still exists, and
    // the base is torn down last.
    void TearDown() override {
        seats.reset();
        popup.reset();
        endCards.reset();
        server.reset();
        SeatTableFixture::TearDown();
    }

    void observe(const native::ClientPacket& p) {
        // A choice enters made only when a server packet confirms it, not when its button is
        // tapped. A packet that cannot be read counts for nothing.
        switch (p.GetSubOpcode()) {
            case 201:
                tapped.clear();  // what I chose counts for its own round
                break;
            case 206:
                for (int c = 0; c < 5; ++c) {
                    // Scores and ranks are copied at the moment of the result, so the later popup
                    // check does not depend on what round() holds by then.
                    serverScores[c] = server->round().scores()[c];
                    serverRanks[c] = server->round().rank(c);
                }
                ++results;
                break;
            case 208: {
                const auto r = packet::readDengJi(p);
                // An ascended king in chair 2 is not enough. The button must also have been tapped
                // this round, so that the choice is known to come from the panel.
                if (r && r->ascended && r->kingChairId == 2 && tapped.count("btn_dengji")) made.insert("ascend");
                if (r && !r->ascended && r->abdicatedChair == 2) made.insert("abdicate");
                break;
            }
            case 209: {
                const auto r = packet::readProtectRevoltResult(p);
                // No chair is compared here, so the tap on this player's own button is what ties
                // the result to chair 2.
                if (r && r->guardProtectWay && tapped.count("btn_mingbao")) made.insert("protect");
                break;
            }
            case 210: {
                const auto r = packet::readKickResult(p);
                if (r && r->chair == 2 && r->flag) made.insert("kick");
                break;
            }
            case 214: {
                const auto r = packet::readRevoltSingle(p);
                if (r && r->chair == 2) made.insert("revolt");
                break;
            }
            default:
                break;
        }
    }

    std::shared_ptr<engine::Node> seatWidget(const std::string& name) const {
        return seats->rootNode()->seekByName(name);
    }
    // The node must exist in the seat layout, since the lookup is used without a null check.
    bool panelUp(const char* node) const { return seatWidget(node)->isVisible(); }
    void press(const char* button) {
        auto b = std::dynamic_pointer_cast<engine::ui::Widget>(seatWidget(button));
        // A disabled button is skipped and not recorded, so act() may call this on each pass while
        // a panel stays up.
        if (!b || !b->isEnabled()) return;
        // Recorded before the tap, so that an answer arriving during the tap already finds it in
        // observe().
        tapped.insert(button);
        tap(b);
    }

    // The player: answers whatever panel is up, trying each choice in turn,
    // and plays the first hint on its turn.
    void act() {
        // Abdicates until the server has confirmed that once, then ascends in later rounds. This
        // way one player covers both answers of the same panel.
        if (panelUp("node_huangdi")) press(made.count("abdicate") ? "btn_dengji" : "btn_rangwei");
        if (panelUp("node_shiwei")) press("btn_mingbao");
        if (panelUp("node_pingmin")) press("btn_fan");
        if (panelUp("node_du")) press("btn_mingdu");
        if (panelUp("node_ti")) press("btn_ti");
        if (client->GetGameScene() == 0) {
            // Ready is held back while the popup is up, so the next round waits until the test has
            // checked and closed it.
            if (!client->GetMyself()->InReady() && !popup->isVisible()) client->sendReady();
            return;
        }
        if (client->GetCurChairId() != 2 || client->GetGameScene() != 104) return;
        std::vector<std::vector<uint8_t>> hints;
        const auto hand = client->GetHandCards(2);
        if (GameLogic::PromptOutCard(hand, client->GetTurnWinCardInfo(), hints)) {
            // The first hint is enough, as the aim is to finish rounds and not to win them.
            client->SendOutCard(GameLogic::OrderByHand(hints[0], hand));
        } else {
            client->SendPass();
        }
    }

    // The popup's rows against the server's ranks and scores.
    void checkPopup() {
        // Maps popup row to chair. With ranks {3, 1, 5, 2, 4}, row 0 shows chair 1 and row 4 shows
        // chair 2.
        const auto order = seat::resultOrder(serverRanks);
        auto root = popup->rootNode();
        for (int r = 0; r < 5; ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            const int c = order[r];
            const auto want = seat::scoreText(serverScores[c]);
            auto label = std::dynamic_pointer_cast<engine::ui::TextAtlas>(
                root->seekByName((want.plus ? "text_s_plus_" : "gold_min_") + std::to_string(r)));
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->getString(), want.text);
            auto name = std::dynamic_pointer_cast<engine::ui::Text>(root->seekByName("text_name_" + std::to_string(r)));
            EXPECT_EQ(name->getString(), utility::GetShortName(server->table()->GetChair(c)->GetNickName()));
            auto rank =
                std::dynamic_pointer_cast<engine::ui::ImageView>(root->seekByName("img_rank_" + std::to_string(r)));
            // A chair without a rank has no picture to compare, as rankImage(0) is empty.
            if (serverRanks[c] > 0) {
                EXPECT_EQ(rank->getTextureFile(), seat::rankImage(serverRanks[c]));
            }
        }
        EXPECT_EQ(popup->rootNode()
                      ->seekByName(serverScores[2] > 0   ? "pannel_win"
                                   : serverScores[2] < 0 ? "pannel_lose"
                                                         : "pannel_ping")
                      ->isVisible(),
                  true);
    }

    std::shared_ptr<sim::SimTableServer> server;
    std::shared_ptr<PlayerInfoLayer> seats;
    std::shared_ptr<GameResultLayerNew> popup;
    std::shared_ptr<ShowEndCardLayer> endCards;
    std::array<int32_t, 5> serverScores{};
    std::array<int, 5> serverRanks{};
    // Only its growth matters. The loop sets checked to the current value, so several counts
    // before a check still lead to one check.
    int results = 0;
    std::set<std::string> tapped;  // this round
    // Kept across rounds, unlike tapped, because one round cannot hold both ascend and abdicate as
    // act() plays it.
    std::set<std::string> made;
};

TEST_F(SeatsAtSimTable, RoundsThroughEveryRoleChoiceShowTheServersResults) {
    client->sendInit();
    server->update(0);
    const std::set<std::string> every = {"ascend", "abdicate", "protect", "revolt", "kick"};
    int checked = 0;
    // A bound against an endless run: 200000 passes of 0.25 are 50000 simulated seconds. The first
    // failure also ends the loop.
    for (int i = 0; i < 200000 && !HasFailure(); ++i) {
        act();
        server->update(0.25);
        advance(0.25);
        if (results > checked) {
            // The popup comes up a second after the result.
            advance(1.25);
            ASSERT_TRUE(popup->isVisible());
            checkPopup();
            checked = results;
            // Without closing the popup, act() would not send ready again and no further round
            // would start.
            tap(popup->rootNode()->seekByName("btn_close"));
            ASSERT_FALSE(popup->isUsage());
            // Tested only after a popup check, so the round that completes the set has its result
            // verified too.
            if (made == every) break;
        }
    }
    // If the loop ran out of passes, the difference between the sets names the choices that were
    // not reached.
    EXPECT_EQ(made, every);
    EXPECT_GE(checked, 1);
}

}  // namespace
