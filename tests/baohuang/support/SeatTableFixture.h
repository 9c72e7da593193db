/*
 * Seats four named users around me and drives the table through scene and game packets, touches
 * and a clock that tests move by hand. SceneState holds the values a test may want to vary, and
 * scenePacket turns them into bytes in the order the client reads them. A test usually calls init
 * or start, moves time with step or advance, and then reads sent or sounds for what the client and
 * the audio engine recorded.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PacketBuilder.h"
#include "TableVisitFixture.h"
#include "baohuang/views/CCSLayerLoaderBase.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Clock.h"
#include "engine/ui/Widget.h"

namespace testsupport {

// The largest value a u16 field holds, written as two 0xFF bytes; it marks a chair field that
// names nobody.
inline constexpr int kNone = 65535;
inline constexpr uint8_t kGuardCard = 0x6E;  // 110

// The table state a scene packet restores.
struct SceneState {
    bool box = false;
    int ascendTime = 11, protectRevoltTime = 12, kickTime = 13;
    std::array<bool, 5> tuoGuan{};
    int curKing = 2, cur = 2, king = kNone, guard = kNone;
    std::vector<uint8_t> hand = {0x21, 0x31};
    // Chair 2 is mine and its count of 2 matches the two cards in hand. Neither is derived from
    // the other, so a test that changes one sets both.
    std::array<int, 5> counts = {20, 20, 2, 20, 20};
    std::array<int, 5> ranks{};
    bool open = false, revolt = false;
    int leftTime = 7;
    std::array<bool, 5> revoltFlags{}, kickFlags{};
};

inline native::ClientPacket scenePacket(int scene, const SceneState& s) {
    Body b;
    b.u32(5).u16(20).u32(0).u16(25).b(s.box).u32(600).u32(0);
    b.u16(s.ascendTime).u16(s.protectRevoltTime).u16(s.kickTime).i32x5({});
    // Scene 0 ends after the common head. The sub-opcode is 0 for every scene, because init hands
    // the scene number to DeliverScenePacket separately.
    if (scene == 0) return b.packet(0);
    b.bx5(s.tuoGuan).u16(s.curKing).u16(s.cur).u16(s.king).info(0, 0, 0, 0).u16(kNone);
    b.cards(s.hand).u16x5(s.counts);
    // One empty list per chair, which comes to ten zero bytes; leaving one out would shift every
    // field after it.
    for (int c = 0; c < 5; ++c) b.cards({});
    b.u8x5(s.ranks).u8x5({}).b(s.open).b(s.revolt).u16(s.guard).u16(s.leftTime).bx5(s.revoltFlags).bx5(s.kickFlags);
    return b.packet(0);
}

// A table visit with four other users seated around me (chair 2), the
// virtual clock and the wall clock moving together.
class SeatTableFixture : public TableVisitFixture {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setDefaultResourceRootPath(std::string(VESK_SOURCE_DIR "/res/"));
        // Done before the visit starts, so that effects played in an earlier test do not turn up
        // in sounds.
        engine::AudioEngine::destroyInstance();
        TableVisitFixture::SetUp();
        client->GetMyself()->SetNickName("me");
        // Skips chair 2, where the visit has already put me. Chair 3, for example, gets id 103,
        // the name player3 and a wealth of 4000.
        for (int c : {0, 1, 3, 4}) {
            auto u = seat(c, 100 + c);
            u->SetNickName("player" + std::to_string(c));
            u->SetWealth(1000 * (c + 1));
        }
        step(0);
    }
    void TearDown() override {
        TableVisitFixture::TearDown();
        engine::AudioEngine::destroyInstance();
    }

    void step(double dt) { engine::Director::getInstance()->step(static_cast<float>(dt)); }
    // Frames of a quarter second, the wall clock in step.
    void advance(double seconds) {
        // 0.6 seconds run as frames of 0.25, 0.25 and 0.1. The small threshold keeps a rounding
        // remainder from adding one more frame.
        while (seconds > 1e-9) {
            const double dt = seconds < 0.25 ? seconds : 0.25;
            // The wall clock moves before the frame runs, so code inside the frame already reads
            // the new time.
            engine::Clock::advance(dt);
            step(dt);
            seconds -= dt;
        }
    }

    // Runs no frame, so a test that waits for scheduled work calls step or advance afterwards.
    void feed(const native::ClientPacket& p) { client->DeliverGamePacket(p); }
    void init(int scene, const SceneState& s = {}) { client->DeliverScenePacket(scene, scenePacket(scene, s)); }
    void start(int candidate, std::vector<uint8_t> hand = {0x21, 0x31},
               std::array<int, 5> counts = {33, 33, 33, 33, 33}) {
        feed(gameStart(5, candidate, hand, counts));
    }

    // The game packets the client sent since the last clear: sub-opcode and body.
    std::vector<std::pair<int, std::vector<uint8_t>>> sent() const {
        std::vector<std::pair<int, std::vector<uint8_t>>> out;
        for (const auto& r : client->GetRequests())
            if (r.name == "SendGamePacket") out.emplace_back(r.packet.GetSubOpcode(), r.packet.body());
        return out;
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& c : engine::AudioEngine::getInstance().calls())
            if (c.op == "playEffect") out.push_back(c.path);
        return out;
    }

    void tap(const std::shared_ptr<engine::Node>& node) {
        auto w = std::dynamic_pointer_cast<engine::ui::Widget>(node);
        // A null node and a node that is no widget both fail here. The assertion leaves just this
        // helper, and the calling test carries on.
        ASSERT_TRUE(w);
        const auto p = w->getWorldCenter();
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        // Both touches go through the dispatcher at the widget's centre rather than to the widget
        // itself, so they take the same route as a player's finger.
        d->dispatchTouch(engine::EventTouch::EventCode::BEGAN, {p.x, p.y});
        d->dispatchTouch(engine::EventTouch::EventCode::ENDED, {p.x, p.y});
    }

    // As a member it is in force before SetUp and until after TearDown. A bare step leaves it
    // where it is; advance moves it.
    engine::ScopedFixedClock pin{1'700'000'000.0};
};

}  // namespace testsupport
