#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StaticCalls.h"
#include "engine/storage/UserDefault.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskAppHelper.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "native/Runtime.h"
#include "native/sdk/StandInPlugins.h"
#include "tests/hall/HallFixture.h"

namespace hall::test {

// A hall context with a native runtime, a fresh director and device store.
// The context's own client logic, platform bridge and payment bridge are
// used; their toasts and the bus events are recorded.
class LogicFixture : public HallFixture {
protected:
    void SetUp() override {
        // The hall context registers its native handlers on the runtime, so
        // the runtime comes first and goes last.
        _rt = std::make_unique<native::Runtime>();
        engine::Device::setTargetPlatform(engine::TargetPlatform::Windows);
        engine::Director::resetInstance();
        engine::MainQueue::instance().clear();
        engine::UserDefault::destroyInstance();
        engine::PlatformCalls::instance().resetAppHelpers();
        engine::PlatformCalls::instance().clearCalls();
        _listener = std::make_shared<int>(0);
        HallFixture::SetUp();
        engine::FileUtils::getInstance().setWritablePath((_root / "data").string() + "/");
    }
    void TearDown() override {
        engine::MainQueue::instance().clear();
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::PlatformCalls::instance().resetAppHelpers();
        engine::PlatformCalls::instance().clearCalls();
        engine::Device::resetTargetPlatform();
        _logic = nullptr;
        _helper = nullptr;
        _pay = nullptr;
        HallFixture::TearDown();
        _rt.reset();
    }

    void makeContext(std::vector<std::string> searchPaths) override {
        _logic = nullptr;
        _helper = nullptr;
        _pay = nullptr;
        HallFixture::makeContext(std::move(searchPaths));
        _logic = &_ctx->clientLogic();
        _helper = &_ctx->appHelper();
        _pay = &_ctx->payEventMgr();
        _logic->setToastFunc([this](const std::string& t) { toasts.push_back(t); });
        _pay->setToastFunc([this](const std::string& t) { toasts.push_back(t); });
    }

    // The platform bridge reads the target once, when the run starts.
    void setPlatform(engine::TargetPlatform p) {
        engine::Device::setTargetPlatform(p);
        makeContext({(_root / "res").string()});
    }

    // Records every post of an event id on the bus.
    void listen(int eventId) {
        _ctx->hallEventMgr().registerUiHandler(eventId, _listener, [this, eventId](const HallEventArgs& a) {
            events.push_back({eventId, a});
        });
    }

    void step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->getScheduler()->update(seconds);
    }

    native::CallLog& calls() { return _rt->callLog(); }

    struct Posted {
        int id;
        HallEventArgs args;
    };
    std::vector<std::string> toasts;
    std::vector<Posted> events;
    std::unique_ptr<native::Runtime> _rt;
    VeskClientLogic* _logic = nullptr;
    VeskAppHelper* _helper = nullptr;
    PayEventMgr* _pay = nullptr;
    std::shared_ptr<int> _listener;
};

}  // namespace hall::test
