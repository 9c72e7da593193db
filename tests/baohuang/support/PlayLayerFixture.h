#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "baohuang/models/core/GameLogic.h"
#include "baohuang/models/core/GameOpcode.h"
#include "baohuang/models/core/GameShare.h"
#include "baohuang/views/GameInfoLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Clock.h"
#include "native/table/TableUser.h"
#include "PacketBuilder.h"
#include "TableVisitFixture.h"

namespace testsupport {

// A client game packet the play layer sent, with the cards of an out-card
// packet read back through the hand it was sent from.
struct Sent {
    int sub = 0;
    std::vector<uint8_t> body;
};

// The play layer on a running scene at a table where I sit on chair 2,
// driven by server packets through the real client and game core. The wall
// clock moves with the director's clock, as on a device.
class PlayLayerFixture : public TableVisitFixture {
protected:
    static constexpr int kMe = 2;

    void SetUp() override {
        TableVisitFixture::SetUp();
        engine::FileUtils::getInstance().addSearchPath(std::string(VESK_SOURCE_DIR "/res/"));
        engine::AudioEngine::getInstance().clearCalls();
        client->GetMyself()->SetUserState(native::TableUser::US_SIT);
        for (int c = 0; c < 5; ++c)
            if (c != kMe) seat(c, 100 + c);
    }
    void TearDown() override {
        layer.reset();
        TableVisitFixture::TearDown();
    }

    void mount() {
        layer = baohuang::GameInfoLayer::create();
        scene->addChild(layer, 3);
        step(0);
    }
    void step(double dt) { engine::Director::getInstance()->step(dt); }
    // Frames of an eighth of a second (exact in binary, so one-second timers
    // do not drift), or of the frame given.
    void advance(double seconds, double frame = 0.125) {
        while (seconds > 1e-9) {
            const double dt = seconds < frame ? seconds : frame;
            engine::Clock::advance(dt);
            step(dt);
            seconds -= dt;
        }
    }
    void feed(const native::ClientPacket& p) {
        client->HandleGameOpcode(p);
        step(0);  // the layer's next action step
    }

    // A round in the out-card scene: dealt, the king ascended and leading.
    void startRound(const std::vector<uint8_t>& hand, int king, uint32_t base = 100) {
        std::array<int, 5> counts{20, 20, 20, 20, 20};
        counts[kMe] = static_cast<int>(hand.size());
        feed(gameStart(base, king, hand, counts));
        feed(ascend(king, {}));
        feed(Body().packet(baohuang::GameOpcode::SUB_S_GAME_PLAY));
    }
    // A play by a chair; the seat after it is on turn unless given.
    void play(int chair, const std::vector<uint8_t>& cards, int next = -1) {
        baohuang::CardTypeInfo info;
        baohuang::GameLogic::GetCardType(cards, info);
        feed(outCard(next < 0 ? (chair + 1) % 5 : next, chair, cards, false,
                     {info.keyCount, info.keyValue, info.jokerCount, info.topJoker}));
    }
    void passBy(int chair, int turnWin, int next = -1) { feed(pass(next < 0 ? (chair + 1) % 5 : next, chair, turnWin)); }
    void setTuoGuan(int chair, bool on) { feed(Body().u16(chair).b(on).packet(baohuang::GameOpcode::SUB_S_TUO_GUAN)); }

    std::vector<Sent> sent() const {
        std::vector<Sent> out;
        for (const auto& r : client->GetRequests())
            if (r.name == "SendGamePacket") out.push_back({r.packet.GetSubOpcode(), r.packet.body()});
        return out;
    }
    // The cards of an out-card packet, read through my hand as it is now.
    std::vector<uint8_t> cardsOf(const Sent& s) const {
        const auto hand = client->GetHandCards(kMe);
        std::vector<uint8_t> out;
        for (size_t i = 2; i < s.body.size(); ++i) out.push_back(hand.at(s.body[i]));
        return out;
    }
    std::vector<std::vector<uint8_t>> hintsNow() const {
        std::vector<std::vector<uint8_t>> out;
        baohuang::GameLogic::PromptOutCard(client->GetHandCards(kMe), client->GetTurnWinCardInfo(), out);
        return out;
    }
    int effectCount(const std::string& path) const {
        int n = 0;
        for (const auto& c : engine::AudioEngine::getInstance().calls())
            if (c.op == "playEffect" && c.path == path) ++n;
        return n;
    }
    template <typename W>
    std::shared_ptr<W> widget(const std::string& name) const {
        return std::dynamic_pointer_cast<W>(layer->rootNode()->seekByName(name));
    }

    engine::ScopedFixedClock pin{1'700'000'000.0};
    std::shared_ptr<baohuang::GameInfoLayer> layer;
};

}  // namespace testsupport
