// A full card table headless: one frame with the play layer holding a 33-card
// hand and five played rows at five seats, and the time from the deal packet
// until the dealt hand is laid out and takes touches.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "baohuang/Loader.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/models/core/GameLogic.h"
#include "baohuang/models/core/GameOpcode.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "baohuang/views/CardViewEx.h"
#include "baohuang/views/GameInfoLayer.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Offscreen.h"
#include "hall/HallContext.h"
#include "native/Runtime.h"
#include "native/table/ByteArchive.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"
#include "support/Calibration.h"
#include "tests/baohuang/support/PacketBuilder.h"
#include "tests/baohuang/support/TableVisit.h"

namespace {

using testsupport::Body;

std::vector<uint8_t> hand33() {
    std::vector<uint8_t> hand;
    for (int i = 0; i < 33; ++i) hand.push_back(static_cast<uint8_t>(0x10 * (1 + i % 4) + 1 + (i * 5) % 13));
    return hand;
}

// One table visit on a hall context, me on chair 2, every seat taken: the
// tests' table set-up.
class Table : public testsupport::TableVisit {
public:
    Table() {
        openScene();
        engine::FileUtils::getInstance().addSearchPath(std::string(VESK_SOURCE_DIR "/res/"), true);
        // The card sheets the game scene loads, so the cards are drawn with their faces.
        auto* frames = engine::SpriteFrameCache::getInstance();
        for (const char* sheet : {"card-52801", "card-52803", "card-custom"}) {
            const std::string base = std::string("baohuang/images/card/") + sheet;
            frames->addSpriteFramesWithFile(base + ".plist", base + ".png");
        }
        hall::HallContext::Options o;
        o.searchPaths = {std::string(VESK_SOURCE_DIR "/res/")};
        ctx = std::make_unique<hall::HallContext>(std::move(o));
        beginVisit();
        client->GetMyself()->SetUserState(native::TableUser::US_SIT);
        for (int c = 0; c < 5; ++c)
            if (c != 2) table->SetChair(c, std::make_shared<native::TableUser>(100 + c));
        layer = baohuang::GameInfoLayer::create();
        scene->addChild(layer, 3);
        step(0);
    }
    ~Table() {
        layer.reset();
        endVisit();
        ctx.reset();
        closeScene();
    }
    void step(double dt) { engine::Director::getInstance()->step(dt); }
    void feed(const native::ClientPacket& p) {
        client->HandleGameOpcode(p);
        step(0);
    }
    void deal() {
        Body start;
        start.u32(100).u16(0).cards(hand33());
        for (int c = 0; c < 5; ++c) start.u16(33);
        feed(start.packet(baohuang::GameOpcode::SUB_S_GAME_START));
    }
    // The deal's ticks until the hand takes touches again.
    void finishDeal() {
        for (int i = 0; i < 34; ++i) step(0.1);
    }
    // Every seat plays once in turn, so every row shows cards.
    void fillRows() {
        Body ascend;
        ascend.u8(1).u16(0).cards({});
        feed(ascend.packet(baohuang::GameOpcode::SUB_S_DENGJI));
        feed(Body().packet(baohuang::GameOpcode::SUB_S_GAME_PLAY));
        const std::array<std::vector<uint8_t>, 5> plays{{{0x13, 0x23, 0x33}, {0x15, 0x25, 0x35}, {0x17, 0x27, 0x37},
                                                        {0x19, 0x29, 0x39}, {0x1B, 0x2B, 0x3B}}};
        for (int c = 0; c < 5; ++c) {
            baohuang::CardTypeInfo info;
            baohuang::GameLogic::GetCardType(plays[static_cast<size_t>(c)], info);
            Body out;
            out.u16((c + 1) % 5).u16(c).cards(plays[static_cast<size_t>(c)]).u8(0);
            out.u8(info.keyCount).u8(info.keyValue).u8(info.jokerCount).u8(info.topJoker);
            feed(out.packet(baohuang::GameOpcode::SUB_S_OUT_CARD));
        }
        // The seat on turn has its row cleared; the frame measured shows all five.
        for (int v = 0; v < 5; ++v) {
            const auto& row = layer->outCardView(v);
            if (row->getAllCards().empty()) row->setCards(plays[static_cast<size_t>(v)]);
            row->setVisible(true);
        }
    }

    bool full() const {
        for (int v = 0; v < 5; ++v) {
            const auto& row = layer->outCardView(v);
            if (!row || !row->isVisible() || row->getAllCards().size() != 3) return false;
        }
        return layer->handCardView() && layer->handCardView()->entries().size() >= 30;
    }

    std::unique_ptr<hall::HallContext> ctx;
    std::shared_ptr<baohuang::GameInfoLayer> layer;
};

// One main-loop frame (timers, actions, the turn clock) of the table in play.
void BM_TableFrameUpdate(benchmark::State& state) {
    Table t;
    t.deal();
    t.finishDeal();
    t.fillRows();
    if (!t.full()) {
        state.SkipWithError("the table is not full");
        return;
    }
    for (auto _ : state) {
        t.step(1.0 / 60);
        benchmark::DoNotOptimize(t.layer->handCardView().get());
    }
}
BENCHMARK(BM_TableFrameUpdate);

// The same frame drawn offscreen, through the renderer the window uses.
void BM_TableFrameDraw(benchmark::State& state) {
    Table t;
    t.deal();
    t.finishDeal();
    t.fillRows();
    if (!t.full()) {
        state.SkipWithError("the table is not full");
        return;
    }
    engine::OffscreenTarget target(*engine::Director::getInstance()->getOpenGLView());
    if (!target.isValid()) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    target.render(*t.scene);  // the first frame decodes the images and glyphs
    for (auto _ : state) {
        t.step(1.0 / 60);
        target.render(*t.scene);
        benchmark::DoNotOptimize(target.getPixel(0, 0));
    }
}
BENCHMARK(BM_TableFrameDraw)->Unit(benchmark::kMillisecond);

// From the deal packet to the 33-card hand laid out and touchable: the packet,
// the views rebuilt, 33 re-layouts of the growing hand and the last tick.
void BM_DealPacketToHandLaidOut(benchmark::State& state) {
    Table t;
    for (auto _ : state) {
        t.deal();
        t.finishDeal();
        if (!t.layer->handCardView() || t.layer->handCardView()->entries().size() != 33 ||
            !t.layer->handCardView()->isTouchEnabled()) {
            state.SkipWithError("the deal did not complete");
            return;
        }
    }
}
BENCHMARK(BM_DealPacketToHandLaidOut)->Unit(benchmark::kMillisecond);

// A screenshot of the table in play, as the headless driver takes it: the
// running scene drawn offscreen and written as a PNG.
void BM_TableScreenshot(benchmark::State& state) {
    Table t;
    t.deal();
    t.finishDeal();
    t.fillRows();
    if (!t.full()) {
        state.SkipWithError("the table is not full");
        return;
    }
    const std::string file = std::string("/tmp/vesk-bench-shot-") + std::to_string(::getpid()) + ".png";
    for (auto _ : state) {
        std::string error;
        if (!engine::saveSceneScreenshot(*engine::Director::getInstance(), file, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::remove(file.c_str());
}
BENCHMARK(BM_TableScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace
