#pragma once

#include <algorithm>
#include <filesystem>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "baohuang/models/core/GameShare.h"
#include "engine/audio/AudioEngine.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Clock.h"
#include "engine/ui/Widget.h"
#include "native/MessageBoxLayer.h"
#include "PacketBuilder.h"
#include "TableVisitFixture.h"

namespace testsupport {

// A table visit with the package's own layouts, for mounting one table layer
// on the scene and driving it by touches, game events and the clock.
class TableLayerFixture : public TableVisitFixture {
protected:
    void SetUp() override {
        TableVisitFixture::SetUp();
        engine::FileUtils::getInstance().setDefaultResourceRootPath(std::string(VESK_SOURCE_DIR "/res/"));
        engine::AudioEngine::destroyInstance();
        // Each test writes into its own folder.
        std::filesystem::create_directories(_root / "data");
        _savedWritable = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath((_root / "data").string() + "/");
        client->ClearRequests();
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setWritablePath(_savedWritable);
        engine::AudioEngine::destroyInstance();
        TableVisitFixture::TearDown();
    }

    template <typename T>
    std::shared_ptr<T> mount(std::shared_ptr<T> layer) {
        scene->addChild(layer);
        engine::Director::getInstance()->step(0);
        return layer;
    }
    void advance(double seconds) {
        while (seconds > 1e-9) {
            const double dt = std::min(seconds, 0.25);
            engine::Clock::advance(dt);
            engine::Director::getInstance()->step(static_cast<float>(dt));
            seconds -= dt;
        }
    }
    template <typename W = engine::ui::Widget>
    std::shared_ptr<W> widget(engine::Node* root, const std::string& name) {
        return std::dynamic_pointer_cast<W>(root->seekByName(name));
    }
    void tapAt(engine::Vec2 p) {
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(engine::EventTouch::EventCode::BEGAN, p);
        d->dispatchTouch(engine::EventTouch::EventCode::ENDED, p);
    }
    // Taps the middle of a widget; false when there is none.
    bool tap(engine::Node* root, const std::string& name) {
        auto w = widget(root, name);
        if (!w) return false;
        tapAt(w->getWorldCenter());
        return true;
    }
    std::vector<native::GameFrame::Request> sent(const std::string& name) const {
        std::vector<native::GameFrame::Request> out;
        for (const auto& r : client->GetRequests())
            if (r.name == name) out.push_back(r);
        return out;
    }
    int effectsPlayed(const std::string& path) const {
        int n = 0;
        for (const auto& c : engine::AudioEngine::getInstance().calls())
            if (c.op == "playEffect" && c.path == path) ++n;
        return n;
    }
    // A scene packet for the free scene at a plain or a box table.
    void initTable(bool boxMode) {
        Body b;
        b.u32(5).u16(20).u32(7).u16(25).b(boxMode).u32(600).u32(2).u16(11).u16(12).u16(13).i32x5({});
        client->DeliverScenePacket(baohuang::GameShare::GAME_SCENE_FREE, b.packet(0));
    }
    std::shared_ptr<native::MessageBoxLayer> box() const { return native::MessageBoxLayer::current(); }

    std::string _savedWritable;
    // The wall clock moves with the director's, as on a device.
    engine::ScopedFixedClock pin{1'700'000'000.0};
};

}  // namespace testsupport
